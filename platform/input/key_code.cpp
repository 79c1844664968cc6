/*
 * Finds a key's name by walking the EnumNames table in step with the enum's values.
 */
#include "platform/input/key_code.h"

#include <cstddef>

namespace engine {

const char* KeyName(KeyCode key) {
    int i = 0;
    for (const char* n : EnumNames(KeyCode{})) {
        if (i == static_cast<int>(key)) return n;
        ++i;
    }
    return "Unknown";
}

// Compares counts only, so a new key's name must also go in at the matching place.
static_assert(EnumNames(KeyCode{}).size() == static_cast<std::size_t>(KeyCode::Count),
              "EnumNames(KeyCode) lists every key");

}  // namespace engine
