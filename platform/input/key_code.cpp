/*
 * Ties each KeyCode to its name purely by position in one static list, which KeyName walks to turn
 * a value into text.
 */
#include "platform/input/key_code.h"

namespace engine {

// The argument only selects the overload by its enum type; its value is not read.
std::initializer_list<const char*> EnumNames(KeyCode) {
    static const std::initializer_list<const char*> names{
        "None",      "Space",      "Return",  "Escape",    "Backspace", "Tab",    "LeftShift", "LeftControl",
        "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Alpha0",    "Alpha1", "Alpha2",    "Alpha3",
        "Alpha4",    "Alpha5",     "Alpha6",  "Alpha7",    "Alpha8",    "Alpha9", "A",         "B",
        "C",         "D",          "E",       "F",         "G",         "H",      "I",         "J",
        "K",         "L",          "M",       "N",         "O",         "P",      "Q",         "R",
        "S",         "T",          "U",       "V",         "W",         "X",      "Y",         "Z",
        "F1",        "F2",         "F3",      "F4",        "F5",        "F6",     "F7",        "F8",
        "F9",        "F10",        "F11",     "F12"};  // static: the list must outlive the call
    return names;
}

// Space has value 1, so the second name comes back. Count or a value outside the enum matches no
// position and gives "Unknown".
const char* KeyName(KeyCode key) {
    int i = 0;
    for (const char* n : EnumNames(KeyCode{})) {
        if (i == static_cast<int>(key)) return n;
        ++i;
    }
    return "Unknown";
}

// Adding or removing a key stops the build here until this number, and with it the list above, is
// brought into line.
static_assert(static_cast<int>(KeyCode::Count) == 60, "EnumNames(KeyCode) lists every key");

}  // namespace engine
