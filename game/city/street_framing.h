// StreetFraming: how far the street's camera steps back from its lot pose so that a house stands
// whole on the screen: under the top bar's buttons, over the street's lower band and inside the
// screen's sides, on a 9:16 phone as on a 9:21 one. The camera steps back along the line from a
// pivot at the house's front through its pose, so the pivot keeps its place on screen (the house
// stays on its lot's UI) and everything else draws in towards it. Pure math, no scene.
#pragma once
#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace StreetFraming {

// The farthest step back, in multiples of the pose's distance from the pivot.
inline constexpr float kMaxPullBack = 3.f;

struct Lens {
    engine::Vec3 position;  // in the lot's space, as the box
    engine::Quat rotation;
    float fieldOfView;  // vertical, degrees
    float aspect;       // width over height
};

// Where a house may show, as fractions of the screen (0, 0 bottom left).
struct Band {
    float bottom, top, side;
};

// The band of a screen of `aspect` under a canvas scaled half by width and half by height from
// `referenceWidth` x `referenceHeight`: `topReach` and `bottomReach` canvas units from the top
// and bottom edges, `side` of the width from either side.
Band BandFor(float aspect, float topReach, float bottomReach, float side, float referenceWidth = 1080.f,
             float referenceHeight = 1920.f);

// The smallest step back s (0 to kMaxPullBack) for which the camera at
// position + s * (position - pivot) shows every corner of `box` inside `band`; kMaxPullBack when
// none does.
float PullBack(const Lens& lens, const engine::Bounds& box, engine::Vec3 pivot, const Band& band);

}  // namespace StreetFraming
