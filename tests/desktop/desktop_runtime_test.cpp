// The runtime around the frame loop: window events become the engine's pause, resume and quit
// hooks, a resize reaches cameras and the UI, RunDesktop writes screenshots and stats, and a
// missing font or audio device is reported clearly. Window tests need a display (DISPLAY set,
// e.g. under Xvfb) and are skipped without one.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_backend.h"
#include "platform/audio/silent_audio_backend.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "tests/desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

using engine::Rect;
using engine::Vec2;

// Counts the app hooks it receives.
class HookProbe : public engine::Component {
  public:
    int pauses = 0, resumes = 0, quits = 0;
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationQuit() override { ++quits; }
};

class RuntimeTest : public WindowTest {
  protected:
    HookProbe* AddProbe() { return eng->scene().CreateObject("Probe")->AddComponent<HookProbe>(); }
    SDL_Event WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = runtime.window().windowId();
        e.window.event = event;
        return e;
    }
};

// Window events are handed in directly: on a shared X server other tests' windows take the
// focus for real at any moment, and the counts here must be exact.
TEST_F(RuntimeTest, FocusAndMinimizingPauseOnceAndComingBackResumesOnce) {
    Open();
    HookProbe* probe = AddProbe();
    int commits = 0;
    engine::Connection commitHook = eng->AddPhaseHook(engine::FramePhase::Commit, [&commits] { ++commits; });
    runtime.HandleEvent(
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));  // whatever the server did, we start focused
    probe->resumes = 0;

    runtime.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    runtime.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // already paused: no second call
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_TRUE(runtime.paused());
    EXPECT_TRUE(runtime.minimized());
    EXPECT_EQ(commits, 1);  // the store is committed on pause

    runtime.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    runtime.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_FALSE(runtime.paused());
    EXPECT_FALSE(runtime.minimized());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(probe->quits, 0);
}

TEST_F(RuntimeTest, ClosingTheWindowRunsTheQuitHooksOnce) {
    Open();
    HookProbe* probe = AddProbe();
    int commits = 0;
    engine::Connection commitHook = eng->AddPhaseHook(engine::FramePhase::Commit, [&commits] { ++commits; });
    runtime.HandleEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // SDL follows a last window's close with a quit
    runtime.HandleEvent(quit);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_FALSE(runtime.ProcessEvents());
}

TEST_F(RuntimeTest, AQuitThroughSdlsQueueEndsTheLoop) {
    Open();
    HookProbe* probe = AddProbe();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(runtime.ProcessEvents());
    EXPECT_EQ(probe->quits, 1);
}

TEST_F(RuntimeTest, EventsOfAnotherWindowAreNotOurs) {
    Open();
    HookProbe* probe = AddProbe();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = runtime.window().windowId() + 100;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_TRUE(runtime.ProcessEvents());
    EXPECT_EQ(probe->quits, 0);
}

TEST_F(RuntimeTest, ALandscapeResizeReachesTheCameraAndKeepsTheUiAnchored) {
    Open();
    RunFrames(1);
    runtime.window().Resize(960, 540);
    for (int i = 0; i < 120 && engine::Screen::width() != runtime.window().pixelWidth(); ++i) RunFrames(1);
    RunFrames(2);
    const int w = runtime.window().pixelWidth(), h = runtime.window().pixelHeight();
    ASSERT_GT(w, h) << "the window did not turn landscape";
    EXPECT_EQ(engine::Screen::width(), w);
    EXPECT_EQ(engine::Screen::height(), h);
    EXPECT_EQ(runtime.capturedWidth(), w);
    EXPECT_FLOAT_EQ(engine::Camera::main()->aspect(), float(w) / float(h));
    auto* canvas = eng->scene().FindObjectOfType<engine::Canvas>();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(),
                    engine::Canvas::ScaleForScreen(Vec2(w, h), Vec2(1080, 1920), 0.5f));

    // The title bar still spans the top, the panel the bottom, the panel button hugs the right.
    const Rect bar = RectOf("TitleBar");
    EXPECT_NEAR(bar.x, 0, 0.5f);
    EXPECT_NEAR(bar.xMax(), w, 0.5f);
    EXPECT_NEAR(bar.yMax(), h, 0.5f);
    EXPECT_NEAR(bar.height, 150 * canvas->scaleFactor(), 0.5f);
    const Rect panel = RectOf("ControlsPanel");
    EXPECT_NEAR(panel.y, 0, 0.5f);
    EXPECT_NEAR(panel.width, w, 0.5f);
    EXPECT_NEAR(RectOf("PanelBTN").xMax(), w - 30 * canvas->scaleFactor(), 0.5f);
    // And the pixels agree: the bar's color at its new right end.
    const Pixel barColor = ToPixel(Find<engine::Image>("TitleBar")->color);
    EXPECT_TRUE(Near(At(w - 3, int(bar.y) + 3), barColor, 2)) << At(w - 3, int(bar.y) + 3);
}

