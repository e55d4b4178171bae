// The wheel catalog of the garage. Authored in assets/Veloq_Wheels.json,
// loaded once on first use of Instance() and only read. The index into
// `wheels` is a wheel's identity ("OwnedWheel" keys, per-vehicle
// "SelectedWheel"): append new wheels at the end, never reorder.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"

namespace eng {
class AssetReader;
}

// One wheel of the catalog.
struct Wheels {
    // Template of the wheel model.
    eng::TemplateRef wheel;
    bool unlocked = false;
    // Price in diamonds; 0 makes the wheel free.
    int price = 0;
    // False for an entry the catalog refused (a negative price): it keeps its
    // place, so the indices after it stay the same, but is neither sold nor
    // given away nor fitted.
    bool available = true;
};

class Veloq_Wheels {
public:
    static constexpr std::string_view ResourceType = "Veloq_Wheels";
    static constexpr std::string_view ResourceName = "Veloq_Wheels";

    std::vector<Wheels> wheels;

    // The wheel at index, or nullptr outside the catalog.
    const Wheels* Wheel(int index) const;
    // The wheel at index when it can be sold and fitted: inside the catalog,
    // available, and its template registered. Otherwise nullptr, with the
    // reason logged (once per index and reason).
    const Wheels* UsableWheel(int index) const;
    int Count() const { return static_cast<int>(wheels.size()); }

    // The shared catalog, loaded on first call and again when the asset root
    // changes; nullptr when the resource is missing or broken (logged once; a
    // configuration fault, not retried).
    static const Veloq_Wheels* Instance();
    // Loads the asset again from the resource store (a designer edited the
    // file); Instance() returns the new one from then on.
    static const Veloq_Wheels* Reload();

    static std::unique_ptr<Veloq_Wheels> FromJson(eng::AssetReader& reader);
};
