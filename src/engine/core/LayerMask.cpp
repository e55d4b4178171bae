/*
 * Keeps one process-wide table of 32 names indexed by layer number, and answers the name, number
 * and mask lookups from it. An empty entry means an unnamed layer. The table gets the built-in
 * names on first use, and ResetNames puts it back to that state.
 */
#include "engine/core/LayerMask.h"

#include <array>

#include "engine/platform/Log.h"

namespace eng {

namespace {

bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }

std::array<std::string, 32> BuiltInNames() {
    std::array<std::string, 32> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 at start-up.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < 32; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // The unsigned 1 keeps the shift well defined for layer 31. "Default" and "UI" give 1 | 32
        // = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31 || IsBuiltIn(layer)) {
        Debug::LogError("Layer " + std::to_string(layer) + " cannot be named; user layers are 3 and 6 to 31");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

}  // namespace eng
