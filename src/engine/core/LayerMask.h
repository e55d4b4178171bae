// Layers by number (0..31) and name, and masks of layers.
//
// The built-in names are 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI"; the game names the others (3 and 6..31) at start-up
// with SetLayerName. The built-in names cannot be changed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
    }

    // -1 when no layer has this name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names are skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    // Names a user layer (3, 6..31). Returns false (and logs) otherwise.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names only (the runtime's Reset uses this).
    static void ResetNames();
};

}  // namespace eng
