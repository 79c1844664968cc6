// ZHelper: small static helpers of the kit: random picks without repetition, integer lists as
// text and back, the clipboard, tablet detection, English ordinal suffixes, list shuffling and
// whether the pointer is over the UI. Random picks use the shared engine generator. Bad input is
// reported and gives an empty or neutral result.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/random.h"

namespace ZUtilities {

class ZHelper {
  public:
    // outputCount distinct numbers from minNumber to maxNumber - 1 in random order (all of them
    // when outputCount is 0; none when it is negative). Asking for more than there are is
    // reported and gives them all.
    static std::vector<int> RandomizeWithoutRepeat(int minNumber, int maxNumber, int outputCount);
    // "4,8,15" -> [4, 8, 15]. The separator is its first character; an invalid last piece is
    // ignored ("1,2," -> [1, 2]), an invalid piece before a separator is reported and gives [].
    // "Conver" (sic): the name the game's callers use, kept on purpose.
    static std::vector<int> ConverStringToIntList(std::string_view s, std::string_view separator);
    static std::string ConvertIntListToString(const std::vector<int>& intList, std::string_view separator);
    static void CopyToClipboard(const std::string& s);
    // A screen diagonal above 6.5 inches.
    static bool IsTablet();
    // 1 -> "1st", 12 -> "12th", 23 -> "23rd", 111 -> "111th"; negative numbers get no suffix.
    static std::string NumberToPosition(int number);
    // The mouse pointer, or a touch that began this frame, is over a UI element.
    static bool IsPointerOverGameObject();

    template <class T>
    static void ShuffleList(std::vector<T>& ts) {
        const int count = static_cast<int>(ts.size());
        for (int i = 0; i < count - 1; ++i) {
            const int a = engine::Random::Range(i, count);
            std::swap(ts[i], ts[a]);
        }
    }
};

}  // namespace ZUtilities
