#include "profile/PrefKeys.h"

#include "engine/platform/Format.h"

namespace PrefKeys {

std::string VehicleKey(std::string_view vehicleRootName, std::string_view suffix) {
    std::string key;
    key.reserve(vehicleRootName.size() + suffix.size());
    key.append(vehicleRootName).append(suffix);
    return key;
}

std::string ItemKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

std::string ColorText(const eng::Color& color) {
    // F3 of each component: stored in keys, so it must not depend on the locale.
    const auto f3 = [](float v) { return eng::Format::F(v, 3); };
    return "RGBA(" + f3(color.r) + ", " + f3(color.g) + ", " + f3(color.b) + ", " + f3(color.a) + ")";
}

std::string PaintBoughtKey(std::string_view vehicleRootName, const eng::Color& color) {
    return VehicleKey(vehicleRootName, BodyColor) + ColorText(color);
}

}  // namespace PrefKeys
