// The kit's integer list helper ("4,8,15" -> [4, 8, 15]). The first byte chooses the separator,
// the rest is the text. A list written back with a separator that cannot be part of a number
// reads back as the same list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "utilities/helpers/z_helper.h"

using ZUtilities::ZHelper;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        ZHelper::ConverStringToIntList("", "");
        return 0;
    }
    const std::string_view separator(reinterpret_cast<const char*>(data), 1);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto list = ZHelper::ConverStringToIntList(text, separator);
    if (std::string_view("0123456789+- \t").find(separator.front()) != std::string_view::npos) return 0;
    const auto written = ZHelper::ConvertIntListToString(list, separator);
    if (ZHelper::ConverStringToIntList(written, separator) != list) std::abort();
    return 0;
}
