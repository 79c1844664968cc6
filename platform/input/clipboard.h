// Clipboard: the system clipboard's text. Headless runs keep the text in memory; the desktop
// runtime plugs in the system clipboard with SetBackend. Main thread only.
#pragma once
#include <functional>
#include <string>

namespace engine {

class Clipboard {
  public:
    static std::string GetText();
    static void SetText(const std::string& text);

    // get/set replace the in-memory store; empty functions restore it.
    static void SetBackend(std::function<std::string()> get, std::function<void(const std::string&)> set);
    static void ResetBackend();

  private:
    static inline std::string memory;
    static inline std::function<std::string()> getter;
    static inline std::function<void(const std::string&)> setter;
};

}  // namespace engine