TEST_F(RuntimeTest, AMissingFontIsAClearErrorAndLeavesNothingPluggedIn) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    desktop::DesktopOptions o;
    o.fontPath = "/nonexistent/DejaVuSans.ttf";
    std::string why;
    EXPECT_FALSE(runtime.Init(*eng, o, &why));
    EXPECT_EQ(why, "cannot open font /nonexistent/DejaVuSans.ttf");
    EXPECT_EQ(engine::RenderSystem::backend(), nullptr);
    EXPECT_FALSE(runtime.window().isOpen());
    eng->RunFrame();  // the engine runs on without it
}

std::filesystem::path TempFile(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("tinttown_desktop_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// The minimal use of the interface, as the program's main() makes it.
TEST_F(RuntimeTest, RunDesktopWritesTheScreenshotAtItsTimeAndQuits) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    HookProbe* probe = AddProbe();
    const auto file = TempFile("showcase.png");

    desktop::DesktopOptions options;
    options.screenshotPath = file.string();
    options.screenshotAt = 0.5;
    int frames = 0;
    engine::LogCapture log;
    EXPECT_EQ(desktop::RunDesktop(*eng, options, [&frames] { ++frames; }), 0);

    EXPECT_NEAR(engine::Time::timeAsDouble(), 0.5, 1e-6);  // the frame at 0.5 s on the fixed step
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_TRUE(log.Contains("Screenshot written to " + file.string()));
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto png = engine::Texture::Decode(bytes, error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 540);
    EXPECT_EQ(png->height(), 960);
    EXPECT_EQ(engine::RenderSystem::backend(), nullptr);  // unplugged again
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(RuntimeTest, RunDesktopFailsWithExitOneWhenTheScreenshotCannotBeWritten) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    desktop::DesktopOptions options;
    options.screenshotPath = "/proc/tinttown/shot.png";
    options.screenshotAt = 0;
    engine::LogCapture log;
    EXPECT_EQ(desktop::RunDesktop(*eng, options), 1);
    EXPECT_TRUE(log.ContainsSubstring("Cannot write the screenshot: cannot create /proc/tinttown"));
}

TEST_F(RuntimeTest, RunDesktopFailsWhenClosedBeforeTheScreenshot) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    HookProbe* probe = AddProbe();
    desktop::DesktopOptions options;
    options.screenshotPath = TempFile("never.png").string();
    options.screenshotAt = 100;
    int frames = 0;
    engine::LogCapture log;
    EXPECT_EQ(desktop::RunDesktop(*eng, options,
                                  [&frames] {
                                      if (++frames == 3) {
                                          SDL_Event quit{};
                                          quit.type = SDL_QUIT;
                                          SDL_PushEvent(&quit);
                                      }
                                  }),
              1);
    EXPECT_TRUE(log.Contains("The window was closed before the screenshot was taken"));
    EXPECT_EQ(probe->quits, 1);
    EXPECT_FALSE(std::filesystem::exists(options.screenshotPath));
    std::filesystem::remove_all(std::filesystem::path(options.screenshotPath).parent_path());
}

TEST_F(RuntimeTest, AStoppedClockStillGetsItsScreenshot) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    desktop::DesktopOptions options;
    options.screenshotPath = TempFile("stopped.png").string();
    options.screenshotAt = 0.1;
    options.fixedStep = 0.25;  // ten seconds of real frames in 41 steps
    engine::Time::SetTimeScale(0);
    const int code = desktop::RunDesktop(*eng, options);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(options.screenshotPath));
    std::filesystem::remove_all(std::filesystem::path(options.screenshotPath).parent_path());
}

TEST_F(RuntimeTest, StatsPrintOneLineASecond) {
    auto result = engine::SceneLoader::Load("Scenes/Showcase", eng->scene(), *loader);
    ASSERT_TRUE(result.ok());
    desktop::DesktopOptions options;
    options.stats = true;
    options.vsync = false;
    options.quitAfter = 2.5;  // game time: real time capped at 0.1 s per frame
    testing::internal::CaptureStdout();
    EXPECT_EQ(desktop::RunDesktop(*eng, options), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(out.find("stats: "), std::string::npos) << out;
    EXPECT_NE(out.find(" fps, "), std::string::npos);
    EXPECT_NE(out.find(" ms cpu/frame, "), std::string::npos);
    EXPECT_NE(out.find(" draw calls/frame\n"), std::string::npos);
    std::printf("%s", out.c_str());  // the figures, for whoever reads the test log
}

TEST_F(RuntimeTest, WithoutAnAudioDeviceTheGameSaysSoOnceAndRunsSilent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process reads the driver setting anew
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            engine::LogCapture log;
            Open();
            RunFrames(3);
            const int lines = log.Count("No sound: no audio output device; the game runs silent");
            const bool silent =
                dynamic_cast<engine::SilentAudioBackend*>(&engine::AudioSystem::backend()) != nullptr;
            const bool drawn = !runtime.captured().empty();
            runtime.Shutdown();
            std::_Exit(lines == 1 && silent && drawn ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace desktop_test
