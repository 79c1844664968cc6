/*
 * Reads go to the plugged-in getter and writes to the plugged-in setter, each falling back on its
 * own to the in-process string while its function is empty.
 */
#include "platform/input/clipboard.h"

namespace engine {

std::string Clipboard::GetText() {
    return getter ? getter() : memory;
}

void Clipboard::SetText(const std::string& text) {
    if (setter)
        setter(text);
    else
        memory = text;
}

void Clipboard::SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    getter = std::move(get);
    setter = std::move(set);
}

void Clipboard::ResetBackend() {
    getter = nullptr;
    setter = nullptr;
    memory.clear();
}

}  // namespace engine
