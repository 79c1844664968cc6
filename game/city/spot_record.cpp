/*
 * Turns a spot's state into one comma-separated text and back. Parse refuses the whole text when
 * any field is out of place and repairs nothing, while Write checks nothing, so its callers must
 * pass valid values.
 */
#include "game/city/spot_record.h"

#include <cmath>

#include "platform/core/number_text.h"

bool IsHouseTemplateName(std::string_view name) {
    constexpr std::string_view kPrefix = "House_";
    constexpr std::string_view kLow = "_Low";
    if (name.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = name.substr(kPrefix.size());
    // The strict > leaves a bare "_Low" uncut, and its underscore then fails the digit test.
    if (rest.size() > kLow.size() && rest.substr(rest.size() - kLow.size()) == kLow)
        rest = rest.substr(0, rest.size() - kLow.size());
    // At most nine digits, so the number fits a 32-bit int.
    if (rest.empty() || rest.size() > 9) return false;
    for (char c : rest)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<SpotRecord> SpotRecord::Parse(std::string_view text) {
    std::string_view fields[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', at);
        if (i < 3 && comma == std::string_view::npos) return std::nullopt;
        if (i == 3 && comma != std::string_view::npos) return std::nullopt;
        fields[i] = text.substr(at, i < 3 ? comma - at : std::string_view::npos);
        // After the last field npos + 1 wraps to 0, but the loop ends before `at` is read again.
        at = comma + 1;
    }
    auto id = engine::ParseInt(fields[0]);
    auto vault = engine::ParseFloat(fields[2]);
    auto upgrade = engine::ParseInt(fields[3]);
    if (!id || *id < 0 || !IsHouseTemplateName(fields[1]) || !vault || !std::isfinite(*vault) || !upgrade ||
        *upgrade < -1 || *upgrade > kMaxUpgradeIndex)
        return std::nullopt;
    return SpotRecord{*id, std::string(fields[1]), *vault, *upgrade};
}

void SpotRecord::Write(std::string& out, int houseId, std::string_view houseName, float vault,
                       int upgradeIndex) {
    out.clear();
    out += engine::ToText(houseId);
    out += ',';
    out += houseName;
    out += ',';
    out += engine::ToText(vault);
    out += ',';
    out += engine::ToText(upgradeIndex);
}
