// A bindable argument: the four kinds a scene-data binding can pass to an operation.
#pragma once
#include <string>
#include <variant>

namespace engine {

using Value = std::variant<int, float, bool, std::string>;

}  // namespace engine
