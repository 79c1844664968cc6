// SkinNames: the rule every skin name obeys before it becomes part of a resource path. A skin is
// an asset directly inside its skinner's folder, so its name is at most one plain path element:
// no slash or backslash, no "..", nothing the resource loader would refuse. Skin names come from
// saved preferences and scene data, which are outside input; a name breaking the rule is refused
// with an error line so that nothing outside the folder is ever asked for. An empty name passes:
// it asks for the folder itself ("Skins/"), which can hold no asset, so the load simply finds
// nothing and the skinner reacts as to any missing skin.
#pragma once
#include <string>
#include <string_view>

namespace engine {
class Component;
}

class SkinNames {
  public:
    SkinNames() = delete;

    // Why `name` is not a plain skin name; empty when it is.
    static std::string Problem(std::string_view name);
    // True for a plain name; otherwise writes the error line as `who`'s.
    static bool IsPlain(std::string_view name, const engine::Component& who);
    // folder + "/" + name.
    static std::string PathOf(std::string_view folder, std::string_view name);
    // The skin saved for an object ("<objectID>_SKIN"), or defaultSkin when none is saved or
    // there is no store (with an error line as `who`'s). Not yet checked as plain.
    static std::string SavedOrDefault(const std::string& objectID, const std::string& defaultSkin,
                                      const engine::Component& who);
};
