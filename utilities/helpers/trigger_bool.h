// TriggerBool: a scene-set flag that clears itself when read, for one-shot requests.
#pragma once
#include "platform/core/field_codec.h"

namespace ZUtilities {

struct TriggerBool {
    bool trigger = false;

    // True once after being set, then false until set again.
    bool Trigger() {
        if (!trigger) return false;
        trigger = false;
        return true;
    }
    void SetTrigger(bool value) { trigger = value; }

    static void Reflect(engine::RecordBuilder<TriggerBool>& r) { r.Field("trigger", &TriggerBool::trigger); }
};

}  // namespace ZUtilities
