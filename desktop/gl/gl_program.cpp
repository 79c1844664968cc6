/*
 * Turns a pair of GLSL sources into one linked program and sets its uniforms by name. Build
 * compiles each stage, links, and keeps the program only when all of that succeeds; failures
 * travel back as text. Location caches what GL answers, and the setters go through it. They write
 * to whichever program is current, so Use has to come first.
 */
#include "desktop/gl/gl_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

#include "desktop/gl/gl_api.h"

namespace desktop {
namespace {

// GL's length counts the closing NUL, so 0 or 1 means an empty log; the buffer then still holds
// one zero byte and the result is an empty string.
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// The shaders are written once in GLSL 3.30; ES 3.00 reads the same bodies under its own first
// line and with the precision it needs stated.
std::string ForThisGl(const char* source) {
    std::string text = source;
    constexpr std::string_view desktopLine = "#version 330 core\n";
    // Only an exact match of the first line is replaced. ES wants its version directive ahead of
    // everything else, so the precision lines follow it.
    if (kGlEs && text.compare(0, desktopLine.size(), desktopLine) == 0)
        text.replace(0, desktopLine.size(),
                     "#version 300 es\nprecision highp float;\nprecision highp int;\n");
    return text;
}

GLuint Compile(GLenum stage, const char* source, const std::string& label, std::string* why) {
    GLuint s = glCreateShader(stage);
    const std::string text = ForThisGl(source);
    const char* lines = text.c_str();
    // A null length array makes GL read up to the NUL. GL copies the text during the call, so the
    // local string may end with this function.
    glShaderSource(s, 1, &lines, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (why)
            *why = label + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                   " shader: " + InfoLog(s, /*isProgram=*/false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (program) glDeleteProgram(program);
    program = 0;
    // Locations belong to one linked program and mean nothing for the next.
    locations.clear();
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string* why) {
    // The old program goes first, so after a failed Build id() is 0.
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, why);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, why);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (why) *why = std::string(name) + " program: " + InfoLog(p, /*isProgram=*/true);
        glDeleteProgram(p);
        return false;
    }
    program = p;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program);
}

int GlProgram::Location(const char* uniform) {
    auto it = locations.find(uniform);
    if (it != locations.end()) return it->second;
    int loc = program ? glGetUniformLocation(program, uniform) : -1;
    // A -1 is cached too, so a name the program lacks costs one GL query, not one per call.
    locations.emplace(uniform, loc);
    return loc;
}

void GlProgram::Set(const char* u, int v) {
    glUniform1i(Location(u), v);
}
void GlProgram::Set(const char* u, float v) {
    glUniform1f(Location(u), v);
}
void GlProgram::Set(const char* u, engine::Vec2 v) {
    glUniform2fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, engine::Vec3 v) {
    glUniform3fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, engine::Vec4 v) {
    glUniform4fv(Location(u), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* u, const engine::Mat4& m) {
    // GL_FALSE means no transpose: glm already stores matrices column by column, as GL expects.
    glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* u, const glm::mat3& m) {
    glUniformMatrix3fv(Location(u), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::SetArray(const char* u, const engine::Vec4* values, int count) {
    if (count > 0) glUniform4fv(Location(u), count, glm::value_ptr(values[0]));
}

}  // namespace desktop
