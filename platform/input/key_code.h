// KeyCode: the keyboard keys the game and the desktop runtime name. The desktop back end maps
// its scan codes onto these; tests and the autoplay bot press them through InputFeed.
#pragma once
#include <array>

namespace engine {

enum class KeyCode {
    None,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftShift,
    LeftControl,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha0,  // the digit keys of the main keyboard, not the keypad
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // number of keys; not a key
};

// Names in value order, for scene data and log lines.
constexpr auto EnumNames(KeyCode) {
    return std::to_array<const char*>(
        {"None",      "Space",      "Return",  "Escape",    "Backspace", "Tab",    "LeftShift", "LeftControl",
         "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "Alpha0",    "Alpha1", "Alpha2",    "Alpha3",
         "Alpha4",    "Alpha5",     "Alpha6",  "Alpha7",    "Alpha8",    "Alpha9", "A",         "B",
         "C",         "D",          "E",       "F",         "G",         "H",      "I",         "J",
         "K",         "L",          "M",       "N",         "O",         "P",      "Q",         "R",
         "S",         "T",          "U",       "V",         "W",         "X",      "Y",         "Z",
         "F1",        "F2",         "F3",      "F4",        "F5",        "F6",     "F7",        "F8",
         "F9",        "F10",        "F11",     "F12"});
}
const char* KeyName(KeyCode key);

}  // namespace engine
