/*
 * Small helpers that keep no state between calls: drawing numbers, converting integer lists and
 * ordinals to text, and asking the platform about screen, clipboard and pointer. Each can be
 * called on its own, in any order. The list reader and writer are counterparts, but the reader
 * splits at the separator's first character only.
 */
#include "utilities/helpers/z_helper.h"

#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/input/clipboard.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/ui/event_system.h"

namespace ZUtilities {

namespace {
constexpr float kTabletDiagonalInches = 6.5f;
constexpr long long kMaxPool = 10'000'000;  // the pool is built in full; beyond this it would not fit
constexpr engine::LogSource kListLog{"ConverStringToIntList"};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::vector<int> ZHelper::RandomizeWithoutRepeat(int minNumber, int maxNumber, int outputCount) {
    // Widened first, because the difference of two ints can overflow, as from -2000000000 to
    // 2000000000. A range with maxNumber at or below minNumber passes and gives an empty pool.
    if (static_cast<long long>(maxNumber) - minNumber > kMaxPool)
        return engine::Fail(engine::LogSource{"RandomizeWithoutRepeat"},
                            engine::Format("the range {0} to {1} is too large to draw from",
                                           {engine::ToText(minNumber), engine::ToText(maxNumber)}),
                            std::vector<int>{});
    std::vector<int> pool;
    for (long long n = minNumber; n < maxNumber; ++n) pool.push_back(static_cast<int>(n));
    // A negative count passes through unchanged, and the drawing loop then runs zero times.
    int n = outputCount == 0 ? static_cast<int>(pool.size()) : outputCount;
    if (n > static_cast<int>(pool.size())) {
        engine::Log::Error(
            engine::Format("RandomizeWithoutRepeat: {0} numbers asked from {1} to {2}, only {3} there",
                           {engine::ToText(outputCount), engine::ToText(minNumber), engine::ToText(maxNumber),
                            engine::ToText(static_cast<int>(pool.size()))}));
        n = static_cast<int>(pool.size());
    }
    std::vector<int> result;
    for (int i = 0; i < n; ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        result.push_back(pool[index]);
        // Removing the drawn number is what prevents repeats: from {1, 2, 3}, index 1 yields 2 and
        // leaves {1, 3}. The erase shifts everything behind it, so many draws from a large pool
        // are slow.
        pool.erase(pool.begin() + index);
    }
    return result;
}

std::vector<int> ZHelper::ConverStringToIntList(std::string_view s, std::string_view separator) {
    std::vector<int> result;
    if (separator.empty()) return engine::Fail(kListLog, "the separator is empty", result);
    const char sep = separator.front();
    size_t at;
    while ((at = s.find(sep)) != std::string_view::npos) {
        // Pieces are trimmed before parsing, so "4, 8" reads as 4 and 8. One bad piece discards
        // the numbers already read: "4,x,8" gives an empty list.
        auto value = engine::ParseInt(Trim(s.substr(0, at)));
        if (!value)
            return engine::Fail(kListLog, "\"" + std::string(s.substr(0, at)) + "\" is not an integer",
                                std::vector<int>{});
        result.push_back(*value);
        s.remove_prefix(at + 1);
    }
    // What follows the last separator, or the whole text if there is none; unlike the pieces
    // above, it is dropped without a report when invalid.
    if (auto last = engine::ParseInt(Trim(s))) result.push_back(*last);
    return result;
}

std::string ZHelper::ConvertIntListToString(const std::vector<int>& intList, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < intList.size(); ++i) {
        // The whole separator is written between numbers, never after the last. Text made with ",
        // " still reads back, as the reader splits at the comma and trims the space.
        if (i > 0) out += separator;
        out += engine::ToText(intList[i]);
    }
    return out;
}

void ZHelper::CopyToClipboard(const std::string& s) {
    engine::Clipboard::SetText(s);
}

bool ZHelper::IsTablet() {
    const float dpi = engine::Screen::dpi();
    // Without a usable density the size in inches is unknown, and the answer is false.
    if (!(dpi > 0.f)) return false;
    const float w = static_cast<float>(engine::Screen::width()) / dpi;
    const float h = static_cast<float>(engine::Screen::height()) / dpi;
    // Pythagoras in inches: 1600 x 1200 pixels at 200 dpi is 8 x 6, a diagonal of 10, so a tablet.
    return std::sqrt(w * w + h * h) > kTabletDiagonalInches;
}

std::string ZHelper::NumberToPosition(int number) {
    if (number < 0) return engine::ToText(number);
    const int lastTwo = number % 100;
    const int d = number % 10;
    const char* suffix = "th";
    // Numbers ending in 11 to 13 keep "th" whatever their last digit: 112 stays "112th", while 122
    // goes on to become "122nd".
    if (lastTwo < 11 || lastTwo > 13) {
        if (d == 1)
            suffix = "st";
        else if (d == 2)
            suffix = "nd";
        else if (d == 3)
            suffix = "rd";
    }
    return engine::ToText(number) + suffix;
}

bool ZHelper::IsPointerOverGameObject() {
    if (engine::EventSystem::IsPointerOverGameObject()) return true;
    // Touches are asked about one by one through their finger id, since the call above names no
    // finger.
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase == engine::TouchPhase::Began &&
            engine::EventSystem::IsPointerOverGameObject(touch.fingerId))
            return true;
    }
    return false;
}

}  // namespace ZUtilities
