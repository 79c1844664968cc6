// Numbers as text the one way the game writes them: integers in decimal, floats in general
// form with at most 7 significant digits and '.' as separator; never through the C locale.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string ToText(int value);
std::string ToText(long long value);
std::string ToText(float value);
std::string ToText(double value);  // same 7-digit general form

std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// The float conversions above through the C library, for C++ libraries whose <charconv> converts
// integers only (the WebAssembly toolchain's): the same texts and values, but only under the "C"
// locale, which that library always has. ToText and ParseFloat use them there.
std::string FloatToTextWithC(float value);
std::optional<float> ParseFloatWithC(std::string_view text);

// Replaces "{0}", "{1}", ... in pattern with the given texts.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace engine
