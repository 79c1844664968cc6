// Vector, rotation and color types of the engine, and the few conversions the game needs.
// The world is left-handed: x right, y up, z forward. Euler angles (x, y, z) in degrees mean
// z about z, then x about x, then y about y (fixed axes): q = qy * qx * qz.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a from 0 to 1

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

inline Quat Identity() {
    return Quat(1, 0, 0, 0);
}

Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
// Degrees in [0, 360) that Euler() turns back into the same rotation.
Vec3 EulerAngles(Quat q);
// Rotation of `degrees` about `axis` (need not be unit length).
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation whose +z looks along forward with +y as close to up as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// The two rotations count as the same when their dot product exceeds 0.999999.
bool SameRotation(Quat a, Quat b);
// Angle in degrees between two rotations.
float AngleBetween(Quat a, Quat b);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat SlerpUnclamped(Quat a, Quat b, float t);

inline float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline Color LerpColor(Color a, Color b, float t) {
    return a + (b - a) * Clamp01(t);
}
// 0 when a == b instead of a division by zero.
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}

}  // namespace engine
