// ModelSkins: placing a model skin, shared by ModelSkinner and ObjectSkinner. A model skin is a
// template (Prefab) created as a child of the holder; the engine names every created instance
// after its template plus the 7-character suffix "(Clone)", which is cut off again so that the
// instance carries the skin's name (what the same-skin test compares). The caller owns the
// instance it gets back and destroys it when the skin is replaced or cleared.
#pragma once
#include <memory>
#include <string>

#include "platform/core/asset.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

class ModelSkins {
  public:
    ModelSkins() = delete;

    // Length of the suffix the engine adds to the name of a created instance.
    static constexpr size_t kInstanceSuffixLength = 7;

    // Replaces `current` with an instance of `model` under holder. When model is not a template
    // the error line "Couldn't load the skin." is written and `current` stays: false.
    static bool Place(const std::shared_ptr<engine::Asset>& model, engine::Transform& holder,
                      engine::Ref<engine::GameObject>& current);
    // Destroys the instance in `current`, if any, and forgets it.
    static void Remove(engine::Ref<engine::GameObject>& current);
    // The name less its last 7 characters (empty when shorter).
    static std::string WithoutInstanceSuffix(const std::string& name);
};
