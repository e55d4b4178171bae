#include "content/vehicles/BikeTuning.h"

#include <map>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace {

// Tunings by template name, for the asset root they were loaded from.
// Entries of an earlier root stay alive until the runtime resets: riders
// built before the switch keep references to them.
struct TuningCache {
    uint64_t revision = 0;
    std::map<std::string, std::unique_ptr<BikeTuning>, std::less<>> byName;
    std::vector<std::unique_ptr<BikeTuning>> retired;
};

TuningCache& Cache() {
    static TuningCache cache;
    return cache;
}

const eng::ResetRegistration kReset{"bike tunings", [] { Cache() = TuningCache{}; }};

// Numeric arrays are read straight from the JSON (the reader has no list of
// numbers); a wrong shape fails the asset like any mistyped field.
bool ReadNumbers(eng::AssetReader& r, std::string_view field, std::vector<float>& out, size_t exactCount) {
    if (!r.Has(field)) return true;
    r.Skip(field);
    const nlohmann::json& v = r.Json().at(std::string(field));
    if (!v.is_array() || (exactCount && v.size() != exactCount)) {
        r.Fail(field, exactCount ? "must be an array of " + std::to_string(exactCount) + " numbers"
                                 : std::string("must be an array of numbers"));
        return false;
    }
    std::vector<float> values;
    for (const auto& e : v) {
        if (!e.is_number()) {
            r.Fail(field, "must hold numbers only");
            return false;
        }
        values.push_back(e.get<float>());
    }
    out = std::move(values);
    return true;
}

void ReadSetting(eng::AssetReader& r, BikeSetting& s) {
    r.Float("maxWheelie", s.maxWheelie);
    r.Float("speedWheelie", s.speedWheelie);
    r.Float("slipBrake", s.slipBrake);
    r.Float("springs", s.springs);
    r.Float("dampers", s.dampers);
    r.Float("bikePower", s.bikePower);
    r.Float("shiftPower", s.shiftPower);
    r.Float("brakePower", s.brakePower);
    r.Float("maxSteerAngle", s.maxSteerAngle);
    r.Float("maxTurn", s.maxTurn);
    r.Float("shiftDownRPM", s.shiftDownRPM);
    r.Float("shiftUpRPM", s.shiftUpRPM);
    r.Float("idleRPM", s.idleRPM);
    r.Float("stiffness", s.stiffness);
    r.Bool("automaticGear", s.automaticGear);
    r.Float("LimitBackwardSpeed", s.LimitBackwardSpeed);
    r.Float("LimitForwardSpeed", s.LimitForwardSpeed);
    std::vector<float> centre;
    if (ReadNumbers(r, "shiftCentre", centre, 3) && centre.size() == 3) {
        s.shiftCentre = eng::Vector3(centre[0], centre[1], centre[2]);
    }
    std::vector<float> gears = s.gears;
    if (ReadNumbers(r, "gears", gears, 0)) {
        // Reverse plus at least one forward gear.
        if (gears.size() < 2) {
            r.Fail("gears", "needs reverse and at least one forward gear");
        } else {
            s.gears = std::move(gears);
        }
    }
}

}  // namespace

std::string BikeTuning::ResourceNameFor(std::string_view templateName) {
    return "vehicles/" + std::string(templateName);
}

BikeTuning BikeTuning::Stock() {
    BikeTuning t;
    t.displayName = "Stock";
    t.grounds.push_back(Ground{"street", false, "BikeSkid", "BikeRoll", eng::Color{0.75f, 0.75f, 0.75f, 0.6f}});
    return t;
}

const BikeTuning& BikeTuning::For(std::string_view templateName) {
    TuningCache& tunings = Cache();
    if (tunings.revision != eng::Resources::rootRevision()) {
        for (auto& entry : tunings.byName) tunings.retired.push_back(std::move(entry.second));
        tunings.byName.clear();
        tunings.revision = eng::Resources::rootRevision();
    }
    auto& cache = tunings.byName;
    auto it = cache.find(templateName);
    if (it != cache.end()) return *it->second;
    std::unique_ptr<BikeTuning> tuning = eng::Resources::Load<BikeTuning>(ResourceNameFor(templateName));
    if (!tuning) {
        eng::Debug::LogWarning("No usable tuning for bike " + std::string(templateName) + "; using the stock tuning");
        tuning = std::make_unique<BikeTuning>(Stock());
    }
    return *cache.emplace(std::string(templateName), std::move(tuning)).first->second;
}

std::unique_ptr<BikeTuning> BikeTuning::FromJson(eng::AssetReader& r) {
    auto t = std::make_unique<BikeTuning>(Stock());
    r.String("displayName", t->displayName);
    r.Float("mass", t->mass);
    if (!(t->mass > 0.0f)) r.Fail("mass", "must be positive");
    r.ColorValue("bodyColor", t->bodyColor);
    r.ColorValue("accentColor", t->accentColor);
    r.ColorValue("riderColor", t->riderColor);
    r.ColorValue("helmetColor", t->helmetColor);
    r.Float("wheelRadius", t->wheel.Radius);
    r.Float("wheelWeight", t->wheel.Weight);
    r.Float("suspensionDistance", t->wheel.Distance);
    if (!(t->wheel.Radius > 0.0f)) r.Fail("wheelRadius", "must be positive");
    ReadSetting(r, t->setting);
    if (r.Has("hitGround")) {
        t->grounds.clear();
        r.Records("hitGround", [&](eng::AssetReader& item) {
            Ground g;
            item.String("tag", g.tag);
            item.Bool("grounded", g.grounded);
            item.String("brakeSound", g.brakeSound);
            item.String("groundSound", g.groundSound);
            item.ColorValue("brakeColor", g.brakeColor);
            t->grounds.push_back(std::move(g));
        });
    }
    return t;
}
