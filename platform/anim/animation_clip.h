// AnimationClip: key frames for transforms, as a JSON data asset:
//   {"type": "AnimationClip", "fields": {"length": 0.5, "loop": false, "curves": [
//      {"path": "", "scale": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.25, "value": [1.2, 1.2, 1.2]}]},
//      {"path": "Door", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 90, 0]}]}]}}
// A curve animates the local position, rotation (Euler degrees, interpolated as angles so a key
// of 360 spins a full turn) and scale of the animator's object ("path" empty) or of a child
// ("Body/Door"). Only channels with keys are written. Values between keys are linear; before
// the first and after the last key they hold. Shared and read-only once loaded.
#pragma once
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"
#include "platform/core/math.h"

namespace engine {

struct Vec3Key {
    float time = 0;
    Vec3 value{0, 0, 0};
    static void Reflect(RecordBuilder<Vec3Key>& r);
};

struct TransformCurve {
    std::string path;  // below the animator's object; empty for the object itself
    std::vector<Vec3Key> position;
    std::vector<Vec3Key> rotation;  // Euler degrees
    std::vector<Vec3Key> scale;
    static void Reflect(RecordBuilder<TransformCurve>& r);
};

class AnimationClip : public Asset {
  public:
    float length = 0;  // seconds; 0 or less: the time of the last key
    bool loop = false;
    std::vector<TransformCurve> curves;

    // The clip's length in seconds (never negative).
    float duration() const;
    // Keys in any order; the value at `time`; zero without keys.
    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time);

    static void Reflect(RecordBuilder<AnimationClip>& r);
};

}  // namespace engine
