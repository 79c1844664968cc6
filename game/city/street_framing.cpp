/*
 * Finds the camera's step back by trial: PullBack bisects over the step, and Shows tests at each
 * try whether the box's eight corners project inside the band, given in screen fractions by
 * BandFor.
 */
#include "game/city/street_framing.h"

#include <cmath>

namespace StreetFraming {

namespace {

bool Shows(const Lens& lens, engine::Vec3 camera, const engine::Bounds& box, const Band& band) {
    const engine::Quat toCamera = glm::inverse(lens.rotation);
    const float t = std::tan(glm::radians(lens.fieldOfView) * 0.5f);
    for (int k = 0; k < 8; ++k) {
        const engine::Vec3 corner(k & 1 ? box.max().x : box.min().x, k & 2 ? box.max().y : box.min().y,
                                  k & 4 ? box.max().z : box.min().z);
        const engine::Vec3 p = toCamera * (corner - camera);  // the camera looks along its +z
        // A corner level with the camera or behind it would divide by zero or project mirrored.
        if (p.z <= 0.05f) return false;
        const float x = 0.5f + p.x / p.z / (2.f * t * lens.aspect);
        const float y = 0.5f + p.y / p.z / (2.f * t);
        if (x < band.side || x > 1.f - band.side || y < band.bottom || y > band.top) return false;
    }
    return true;
}

}  // namespace

Band BandFor(float aspect, float topReach, float bottomReach, float side, float referenceWidth,
             float referenceHeight) {
    // Canvas units to fractions of the height: the scale over the height depends on the aspect alone.
    const float unitsToFraction = std::sqrt(aspect / (referenceWidth * referenceHeight));
    // At aspect 0.5625 and 1080 x 1920 the factor is 1/1920, so a topReach of 192 gives a top of
    // 0.9.
    return {bottomReach * unitsToFraction, 1.f - topReach * unitsToFraction, side};
}

float PullBack(const Lens& lens, const engine::Bounds& box, engine::Vec3 pivot, const Band& band) {
    const engine::Vec3 away = lens.position - pivot;
    auto shows = [&](float s) { return Shows(lens, lens.position + away * s, box, band); };
    if (shows(0.f)) return 0.f;
    if (!shows(kMaxPullBack)) return kMaxPullBack;
    float lo = 0.f, hi = kMaxPullBack;
    // lo always fails and hi always shows the box, so hi is the one returned; 24 halvings bring
    // them within a millionth.
    for (int i = 0; i < 24; ++i) {
        const float mid = 0.5f * (lo + hi);
        (shows(mid) ? hi : lo) = mid;
    }
    return hi;
}

}  // namespace StreetFraming
