#include "platform/data/json_document.h"

#include <optional>

namespace engine {

namespace {
// Where the first bracket nesting deeper than kMostJsonDepth stands, if one does (outside texts).
std::optional<size_t> TooDeepAt(const std::vector<uint8_t>& bytes) {
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (inText) {
            if (b == '\\')
                ++i;
            else if (b == '"')
                inText = false;
        } else if (b == '"') {
            inText = true;
        } else if (b == '[' || b == '{') {
            if (++depth > JsonDocument::kMostJsonDepth) return i;
        } else if (b == ']' || b == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// 1-based line and column of a byte offset.
std::string LineAndColumn(const std::vector<uint8_t>& bytes, size_t end) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

bool JsonDocument::Parse(const std::vector<uint8_t>& bytes, Json& out, std::string& error) {
    // Every walk of a loaded tree recurses (on the loader's thread too): a tree deeper than any
    // data needs is refused before one is built.
    if (const auto at = TooDeepAt(bytes)) {
        error = "JSON nested deeper than " + std::to_string(kMostJsonDepth) + " levels at " +
                LineAndColumn(bytes, *at);
        return false;
    }
    // nlohmann reports failures by exception; it stops here so none leaves the engine layer.
    try {
        out = Json::parse(bytes.begin(), bytes.end());
        return true;
    } catch (const Json::parse_error& e) {
        const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, bytes.size());
        std::string why = e.what();
        if (auto at = why.find("column "); at != std::string::npos)
            if (auto colon = why.find(": ", at); colon != std::string::npos) why = why.substr(colon + 2);
        error = "malformed JSON at " + LineAndColumn(bytes, end) + ": " + why;
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
    }
    return false;
}

}  // namespace engine
