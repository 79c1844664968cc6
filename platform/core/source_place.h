// engine::SourceLocation: std::source_location where the standard library has it, and the same
// four facts from the compiler's own builtins where it does not (the browser build's library),
// so a guard names its place in every build.
#pragma once
#if __has_include(<source_location>)
#include <source_location>
#endif

namespace engine {

#if __has_include(<source_location>) && defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
  public:
    // The builtins in the default arguments take the place of the call that uses them.
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE(),
                                            unsigned column = __builtin_COLUMN()) {
        SourceLocation s;
        s.fileName = file;
        s.functionName = function;
        s.lineNumber = line;
        s.columnNumber = column;
        return s;
    }
    constexpr const char* file_name() const { return fileName; }
    constexpr const char* function_name() const { return functionName; }
    constexpr unsigned line() const { return lineNumber; }
    constexpr unsigned column() const { return columnNumber; }

  private:
    const char* fileName = "";
    const char* functionName = "";
    unsigned lineNumber = 0, columnNumber = 0;
};
#endif

}  // namespace engine
