// Programmer errors: engine calls that no scene data, saved state or player input can cause,
// only code that uses the engine the wrong way (an immediate destroy from inside the object's
// own hooks, a timer on a component that has no object). Like every other failure they write
// one error line and the call returns without effect; nothing throws and nothing aborts, so a
// bot run or a test that trips one keeps going and shows the line. The line names the call that
// was meant. Outside input (a damaged file, a bad argument from data) never comes through here.
// A guard like Fail (guard.h), one statement:
//   if (!scene) return ProgrammerError("InvokeRepeating ...; call AddComponent first");
#pragma once
#include <source_location>
#include <string_view>

namespace engine {

// Writes "Programmer error: <what>" as an error line with the guard's place in the source.
// `what` says what went wrong and what to call instead.
void ProgrammerError(std::string_view what, std::source_location where = std::source_location::current());

template <class R>
R ProgrammerError(std::string_view what, R result,
                  std::source_location where = std::source_location::current()) {
    ProgrammerError(what, where);
    return result;
}

}  // namespace engine
