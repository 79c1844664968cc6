#include "web/web_runtime.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "desktop/audio/openal_backend.h"
#include "desktop/gl/gl_renderer.h"
#include "desktop/text/font_set.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_feed.h"
#include "platform/render/render_backend.h"
#include "platform/services/pref_store.h"

namespace web {
namespace {

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WebRuntime*>(self)->SetHidden(e->hidden != 0);
    return EM_TRUE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
    static_cast<WebRuntime*>(self)->ApplyCanvasSize();
    return EM_FALSE;
}

const char* OnLeave(int, const void*, void* self) {
    static_cast<WebRuntime*>(self)->SetHidden(true);
    return nullptr;  // no "leave this page?" question
}

// The page's viewport in CSS pixels.
// clang-format off
EM_JS(double, ViewportWidth, (), { return window.innerWidth || 1; });
EM_JS(double, ViewportHeight, (), { return window.innerHeight || 1; });
// env(safe-area-inset-*) as the page's probe element carries them in its padding.
EM_JS(double, SafeInset, (int side), {
    var probe = document.getElementById('safe-probe');
    if (!probe) return 0;
    var style = getComputedStyle(probe);
    var v = parseFloat([style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side]);
    return isFinite(v) ? v : 0;
});
// A new canvas element in the old one's place (same id and attributes): a canvas keeps the
// attributes of its first context for good.
EM_JS(void, FreshCanvas, (const char* selector), {
    var old = document.querySelector(UTF8ToString(selector));
    if (!old) return;
    var fresh = old.cloneNode(false);
    old.parentNode.replaceChild(fresh, old);
    Module.canvas = fresh;
});
EM_JS(void, PlaceCanvas, (const char* selector, double w, double h), {
    var c = document.querySelector(UTF8ToString(selector));
    if (!c) return;
    c.style.width = w + 'px';
    c.style.height = h + 'px';
});
// clang-format on

WebRuntime* current = nullptr;  // the page's runtime, for the page's script

}  // namespace

// Constructor and destructor are defined here because the unique_ptr members point to types the
// header only forward-declares, and deleting them needs the full types.
WebRuntime::WebRuntime() = default;
WebRuntime::~WebRuntime() {
    Shutdown();
}

bool WebRuntime::Init(engine::Engine& engine, const WebOptions& options, std::string* why) {
    Shutdown();
    opts = options;
    // A failure on the way unwinds through Shutdown, which takes down what stands.
    fonts = std::make_unique<desktop::FontSet>();
    antialiased = opts.antialias != Antialias::Off;
    bufferWidth = bufferHeight = 0;
    // The buffer sized first, so the context is made at its size rather than resized after.
    ApplyCanvasSize();
    if (!fonts->Load({}, why) || !CreateContext(why)) {
        Shutdown();
        return false;
    }
    engine::Log::Info("Canvas ready: " + gl->Describe());
    eng = &engine;
    isPaused = false;
    stopped = false;
    current = this;
    wiring.Connect(engine, *gl, options.audio, [this] { OnRender(); });
    // The music's decoding waits for the first frame to be on the page.
    if (desktop::OpenAlBackend* audio = wiring.audio()) audio->DecodeAfterTheFrame(true);
    InstallPageCallbacks();
    gl->SetViewport(bufferWidth, bufferHeight);
    return true;
}

bool WebRuntime::CreateContext(std::string* why) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = antialiased ? EM_TRUE : EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // a screenshot of the page shows the last frame
    // The renderer uses none of WebGL's extensions: asking for each of them cost the start-up
    // tens of milliseconds on a phone.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context = emscripten_webgl_create_context(opts.canvas, &attrs);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (why) *why = "this browser offers no WebGL 2";
        if (context > 0) emscripten_webgl_destroy_context(context);
        context = 0;
        return false;
    }
    gl = std::make_unique<desktop::GlRenderer>();
    if (!gl->Init(fonts.get(), why)) {
        gl.reset();
        emscripten_webgl_destroy_context(context);
        context = 0;
        return false;
    }
    return true;
}

void WebRuntime::InstallPageCallbacks() {
    input.Install(opts.canvas);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_beforeunload_callback(this, OnLeave);
}

void WebRuntime::WatchFrameTime(double interval) {
    if (!antialiased || opts.antialias != Antialias::Auto || frameCount < kSettleFrames) return;
    intervals.push_back(interval);
    timedSeconds += interval;
    if (intervals.size() < kTimedFrames &&
        !(timedSeconds >= kTimedSeconds && intervals.size() >= kFewestFrames))
        return;
    std::vector<double> sorted = intervals;
    intervals.clear();
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (median <= kFrameBudget) {
        opts.antialias = Antialias::On;  // fast enough: decided for this visit
        return;
    }
    // Multisampling is fixed when a context is made: a fresh canvas gets a context without it.
    // Everything the renderer made goes with the old context and is made again as it is drawn.
    antialiased = false;
    wiring.SetRenderer(nullptr);
    if (gl) gl->Shutdown();
    gl.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
    input.CancelTouches();
    input.Uninstall();  // the listeners of the old canvas, and the page's
    FreshCanvas(opts.canvas);
    bufferWidth = bufferHeight = 0;
    std::string why;
    if (!CreateContext(&why)) {
        engine::Log::Error("Cannot draw without antialiasing: " + why);
        return;
    }
    wiring.SetRenderer(gl.get());
    InstallPageCallbacks();
    ApplyCanvasSize();
    engine::Log::Info("Antialiasing off: frames took " + std::to_string(int(std::lround(median * 1000))) +
                      " ms with it");
}

