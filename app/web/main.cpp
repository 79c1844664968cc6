// tinttown in the browser: the page's query string stands for the command line
// (?autoplay=1&levels=N&seed=S&city=1&overview=1; ?pixelRatio=R caps the drawing buffer's ratio and
// ?antialias=0|1 overrides the choice by frame time), the data dir is the
// IndexedDB-backed /data that the page's start-up script has already read back, and the resources are the
// packed /resources. main() starts the frame loop and returns; the session lives as long as the page.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/cli.h"
#include "app/session.h"
#include "game/autoplay/auto_player.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/services/pref_store.h"
#include "platform/ui/rect_transform.h"
#include "web/browser_storage.h"
#include "web/web_runtime.h"

namespace {

// clang-format off
EM_JS(char*, QueryValue, (const char* name), {
    var v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (v === null) return 0;
    var size = lengthBytesUTF8(v) + 1;
    var out = _malloc(size);
    stringToUTF8(v, out, size);
    return out;
});
// clang-format on

std::string Query(const char* name) {
    char* v = QueryValue(name);
    if (!v) return {};
    std::string s = v;
    std::free(v);
    return s;
}

int QueryInt(const char* name, int fallback) {
    const std::string v = Query(name);
    if (v.empty()) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (*end != '\0') {
        engine::Log::Error(std::string("Ignoring the page parameter ") + name + "=" + v +
                           ": not a whole number");
        return fallback;
    }
    return int(n);
}

struct Page {
    std::unique_ptr<tinttown_app::GameSession> session;
    std::unique_ptr<AutoPlayer> bot;
    web::WebRuntime runtime;
    bool reported = false;
};
Page* page = nullptr;  // lives until the page goes

// The reason stays on the page in place of the canvas.
void Fatal(const std::string& text) {
    engine::Log::Error(text);
    EM_ASM(
        {
            if (Module.tinttownFatal) Module.tinttownFatal(UTF8ToString($0));
        },
        text.c_str());
}

}  // namespace

extern "C" {
// A saved number as the game reads it (the page's tests check what a reload kept).
EMSCRIPTEN_KEEPALIVE int tinttown_web_pref_int(const char* key, int fallback) {
    const engine::PrefStore* store = engine::PrefStore::Current();
    return store && key ? store->GetInt(key, fallback) : fallback;
}
// Where the first shown UI object of that name stands on the canvas, as "x y width height" in
// drawing-buffer pixels from the bottom left; empty when none is shown (the page's tests check
// that the safe area keeps buttons clear of a phone's rounded corners and home indicator).
EMSCRIPTEN_KEEPALIVE const char* tinttown_web_ui_rect(const char* name) {
    static std::string out;
    out.clear();
    if (!page || !page->session || !name) return out.c_str();
    const engine::GameObject* g = page->session->engine().scene().Find(name);
    const auto* rt = g ? g->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !g->activeInHierarchy()) return out.c_str();
    const engine::Rect r = rt->GetWorldRect();
    out = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
          std::to_string(r.height);
    return out.c_str();
}
}

int main() {
    tinttown_app::Options o;
    o.mode = tinttown_app::Mode::Window;
    o.dataDir = web::BrowserStorage::kDataDir;
    o.resources = "/resources";
    o.autoplay = QueryInt("autoplay", 0) != 0;
    o.levels = QueryInt("levels", -1);
    if (const int seed = QueryInt("seed", -1); seed >= 0) {
        o.seed = uint32_t(seed);
        o.seedGiven = true;
    }
    o.overview = QueryInt("overview", 0) != 0;
    o.city = o.overview || QueryInt("city", 0) != 0;

    page = new Page;
    page->session = std::make_unique<tinttown_app::GameSession>(o, "tinttown");
    // The browser's console is the log here: a log file in /data would grow for good and be
    // copied to IndexedDB whole after every line.
    engine::Log::SetFile({});
    engine::Engine& eng = page->session->engine();
    web::WebOptions w;
    if (const std::string cap = Query("pixelRatio"); !cap.empty()) {
        char* end = nullptr;
        const double r = std::strtod(cap.c_str(), &end);
        if (*end == '\0' && r >= 1 && r <= 8)
            w.maxPixelRatio = r;
        else
            engine::Log::Error("Ignoring the page parameter pixelRatio=" + cap +
                               ": not a number from 1 to 8");
    }
    if (const std::string aa = Query("antialias"); aa == "0" || aa == "1")
        w.antialias = aa == "1" ? web::Antialias::On : web::Antialias::Off;
    else if (!aa.empty())
        engine::Log::Error("Ignoring the page parameter antialias=" + aa + ": 0 or 1");
    w.perFrame = [] {
        if (page->bot && page->bot->finished() && !page->reported) {
            page->reported = true;
            std::cout << "tinttown: the built-in player completed " << page->bot->completedLevels()
                      << " levels" << std::endl;
        }
    };
    // The canvas first: the scene's UI fits itself to the screen and its safe area at creation.
    std::string why;
    if (!page->runtime.Init(eng, w, &why)) {
        Fatal("Tinttown cannot start in this browser: " + why + ".");
        return 1;
    }
    if (!page->session->LoadStartScene()) {
        Fatal("Tinttown cannot start: its start scene did not load (the browser's console says why).");
        return 1;
    }
    if (o.autoplay) {
        AutoPlayer::Settings settings;
        settings.levels = o.levels;
        settings.seed = o.seed;
        settings.report = [](const std::string& line) { std::cout << line << std::endl; };
        page->bot = std::make_unique<AutoPlayer>(settings);
        page->bot->Attach(eng);
    }
    page->runtime.StartLoop();
    return 0;
}
