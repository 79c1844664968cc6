/*
 * Parses JSON bytes and turns a parser exception into an error text with a position.
 */
#include "platform/data/json_document.h"

namespace engine {

bool JsonDocument::Parse(const std::vector<uint8_t>& bytes, Json& out, std::string& error) {
    // nlohmann reports failures by exception; it stops here so none leaves the engine layer.
    try {
        out = Json::parse(bytes.begin(), bytes.end());
        return true;
    } catch (const Json::parse_error& e) {
        size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, bytes.size());
        size_t line = 1, column = 1;
        for (size_t i = 0; i < end; ++i) {
            if (bytes[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string why = e.what();
        // Drops the parser's own position prefix, since the text below gives the position already.
        if (auto at = why.find("column "); at != std::string::npos)
            if (auto colon = why.find(": ", at); colon != std::string::npos) why = why.substr(colon + 2);
        error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": " + why;
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
    }
    return false;
}

}  // namespace engine
