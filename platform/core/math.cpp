#include "platform/core/math.h"

#include <cmath>

namespace engine {

Quat Euler(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 EulerAngles(Quat q) {
    // Decompose R = Ry * Rx * Rz. Row/column terms of the rotation matrix:
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m[col][row]; R(1,2) = -sin(x)
    float sx = -m[2][1];
    sx = sx < -1 ? -1 : (sx > 1 ? 1 : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn on y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    auto wrap = [](float deg) {
        float w = std::fmod(deg, 360.f);
        if (w < 0) w += 360.f;
        if (w >= 360.f) w -= 360.f;
        return w;
    };
    return Vec3(wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z)));
}

Quat AngleAxis(float degrees, Vec3 axis) {
    float len = glm::length(axis);
    if (len <= 0) return Identity();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len <= 1e-6f) return Identity();
    Vec3 f = forward / len;
    if (glm::length(glm::cross(up, f)) <= 1e-6f) up = std::fabs(f.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    return glm::normalize(glm::quatLookAtLH(f, up));
}

bool SameRotation(Quat a, Quat b) { return glm::dot(a, b) > 0.999999f; }

float AngleBetween(Quat a, Quat b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = d > 1 ? 1 : d;
    return glm::degrees(2.f * std::acos(d));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;  // shortest arc
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace engine