void WebRuntime::Shutdown() {
    wiring.Disconnect();
    input.Uninstall();
    if (gl) gl->Shutdown();
    gl.reset();
    if (context > 0) emscripten_webgl_destroy_context(context);
    context = 0;
    fonts.reset();
    eng = nullptr;
    if (current == this) current = nullptr;
}

void WebRuntime::ApplyCanvasSize() {
    const double vw = ViewportWidth(), vh = ViewportHeight();
    const CanvasMetrics m = PortraitCanvas(vw, vh, emscripten_get_device_pixel_ratio(), opts.maxPixelRatio);
    PlaceCanvas(opts.canvas, m.cssWidth, m.cssHeight);
    if (m.pixelWidth != bufferWidth || m.pixelHeight != bufferHeight) {
        emscripten_set_canvas_element_size(opts.canvas, m.pixelWidth, m.pixelHeight);
        bufferWidth = m.pixelWidth;
        bufferHeight = m.pixelHeight;
    }
    input.SetMetrics(m);
    // 96 dots an inch a CSS pixel: sizes in inches stay right whatever the buffer's ratio.
    engine::InputFeed::SetScreen(m.pixelWidth, m.pixelHeight, float(96.0 * m.pixelWidth / m.cssWidth));
    const Insets insets{SafeInset(0), SafeInset(1), SafeInset(2), SafeInset(3)};
    if (insets.top > 0 || insets.right > 0 || insets.bottom > 0 || insets.left > 0) {
        const engine::Rect safe = SafeAreaPixels(m, vw, vh, insets);
        engine::InputFeed::SetSafeArea(safe);
        engine::Log::Info("Safe area: " + std::to_string(int(safe.x)) + "," + std::to_string(int(safe.y)) +
                          " " + std::to_string(int(safe.width)) + "x" + std::to_string(int(safe.height)) +
                          " of " + std::to_string(m.pixelWidth) + "x" + std::to_string(m.pixelHeight));
    }
    if (gl) gl->SetViewport(m.pixelWidth, m.pixelHeight);
}

void WebRuntime::SetHidden(bool hidden) {
    if (!eng || stopped) return;
    if (hidden != isPaused) {
        isPaused = hidden;
        if (hidden) input.CancelTouches();
        eng->Pause(hidden);  // hiding commits the store through the pause hooks
    }
    if (hidden) storage.SyncNow();
    lastTime = -1;  // the time away is no frame step
}

void WebRuntime::Stop() {
    if (!eng || stopped) return;
    if (!isPaused) {
        isPaused = true;
        input.CancelTouches();
        eng->Pause(true);
    }
    stopped = true;
    emscripten_cancel_main_loop();
    engine::Log::Info("Another tab plays Tinttown now: this one stopped");
}

void WebRuntime::OnRender() {
    if (gl && eng) engine::RenderSystem::RenderNow(eng->scene());
}

void WebRuntime::Frame(double step) {
    if (!eng || !gl || stopped) return;
    if (opts.perFrame) opts.perFrame();
    // The store runs SQLite statements only when its commit writes.
    const engine::PrefStore* store = engine::PrefStore::Current();
    const uint64_t statements = store ? store->StatementsRun() : 0;
    eng->RunFrame(step);
    store = engine::PrefStore::Current();
    storage.Tick(emscripten_get_now() / 1000.0, store && store->StatementsRun() != statements);
    if (++frameCount == 1)
        EM_ASM({ console.log('First frame drawn after ' + Math.round(performance.now()) + ' ms'); });
}

void WebRuntime::LoopStep(void* self) {
    auto* r = static_cast<WebRuntime*>(self);
    const double now = emscripten_get_now() / 1000.0;
    // Real time, capped so a stalled tab is not one huge step; the first frame takes 1/60 s.
    const double step = r->lastTime < 0 ? 1.0 / 60.0 : std::clamp(now - r->lastTime, 0.0, r->opts.maxStep);
    if (r->lastTime >= 0) r->WatchFrameTime(now - r->lastTime);
    r->lastTime = now;
    r->Frame(step);
}

void WebRuntime::StartLoop() {
    lastTime = -1;
    // A rate of 0 means the browser's animation frames, and EM_FALSE lets this call return. The
    // loop keeps the raw pointer, so the runtime must stay alive while it runs; after Shutdown,
    // Frame returns at once.
    emscripten_set_main_loop_arg(LoopStep, this, 0, EM_FALSE);
}

}  // namespace web

extern "C" {
EMSCRIPTEN_KEEPALIVE void tinttown_web_stop() {
    if (web::current) web::current->Stop();
}
}
