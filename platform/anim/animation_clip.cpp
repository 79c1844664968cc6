/*
 * Describes clips to the data loader and evaluates them: duration gives the playing length and
 * Sample the value of one channel at a time, both without relying on key order.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/data/data_asset.h"

namespace engine {

TINTTOWN_DATA_ASSET(AnimationClip);

void Vec3Key::Reflect(RecordBuilder<Vec3Key>& r) {
    r.Field("time", &Vec3Key::time).Field("value", &Vec3Key::value);
}

void TransformCurve::Reflect(RecordBuilder<TransformCurve>& r) {
    r.Field("path", &TransformCurve::path)
        .Field("position", &TransformCurve::position)
        .Field("rotation", &TransformCurve::rotation)
        .Field("scale", &TransformCurve::scale);
}

void AnimationClip::Reflect(RecordBuilder<AnimationClip>& r) {
    r.Field("length", &AnimationClip::length)
        .Field("loop", &AnimationClip::loop)
        .Field("curves", &AnimationClip::curves);
}

float AnimationClip::duration() const {
    // A usable length wins even when keys lie beyond it. Otherwise the latest finite key time
    // counts, at least 0.
    if (std::isfinite(length) && length > 0) return length;
    float last = 0;
    for (const auto& c : curves)
        for (const auto* keys : {&c.position, &c.rotation, &c.scale})
            for (const auto& k : *keys)
                if (std::isfinite(k.time)) last = std::max(last, k.time);
    return last;
}

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time) {
    // A scan rather than a search: the data may list keys out of order, and lists are short.
    const Vec3Key* before = nullptr;
    const Vec3Key* after = nullptr;
    for (const Vec3Key& k : keys) {
        // Finds the nearest keys on both sides. Of keys sharing a time, `before` takes the last
        // listed and `after` the first, so such a pair makes a jump.
        if (k.time <= time && (!before || k.time >= before->time)) before = &k;
        if (k.time >= time && (!after || k.time < after->time)) after = &k;
    }
    if (!before && !after) return Vec3(0);
    if (!before) return after->value;
    if (!after || after->time <= before->time) return before->value;
    // Keys at 0 and 0.25 sampled at 0.1 give t = 0.4; values 1 and 1.2 then yield 1.08.
    float t = (time - before->time) / (after->time - before->time);
    return LerpUnclamped(before->value, after->value, t);
}

}  // namespace engine
