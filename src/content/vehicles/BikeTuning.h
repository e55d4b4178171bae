// The tuning of one bike template, authored in assets/vehicles/<template>.json
// (resource name "vehicles/<template>"): body mass and colours, the wheel
// physics, the handling and drivetrain figures of BikeSetting and the ground
// kinds with their sounds and effect colours. Loaded once per template and
// shared; a missing or broken file is logged and the stock tuning is used,
// so a bike can always be built. Every number has a sane range: a figure
// outside it is logged with the file and the field and keeps its stock
// value, while the rest of the file still applies.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "vehicle/bike/BikeTypes.h"

namespace eng {
class AssetReader;
}

class BikeTuning {
public:
    static constexpr std::string_view ResourceType = "BikeTuning";

    // A ground kind as authored: clips by name in the sound bank.
    struct Ground {
        std::string tag = "street";
        bool grounded = false;
        std::string brakeSound;
        std::string groundSound;
        eng::Color brakeColor = eng::Color::white();
    };

    std::string displayName;
    float mass = 300.0f;
    eng::Color bodyColor{0.8f, 0.1f, 0.1f, 1.0f};
    eng::Color accentColor{0.1f, 0.1f, 0.12f, 1.0f};
    eng::Color riderColor{0.15f, 0.2f, 0.45f, 1.0f};
    eng::Color helmetColor{0.95f, 0.95f, 0.95f, 1.0f};
    WheelSetting wheel;
    // Only the figures; the transform references are filled by the builder.
    BikeSetting setting;
    std::vector<Ground> grounds;

    // The upper values of the garage's upgrades (the value a level component
    // reaches at the top of its range). A value below the bike's own figure
    // is kept as authored and upgrades nothing (the component logs it).
    struct Upgrades {
        float maxEngine = 750.0f;    // drive torque, against bikePower
        float maxBrake = 4000.0f;    // brake torque, against brakePower
        float maxHandling = 0.4f;    // steer-helper strength, against 0.1
        float maxSpeed = 280.0f;     // forward limiter, against LimitForwardSpeed
    } upgrades;

    // The shared tuning of a template (loaded on first use, and again once
    // the asset root changes; the stock tuning, with a warning, when its
    // file is missing or broken).
    static const BikeTuning& For(std::string_view templateName);
    static std::string ResourceNameFor(std::string_view templateName);

    static std::unique_ptr<BikeTuning> FromJson(eng::AssetReader& reader);
    // The stock tuning: BikeSetting's defaults and one "street" ground.
    static BikeTuning Stock();
};
