// Guards: the one form of "this call cannot go on". A guard writes one error line and hands back
// what the caller returns, so it is one statement:
//     if (!cityHousePrefab) return engine::Fail(*this, "no cityHousePrefab to add spots with");
//     if (!loader) return engine::Fail(kLog, "no loader for " + path, nullptr);
// The line starts with the owner's prefix: a component's type and object (ErrorPrefix) or a
// service's name (LogSource). It carries the guard's place in the source, which the log file and
// stderr show after the text; the text itself is exactly prefix and message.
#pragma once
#include <source_location>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace engine {

class Component;
std::string ErrorPrefix(const Component& c);

// "game/city/city_manager.cpp:148": the source file below the project's folder, and the line.
std::string SourcePlace(const std::source_location& where);

void Fail(const Component& owner, std::string_view what,
          std::source_location where = std::source_location::current());
void Fail(const LogSource& service, std::string_view what,
          std::source_location where = std::source_location::current());

template <class R>
R Fail(const Component& owner, std::string_view what, R result,
       std::source_location where = std::source_location::current()) {
    Fail(owner, what, where);
    return result;
}
template <class R>
R Fail(const LogSource& service, std::string_view what, R result,
       std::source_location where = std::source_location::current()) {
    Fail(service, what, where);
    return result;
}

}  // namespace engine
