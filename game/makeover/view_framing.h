// ViewFraming: where the paint camera stands when it frames an object's view, and where a point
// of the house lands on a phone's screen then, as fractions of the screen (0,0 bottom left).
// Pure math on GLM, so that the house generator (tools/) places its views with the same rule
// that `validate` and the tests check them with. It mirrors the main scene: a 40 degree camera
// that keeps its field of view and moves (ZCamera's Pos adaption), an Envelope view matched on
// its width in portrait, the canvas scaled half by width and half by height from 1080 x 1920,
// the choice panel 600 units high at the bottom and the top bar's buttons reaching 320 units
// down from the top. A change to those in Scenes/Main.json must change the numbers here.
#pragma once
#include <array>
#include <cmath>
#include <glm/glm.hpp>

namespace ViewFraming {

inline constexpr float kFieldOfViewDegrees = 40.f;
inline constexpr float kPanelHeight = 600.f;     // canvas units, from the bottom
inline constexpr float kTopPiecesReach = 320.f;  // canvas units, from the top
inline constexpr float kReferencePixels = 1080.f * 1920.f;
// The lawn's top, in the house's space: a camera below it shows the lawn's underside, and a
// piece below it is underground. The generator keeps its cameras kCameraClearance above it.
inline constexpr float kLawnTop = 0.f;
inline constexpr float kCameraClearance = 0.3f;

// Width over height of the phones every house is framed for: 9:16, 9:19.5 and 9:21.
inline constexpr std::array<float, 3> kPhoneAspects{9.f / 16.f, 9.f / 19.5f, 9.f / 21.f};

// The band between the panel's top and the top buttons' bottom, as fractions of the height.
struct Band {
    float bottom, top;
};
inline Band FreeBand(float aspect) {
    // The canvas scale over the screen height depends on the aspect alone.
    const float unitsToFraction = std::sqrt(aspect / kReferencePixels);
    return {kPanelHeight * unitsToFraction, 1.f - kTopPiecesReach * unitsToFraction};
}

// A view: its world position, its forward axis (towards the camera) and its width.
struct View {
    glm::vec3 position;
    glm::vec3 forward;
    float width;
};

// The view's forward for a view facing `yawDegrees` about y and pitched up by `pitchDegrees`
// (the template's euler (-pitch, yaw, 0)).
inline glm::vec3 Forward(float yawDegrees, float pitchDegrees) {
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    return {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

inline float Distance(const View& v, float aspect) {
    const float frameHeight = v.width / aspect;
    return 0.5f * frameHeight / std::tan(glm::radians(kFieldOfViewDegrees) * 0.5f);
}

inline glm::vec3 CameraPosition(const View& v, float aspect) {
    return v.position + v.forward * Distance(v, aspect);
}

// Screen fractions of `p` (x from the left, y from the bottom) and its depth in front of the
// camera (not positive: behind it).
struct OnScreen {
    float x, y, depth;
};
inline OnScreen Project(const View& v, float aspect, glm::vec3 p) {
    const glm::vec3 look = -v.forward;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), look));
    const glm::vec3 up = glm::cross(look, right);
    const glm::vec3 rel = p - CameraPosition(v, aspect);
    const float depth = glm::dot(rel, look);
    const float t = std::tan(glm::radians(kFieldOfViewDegrees) * 0.5f);
    if (depth <= 1e-4f) return {0.5f, 0.5f, depth};
    return {0.5f + glm::dot(rel, right) / depth / (2.f * t * aspect),
            0.5f + glm::dot(rel, up) / depth / (2.f * t), depth};
}

}  // namespace ViewFraming
