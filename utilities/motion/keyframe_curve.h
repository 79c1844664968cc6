// KeyframeCurve: an editable curve of keyframes with in and out tangents, evaluated at a time
// value by cubic Hermite interpolation between neighbouring keys and held flat before the first
// and after the last key. It backs the Custom easing curve, so evaluating allocates nothing.
// Keys are expected in increasing time order (AddKey keeps them so); a curve owns its keys.
#pragma once
#include <vector>

#include "platform/core/field_codec.h"

namespace ZUtilities {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;   // slope arriving at the key; infinite means the value steps here
    float OutTangent = 0;  // slope leaving the key
    Keyframe() = default;
    Keyframe(float time, float value, float inTangent = 0, float outTangent = 0)
        : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
    static void Reflect(engine::RecordBuilder<Keyframe>& r);
};

class KeyframeCurve {
  public:
    std::vector<Keyframe> Keys;

    KeyframeCurve() = default;
    explicit KeyframeCurve(std::vector<Keyframe> keys) : Keys(std::move(keys)) {}
    // The straight line from (0, 0) to (1, 1): value equals time on 0..1.
    static KeyframeCurve Linear01();

    // No keys: 0. One key: its value. Outside the keys: the nearest end key's value.
    float Evaluate(float time) const;
    // Inserts in time order; a key at an existing time replaces it.
    void AddKey(Keyframe key);

    static void Reflect(engine::RecordBuilder<KeyframeCurve>& r);
};

}  // namespace ZUtilities
