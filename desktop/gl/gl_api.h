// The one place the GL renderer gets its GL from: OpenGL 3.3 core through libepoxy on the
// desktop, OpenGL ES 3.0 (WebGL 2) from the WebAssembly toolchain's own headers in the browser.
// The passes are written once against the subset both share; kGlEs tells the few spots that
// differ (the shaders' first line, the font texture) which side they are on; TINTTOWN_GL_ES
// does the same for code that names what only one side declares.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define TINTTOWN_GL_ES 1
namespace desktop {
inline constexpr bool kGlEs = true;
inline constexpr const char* kGlNeeded = "WebGL 2";
// The browser runtime asks for WebGL 2 and fails before a renderer exists without it.
inline bool GlContextSuitable() {
    return true;
}
}  // namespace desktop
// ES names the double-precision call with a float.
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<GLfloat>(depth));
}
#else
#include <epoxy/gl.h>
#define TINTTOWN_GL_ES 0
namespace desktop {
inline constexpr bool kGlEs = false;
inline constexpr const char* kGlNeeded = "OpenGL 3.3 core";
inline bool GlContextSuitable() {
    return epoxy_gl_version() >= 33 && epoxy_is_desktop_gl() != 0;
}
}  // namespace desktop
#endif
