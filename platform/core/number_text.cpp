/*
 * Converts numbers to and from text, mainly through <charconv>, and fills placeholders in
 * patterns. Where the library has no floating-point <charconv>, float conversions go to the two
 * WithC functions instead. Parsing is all or nothing: the whole text must be one number, so "12a",
 * " 5" and an empty text give nullopt.
 */
#include "platform/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace engine {

std::string ToText(int value) {
    return ToText(static_cast<long long>(value));
}

std::string ToText(long long value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string ToText(float value) {
#ifdef __cpp_lib_to_chars
    char buf[64];
    // Seven significant digits: 0.1f gives "0.1", while 12345678 gives "1.234568e+07".
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    return std::string(buf, r.ptr);
#else
    return FloatToTextWithC(value);
#endif
}

std::string ToText(double value) {
    return ToText(static_cast<float>(value));
}

std::optional<int> ParseInt(std::string_view text) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars takes a minus sign but no plus, so one leading plus is skipped by hand.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e) return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view text) {
#ifdef __cpp_lib_to_chars
    float v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != e || b == e) return std::nullopt;
    return v;
#else
    return ParseFloatWithC(text);
#endif
}

std::string FloatToTextWithC(float value) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%.7g", double(value));
    return std::string(buf, n > 0 ? size_t(n) : 0);
}

std::optional<float> ParseFloatWithC(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // strtof also takes leading spaces, a second sign and hex digits, which the general form
    // does not; and it needs a terminated copy.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    const std::string copy(text);
    if (copy.find_first_of("xX") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    // strtof sets errno only on failure, so a stale value has to be cleared first. The test below
    // then rejects "1e50", which gives ERANGE and infinity.
    errno = 0;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || (errno == ERANGE && std::isinf(v))) return std::nullopt;
    return v;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                // A brace without a usable index is copied as plain text: with two arguments,
                // "{2}" and "{}" come out unchanged.
                auto idx = ParseInt(pattern.substr(i + 1, close - i - 1));
                if (idx && *idx >= 0 && static_cast<size_t>(*idx) < args.size()) {
                    out += *(args.begin() + *idx);
                    // The loop's ++i then steps past the closing brace. Inserted text is not
                    // scanned again, so an argument may itself contain "{0}".
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
