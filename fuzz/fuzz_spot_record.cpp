// The city's spot record reader ("id,House_k,vault,upgrade"). Saved data may be anything; what
// the reader accepts must hold what the city relies on, and must come back unchanged once
// written again the way the city writes it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "game/city/spot_record.h"

namespace {

std::string Written(const SpotRecord& r) {
    std::string text;
    SpotRecord::Write(text, r.houseId, r.houseName, r.vault, r.upgradeIndex);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto record = SpotRecord::Parse(text);
    if (!record) return 0;
    if (record->houseId < 0 || !std::isfinite(record->vault) || record->upgradeIndex < -1 ||
        record->upgradeIndex > SpotRecord::kMaxUpgradeIndex || !IsHouseTemplateName(record->houseName) ||
        record->houseName.find(',') != std::string::npos)
        std::abort();
    // The first rewrite may round the vault to 7 digits; from then on the text is stable.
    const std::string once = Written(*record);
    auto again = SpotRecord::Parse(once);
    if (!again || again->houseId != record->houseId || again->houseName != record->houseName ||
        again->upgradeIndex != record->upgradeIndex)
        std::abort();
    if (Written(*again) != once) std::abort();
    return 0;
}
