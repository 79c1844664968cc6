/*
 * Keeps one table of 32 names, indexed by layer number, that the lookups read and SetLayerName
 * changes. An empty entry marks a layer without a name. GetMask resolves its names through
 * NameToLayer and joins their bits.
 */
#include "platform/physics/layer_mask.h"

#include <array>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace engine {

namespace {

constexpr LogSource kLog{"LayerMask"};  // the start of this service's lines
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, at the start layer 3.
    if (name.empty()) return -1;
    const auto& n = Names();
    // Searches upwards, so the lowest layer wins when two share a name.
    for (int i = 0; i < 32; ++i)
        if (n[size_t(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[size_t(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32)
        return Fail(kLog, "no layer " + std::to_string(layer) + " (layers are 0 to 31)");
    Names()[size_t(layer)] = std::move(name);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error(kLog("no layer named \"" + std::string(n) + "\""));
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33; a repeated name changes nothing.
        mask |= Bit(layer);
    }
    return mask;
}

}  // namespace engine
