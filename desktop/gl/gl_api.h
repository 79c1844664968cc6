// The one place the GL renderer gets its GL from: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) from the WebAssembly toolchain's own headers in the browser.
// The passes are written once against the subset both share; kGlEs tells the few spots that
// differ (the shaders' first line, the font texture) which side they are on.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
namespace desktop {
inline constexpr bool kGlEs = true;
}
// ES names the double-precision call with a float.
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<GLfloat>(depth));
}
#else
#include <epoxy/gl.h>
namespace desktop {
inline constexpr bool kGlEs = false;
}
#endif
