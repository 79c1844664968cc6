// Programmer errors: engine calls that no scene data, saved state or player input can cause,
// only code that uses the engine the wrong way (an immediate destroy from inside the object's
// own hooks, a timer on a component that has no object). Like every other failure they write
// one error line and the call returns without effect; nothing throws and nothing aborts, so a
// bot run or a test that trips one keeps going and shows the line. The line names the call that
// was meant. Outside input (a damaged file, a bad argument from data) never comes through here.
#pragma once
#include <string_view>

namespace engine {

// Writes "Programmer error: <what>" as an error line. `what` says what went wrong and what to
// call instead.
void ProgrammerError(std::string_view what);

}  // namespace engine

// True when cond holds. Otherwise writes the programmer-error line (`what` is evaluated only
// then) and is false, for a guard clause:
//   if (!TINTTOWN_EXPECT(hasOwner(), "InvokeRepeating ...; call AddComponent first")) return;
#define TINTTOWN_EXPECT(cond, what) \
    (static_cast<bool>(cond) ? true : (::engine::ProgrammerError(what), false))
