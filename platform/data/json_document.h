// JsonDocument: a parsed JSON resource, the worker-thread half of every JSON-based kind
// (templates, data assets). The main thread turns it into the real asset. Parsing reports a
// malformed file with its line and column and never throws.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/field_codec.h"

namespace engine {

class JsonDocument : public Asset {
  public:
    // Deeper than any of the game's files, shallow enough for every recursive walk of the tree.
    static constexpr int kMostJsonDepth = 256;

    Json json;

    // Parses bytes; on failure returns false with "malformed JSON at line L, column C: why", or
    // "JSON nested deeper than 256 levels at line L, column C".
    static bool Parse(const std::vector<uint8_t>& bytes, Json& out, std::string& error);
};

}  // namespace engine
