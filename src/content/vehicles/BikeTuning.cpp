/*
 * Turns the JSON tuning of a bike into a shared BikeTuning that lives until the runtime resets.
 * For answers from a cache keyed by template name; on a miss it loads the resource, and when that
 * yields nothing it stores a stock copy instead. FromJson starts from the stock tuning and lets
 * the readers above it overwrite single figures, so a field left out of the file keeps its stock
 * value. When the asset root changes, the cached tunings are set aside rather than destroyed,
 * because callers hold plain references to them.
 */
#include "content/vehicles/BikeTuning.h"

#include <algorithm>
#include <cmath>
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

// Replacing the cache destroys the current and the retired tunings alike, so no reference obtained
// from For may be used after a runtime reset.
const eng::ResetRegistration kReset{"bike tunings", [] { Cache() = TuningCache{}; }};

// Numeric arrays are read straight from the JSON (the reader has no list of
// numbers); a wrong shape fails the asset like any mistyped field.
bool ReadNumbers(eng::AssetReader& r, std::string_view field, std::vector<float>& out, size_t exactCount) {
    // A missing field counts as success and leaves out as it was; callers must seed out or check
    // its size afterwards.
    if (!r.Has(field)) return true;
    r.Skip(field);
    const nlohmann::json& v = r.Json().at(std::string(field));
    // An exactCount of 0 accepts an array of any length, even an empty one.
    if (!v.is_array() || (exactCount && v.size() != exactCount)) {
        r.Fail(field, exactCount ? "must be an array of " + std::to_string(exactCount) + " numbers"
                                 : std::string("must be an array of numbers"));
        return false;
    }
    // Collected aside, so a bad element halfway through leaves out untouched.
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

// The sane range of every tuned figure. The stock bikes sit well inside;
// the limits keep a slip of the keyboard (a mass of 1e-30, a spring of 1e30)
// from launching the bike or filling the physics with NaN. A figure outside
// its range is logged with the file and field and keeps its stock value.
struct Range {
    const char* field;
    float lo;
    float hi;
};
constexpr Range kMass{"mass", 20.0f, 5000.0f};
constexpr Range kWheelRadius{"wheelRadius", 0.1f, 1.5f};
constexpr Range kWheelWeight{"wheelWeight", 1.0f, 10000.0f};
constexpr Range kSuspension{"suspensionDistance", 0.01f, 1.0f};
constexpr Range kShiftCentre{"shiftCentre", -3.0f, 3.0f};       // metres, per axis
constexpr Range kGear{"gears", 0.1f, 50.0f};                    // |ratio|

void ReadRanged(eng::AssetReader& r, const Range& range, float& out) {
    r.FloatInRange(range.field, out, range.lo, range.hi);
}

void ReadSetting(eng::AssetReader& r, BikeSetting& s) {
    // Pairs each JSON field and its limits with the member it fills; a new figure of this kind
    // needs only another row.
    const struct {
        Range range;
        float* value;
    } figures[] = {
        {{"maxWheelie", 0.0f, 90.0f}, &s.maxWheelie},
        {{"speedWheelie", 0.0f, 1000.0f}, &s.speedWheelie},
        {{"slipBrake", 0.0f, 100.0f}, &s.slipBrake},
        {{"springs", 0.0f, 1.0e6f}, &s.springs},
        {{"dampers", 0.0f, 1.0e5f}, &s.dampers},
        {{"bikePower", 0.0f, 5000.0f}, &s.bikePower},
        {{"shiftPower", 0.0f, 5000.0f}, &s.shiftPower},
        {{"brakePower", 0.0f, 1.0e5f}, &s.brakePower},
        {{"maxSteerAngle", 0.0f, 80.0f}, &s.maxSteerAngle},
        {{"maxTurn", 0.0f, 20.0f}, &s.maxTurn},
        {{"shiftDownRPM", 0.0f, 20000.0f}, &s.shiftDownRPM},
        {{"shiftUpRPM", 0.0f, 20000.0f}, &s.shiftUpRPM},
        {{"idleRPM", 0.0f, 20000.0f}, &s.idleRPM},
        {{"stiffness", 0.0f, 100.0f}, &s.stiffness},
        {{"LimitBackwardSpeed", 0.0f, 1000.0f}, &s.LimitBackwardSpeed},
        {{"LimitForwardSpeed", 0.0f, 1000.0f}, &s.LimitForwardSpeed},
    };
    for (const auto& f : figures) ReadRanged(r, f.range, *f.value);
    r.Bool("automaticGear", s.automaticGear);

    // Starts empty, so a size of 3 below tells a field that was read from one that was absent.
    std::vector<float> centre;
    if (ReadNumbers(r, "shiftCentre", centre, 3) && centre.size() == 3) {
        // The centre is taken whole or not at all: for [0, -0.8, 3.5] the last coordinate exceeds
        // 3, so the other two are dropped as well.
        const bool inRange = std::all_of(centre.begin(), centre.end(), [](float c) {
            return c >= kShiftCentre.lo && c <= kShiftCentre.hi;
        });
        if (inRange) {
            s.shiftCentre = eng::Vector3(centre[0], centre[1], centre[2]);
        } else {
            eng::Debug::LogError("Resource file " + r.File() +
                                 ": field 'shiftCentre' has a coordinate outside -3 to 3 m; "
                                 "using the stock centre of mass");
        }
    }
    // Seeded with the current gears, so when the field is absent the same list passes through the
    // checks and is written back unchanged.
    std::vector<float> gears = s.gears;
    if (ReadNumbers(r, "gears", gears, 0)) {
        // Compares magnitudes, so a reverse ratio may be negative: -9 passes, while 0 fails
        // because it is below 0.1.
        const bool inRange = std::all_of(gears.begin(), gears.end(), [](float g) {
            return std::fabs(g) >= kGear.lo && std::fabs(g) <= kGear.hi;
        });
        // Reverse plus at least one forward gear.
        if (gears.size() < 2) {
            // Too short a list is reported through Fail, like a mistyped field, whereas a ratio
            // out of range is only logged and the rest of the file still counts. The size is
            // tested first because all_of is true for an empty list.
            r.Fail("gears", "needs reverse and at least one forward gear");
        } else if (!inRange) {
            eng::Debug::LogError("Resource file " + r.File() +
                                 ": field 'gears' has a ratio outside 0.1 to 50 (either sign); using the stock gears");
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
        // Moving the pointer leaves the tuning at its address, so references given out under the
        // old root stay valid.
        for (auto& entry : tunings.byName) tunings.retired.push_back(std::move(entry.second));
        tunings.byName.clear();
        tunings.revision = eng::Resources::rootRevision();
    }
    auto& cache = tunings.byName;
    auto it = cache.find(templateName);
    if (it != cache.end()) return *it->second;
    std::unique_ptr<BikeTuning> tuning = eng::Resources::Load<BikeTuning>(ResourceNameFor(templateName));
    if (!tuning) {
        // The stock copy is cached under this name too, so the load and the warning are not
        // repeated until the root changes or the runtime resets.
        eng::Debug::LogWarning("No usable tuning for bike " + std::string(templateName) + "; using the stock tuning");
        tuning = std::make_unique<BikeTuning>(Stock());
    }
    // The reference is to the tuning behind the pointer, not to the map entry, so later insertions
    // and the move to retired do not disturb it.
    return *cache.emplace(std::string(templateName), std::move(tuning)).first->second;
}

std::unique_ptr<BikeTuning> BikeTuning::FromJson(eng::AssetReader& r) {
    auto t = std::make_unique<BikeTuning>(Stock());
    r.String("displayName", t->displayName);
    ReadRanged(r, kMass, t->mass);
    r.ColorValue("bodyColor", t->bodyColor);
    r.ColorValue("accentColor", t->accentColor);
    r.ColorValue("riderColor", t->riderColor);
    r.ColorValue("helmetColor", t->helmetColor);
    ReadRanged(r, kWheelRadius, t->wheel.Radius);
    ReadRanged(r, kWheelWeight, t->wheel.Weight);
    ReadRanged(r, kSuspension, t->wheel.Distance);
    ReadSetting(r, t->setting);
    ReadRanged(r, {"maxEngine", 0.0f, 5000.0f}, t->upgrades.maxEngine);
    ReadRanged(r, {"maxBrake", 0.0f, 1.0e5f}, t->upgrades.maxBrake);
    ReadRanged(r, {"maxHandling", 0.0f, 10.0f}, t->upgrades.maxHandling);
    ReadRanged(r, {"maxSpeed", 0.0f, 1000.0f}, t->upgrades.maxSpeed);
    if (r.Has("hitGround")) {
        // The authored list replaces the stock street ground instead of adding to it.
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
