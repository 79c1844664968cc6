/*
 * Takes a skin name from saved preferences to a resource path in separate steps: one reads the
 * name, one judges it, one joins it to the folder. Joining checks nothing, so the name has to be
 * tested first, as SkinLoading::Load does. No state is kept between calls.
 */
#include "game/skinning/skin_names.h"

#include "game/makeover/player_pref_keys.h"
#include "platform/core/guard.h"
#include "platform/data/resource_path.h"
#include "platform/services/pref_store.h"

std::string SkinNames::Problem(std::string_view name) {
    if (name.empty()) return {};  // the folder itself: found empty by the loader, never outside it
    if (name.find('/') != std::string_view::npos) return "it contains a slash";
    if (name.find('\\') != std::string_view::npos) return "it contains a backslash";
    // Matches anywhere in the name, so "a..b" is refused as well as "..".
    if (name.find("..") != std::string_view::npos) return "it contains \"..\"";
    return engine::ResourcePath::Problem(name);
}

bool SkinNames::IsPlain(std::string_view name, const engine::Component& who) {
    std::string problem = Problem(name);
    if (problem.empty()) return true;
    return engine::Fail(who,
                        "refused the skin name " + engine::ResourcePath::Quote(name) + ": " + problem +
                            "; nothing was loaded",
                        false);
}

// The folder comes without a trailing slash: "Skins" and "Cat" give "Skins/Cat", while "Skins/"
// would give "Skins//Cat".
std::string SkinNames::PathOf(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '/';
    path += name;
    return path;
}

std::string SkinNames::SavedOrDefault(const std::string& objectID, const std::string& defaultSkin,
                                      const engine::Component& who) {
    engine::PrefStore* prefs = engine::PrefStore::Current();
    if (!prefs) return engine::Fail(who, "no preference store; loading the default skin", defaultSkin);
    return prefs->GetString(PlayerPrefKeys::SkinKey(objectID), defaultSkin);
}
