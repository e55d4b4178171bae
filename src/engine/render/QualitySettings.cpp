/*
 * Holds one process-wide set of render switches and fills it from a table of four levels.
 * SetQualityLevel clamps the index, copies that table row over the current values and raises the
 * change event when the level differs. The individual setters then alter single values until the
 * next level is applied. ApplyMachineLevel picks the starting level from the renderer's name, once
 * per run, and a registered reset restores the defaults.
 */
#include "engine/render/QualitySettings.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

// One table row. A row with shadows off can still carry a distance, which takes effect if
// SetShadows later turns them on.
struct Level {
    int antiAliasing;
    bool shadows;
    float shadowDistance;
    int pixelLights;
};

// What each level turns on; phones run Low or Medium, desktops High.
constexpr Level kLevels[QualitySettings::kLevelCount] = {
    {0, false, 0.f, 0},
    {2, false, 40.f, 1},
    {4, true, 80.f, 2},
    {8, true, 150.f, 4},
};
constexpr int kDefaultLevel = 2;

constexpr int kSoftwareLevel = 0;

struct State {
    bool machineApplied = false;
    int level = kDefaultLevel;
    int antiAliasing = kLevels[kDefaultLevel].antiAliasing;
    bool shadows = kLevels[kDefaultLevel].shadows;
    float shadowDistance = kLevels[kDefaultLevel].shadowDistance;
    int pixelLights = kLevels[kDefaultLevel].pixelLights;
};

// Built on first use, so it is ready even for a call made while other static objects are being
// constructed.
State& Q() {
    static State state;
    return state;
}

// Overwrites switches that were set one by one, and raises no event.
void Apply(int level) {
    State& q = Q();
    q.level = level;
    q.antiAliasing = kLevels[level].antiAliasing;
    q.shadows = kLevels[level].shadows;
    q.shadowDistance = kLevels[level].shadowDistance;
    q.pixelLights = kLevels[level].pixelLights;
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() {
    // Same order as kLevels, since both are indexed by level.
    static const std::vector<std::string> list = {"Low", "Medium", "High", "Ultra"};
    return list;
}

int QualitySettings::GetQualityLevel() { return Q().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // Anti-aliasing is the expensive change (the backend rebuilds its
    // render targets); the GL backend reads the flag when it lands. Here
    // both paths set the same values.
    (void)applyExpensiveChanges;
    if (level < 0 || level >= kLevelCount) {
        int clamped = level < 0 ? 0 : kLevelCount - 1;
        Debug::LogWarning("Quality level " + std::to_string(level) + " does not exist; using " +
                          std::to_string(clamped));
        level = clamped;
    }
    // Compared before Apply overwrites the level. Choosing the current level again restores its
    // switches but raises nothing.
    bool changed = level != Q().level;
    Apply(level);
    if (changed) activeQualityLevelChanged.Raise(level);
}

void QualitySettings::IncreaseLevel() {
    // At the top level this does nothing, so individually changed switches survive.
    if (Q().level < kLevelCount - 1) SetQualityLevel(Q().level + 1);
}

void QualitySettings::DecreaseLevel() {
    if (Q().level > 0) SetQualityLevel(Q().level - 1);
}

int QualitySettings::antiAliasing() { return Q().antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
    // Rounds up: 3 becomes 4, 5 becomes 8, 16 drops to 8 and negatives become 0.
    int value = samples <= 0 ? 0 : samples <= 2 ? 2 : samples <= 4 ? 4 : 8;
    if (value != samples) {
        Debug::LogWarning("Anti-aliasing takes 0, 2, 4 or 8 samples; " + std::to_string(samples) +
                          " becomes " + std::to_string(value));
    }
    Q().antiAliasing = value;
}

bool QualitySettings::shadows() { return Q().shadows; }
void QualitySettings::SetShadows(bool on) { Q().shadows = on; }

float QualitySettings::shadowDistance() { return Q().shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) {
    // NaN, infinity and negative distances all become 0.
    Q().shadowDistance = std::isfinite(distance) && distance > 0.f ? distance : 0.f;
}

int QualitySettings::pixelLightCount() { return Q().pixelLights; }
void QualitySettings::SetPixelLightCount(int count) { Q().pixelLights = count > 0 ? count : 0; }

bool QualitySettings::IsSoftwareRenderer(std::string_view rendererName) {
    for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader"}) {
        // A case-sensitive substring match, so extra text around the name does not matter.
        if (rendererName.find(software) != std::string_view::npos) return true;
    }
    return false;
}

int QualitySettings::MachineLevel(std::string_view rendererName) {
    return IsSoftwareRenderer(rendererName) ? kSoftwareLevel : kDefaultLevel;
}

bool QualitySettings::ApplyMachineLevel(std::string_view rendererName) {
    if (Q().machineApplied) return false;
    // Marked before the level is set, so a listener that calls back in gets false.
    Q().machineApplied = true;
    const int level = MachineLevel(rendererName);
    Debug::Log("Quality: starting at " + names()[static_cast<size_t>(level)] +
               (IsSoftwareRenderer(rendererName) ? " on the software rasteriser " : " on ") + std::string(rendererName));
    // On a first run at the default level no event is raised, yet switches changed earlier still
    // go back to the level's values.
    SetQualityLevel(level);
    return true;
}

// Raises no event; code that caches these values has to read them again.
void QualitySettings::ResetState() { Q() = State{}; }

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"quality settings", [] { QualitySettings::ResetState(); }};
}  // namespace

}  // namespace eng
