/*
 * Writes the given text to the log as a prefixed error and returns to its caller.
 */
#include "platform/core/programmer_error.h"

#include <string>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {

void ProgrammerError(std::string_view what, std::source_location where) {
    std::string line = "Programmer error: ";
    line += what;
    // The place travels apart from the text, so LogCapture::Count matches without it.
    Log::Write(LogLevel::Error, line, SourcePlace(where));
}

}  // namespace engine
