// LayerMask: layers are 0..31, one bit each in a mask. Names for layers: the built-in ones
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5) and any the game
// names with SetLayerName. Main thread only.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
  public:
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;
    static constexpr int kIgnoreRaycastLayer = 2;

    // The layer's bit; 0 for a layer outside 0..31.
    static int Bit(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }
    static bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
    // The mask of the named layers; an unknown name is reported and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer.
    static std::string LayerToName(int layer);
    // Refused (reported) for a layer outside 0..31.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
