// GlProgram: one linked GLSL 330 core program with its uniform locations looked up once and
// cached by name. Compile and link errors come back as text naming the stage and GL's log.
// Owns the GL program object; needs the GL context current for its whole life.
#pragma once
#include <string>
#include <unordered_map>

#include "platform/core/math.h"

namespace desktop {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with GL's compiler or linker log in `why`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* why);
    void Release();
    void Use() const;
    unsigned id() const { return program; }

    // -1 when the program has no such active uniform (setting it is then a no-op).
    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, engine::Vec2 v);
    void Set(const char* uniform, engine::Vec3 v);
    void Set(const char* uniform, engine::Vec4 v);
    void Set(const char* uniform, const engine::Mat4& m);
    void Set(const char* uniform, const glm::mat3& m);
    void SetArray(const char* uniform, const engine::Vec4* values, int count);

  private:
    unsigned program = 0;
    std::unordered_map<std::string, int> locations;
};

}  // namespace desktop
