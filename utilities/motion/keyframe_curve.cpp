/*
 * Evaluate settles the flat ends first, then finds the two keys around the time and blends their
 * values and tangents.
 */
#include "utilities/motion/keyframe_curve.h"

#include <cmath>

namespace ZUtilities {

void Keyframe::Reflect(engine::RecordBuilder<Keyframe>& r) {
    r.Field("Time", &Keyframe::Time)
        .Field("Value", &Keyframe::Value)
        .Field("InTangent", &Keyframe::InTangent)
        .Field("OutTangent", &Keyframe::OutTangent);
}

void KeyframeCurve::Reflect(engine::RecordBuilder<KeyframeCurve>& r) {
    r.Field("Keys", &KeyframeCurve::Keys);
}

KeyframeCurve KeyframeCurve::Linear01() {
    return KeyframeCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1)});
}

float KeyframeCurve::Evaluate(float time) const {
    const size_t n = Keys.size();
    if (n == 0) return 0.f;
    if (n == 1 || !(time > Keys[0].Time)) return Keys[0].Value;  // NaN time holds the first key
    if (time >= Keys[n - 1].Time) return Keys[n - 1].Value;

    // Stops with a at or before time and b after it; among keys sharing a time, the last becomes
    // a.
    size_t i = 1;
    while (i < n - 1 && Keys[i].Time <= time) ++i;
    const Keyframe& a = Keys[i - 1];
    const Keyframe& b = Keys[i];
    const float span = b.Time - a.Time;
    // Written as a negation so that a NaN span, from a NaN key time, also returns here.
    if (!(span > 0.f)) return b.Value;
    if (!std::isfinite(a.OutTangent) || !std::isfinite(b.InTangent)) return a.Value;  // stepped key

    // On Linear01 at 0.5 the weights are 0.5, 0.125, 0.5 and -0.125, giving 0.125 + 0.5 - 0.125 =
    // 0.5.
    const float u = (time - a.Time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float h00 = 2.f * u3 - 3.f * u2 + 1.f;
    const float h10 = u3 - 2.f * u2 + u;
    const float h01 = -2.f * u3 + 3.f * u2;
    const float h11 = u3 - u2;
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

void KeyframeCurve::AddKey(Keyframe key) {
    auto it = Keys.begin();
    while (it != Keys.end() && it->Time < key.Time) ++it;
    if (it != Keys.end() && it->Time == key.Time)
        *it = key;
    else
        Keys.insert(it, key);
}

}  // namespace ZUtilities
