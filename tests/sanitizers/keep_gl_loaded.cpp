// Sanitizer runs of the window tests: SDL's video and its GL library stay loaded from the first
// test to the end of the program. Every closed window otherwise unloads Mesa's driver, and what
// the driver still held is then reported as leaked with addresses no longer mapped to any library.
// Built into the window test program only; does nothing without AddressSanitizer.
#if defined(__SANITIZE_ADDRESS__)
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

class KeepGlLoaded : public ::testing::Environment {
  public:
    // Without a display this holds nothing and the window tests skip as usual.
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};

const ::testing::Environment* const kKeepGlLoaded = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

}  // namespace
#endif
