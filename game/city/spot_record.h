// SpotRecord: what the preference store keeps for one occupied spot of the street, under
// "SPOT_<i>HOUSE", as the text "id,name,vault,upgrade". The reader treats the text as outside
// input; the writer is the one way the city spells a record.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct SpotRecord {
    // A stored upgrade index above this is damage, not progress (no house sells that many).
    static constexpr int kMaxUpgradeIndex = 100000;

    int houseId = 0;
    std::string houseName;
    float vault = 0;
    int upgradeIndex = -1;

    // None unless the text has the four fields, a house template name, a finite vault and an
    // upgrade index from -1 to kMaxUpgradeIndex.
    static std::optional<SpotRecord> Parse(std::string_view text);
    // Replaces `out` with the record's text; the vault tick rewrites records every second, so a
    // caller keeps one buffer for all of them.
    static void Write(std::string& out, int houseId, std::string_view houseName, float vault,
                      int upgradeIndex);
};

// "House_" + digits, optionally followed by "_Low".
bool IsHouseTemplateName(std::string_view name);
