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
    // Decompose R = Ry * Rx * Rz in double: near x = +-90 the y and z turns share almost one
    // axis and every bit of the matrix counts. R(row, col) from the unit quaternion:
    const glm::dvec4 n = glm::normalize(glm::dvec4(q.w, q.x, q.y, q.z));
    const double w = n.x, x = n.y, y = n.z, z = n.w;
    const double r00 = 1 - 2 * (y * y + z * z), r01 = 2 * (x * y - w * z), r02 = 2 * (x * z + w * y);
    const double r12 = 2 * (y * z - w * x);
    const double r20 = 2 * (x * z - w * y), r21 = 2 * (y * z + w * x), r22 = 1 - 2 * (x * x + y * y);
    // R(1,2) = -sin(x) and (R(0,2), R(2,2)) = cos(x) (sin y, cos y): atan2 keeps x exact near
    // the vertical where asin would not.
    const double cosX = std::hypot(r02, r22);
    const double ax = std::atan2(-r12, cosX);
    double ay, az;
    if (cosX > 1e-5) {
        ay = std::atan2(r02, r22);
        // z from Ry(-y) * R = Rx * Rz, whose first row is (cos z, -sin z, 0) however close to
        // the vertical x is.
        const double cy = std::cos(ay), sy = std::sin(ay);
        az = std::atan2(-(cy * r01 - sy * r21), cy * r00 - sy * r20);
    } else {
        // On the vertical only y - z (or y + z) is defined: the whole turn goes on y.
        ay = std::atan2(-r20, r00);
        az = 0;
    }
    auto wrap = [](double rad) {
        double deg = std::fmod(glm::degrees(rad), 360.0);
        if (deg < 0) deg += 360.0;
        float f = static_cast<float>(deg);
        return f >= 360.f ? 0.f : f;
    };
    return Vec3(wrap(ax), wrap(ay), wrap(az));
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

bool SameRotation(Quat a, Quat b) {
    return glm::dot(a, b) > 0.999999f;
}

float AngleBetween(Quat a, Quat b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = d > 1 ? 1 : d;
    return glm::degrees(2.f * std::acos(d));
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;  // shortest arc
    return glm::normalize(glm::slerp(a, b, t));
}

}  // namespace engine
