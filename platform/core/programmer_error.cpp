/*
 * Puts a fixed prefix before the text and logs it through Log::Error.
 */
#include "platform/core/programmer_error.h"

#include <string>

#include "platform/core/log.h"

namespace engine {

void ProgrammerError(std::string_view what) {
    std::string line = "Programmer error: ";
    line += what;
    Log::Error(line);
}

}  // namespace engine
