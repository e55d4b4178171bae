// Shared set-up of the race scene tests: an empty world with the null
// backends (real physics, in-memory preferences), the shipped assets and ad
// settings, and retries of failed ad loads that wait on the frame clock
// rather than a worker thread, so runs repeat exactly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "content/race/HeadlessRace.h"
#include "content/race/RaceScenes.h"
#include "content/vehicles/BikeTuning.h"
#include "engine/ads/AdServices.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSettings.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "rewards/AdsSettings.h"
#include "rewards/AdsUtil.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"

namespace race_test {

// The object behind a reference; a vanished one fails the test with an
// exception instead of crashing it.
template <typename T>
T& Live(T* p, const char* what = "a required object") {
    if (!p) throw std::runtime_error(std::string("missing ") + what);
    return *p;
}
template <typename T>
T& Live(const eng::Ref<T>& r, const char* what = "a required object") {
    return Live(r.get(), what);
}

class RaceTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        HoldAdRetries();
    }

    // A clean process again, for a test that runs a second race.
    static void ResetWorld() {
        eng::Runtime::Get().Reset();
        HoldAdRetries();
    }

    static void HoldAdRetries() {
        AdsUtil::SetRetryScheduler([](float delay, std::function<void()> action) {
            (void)delay;
            (void)action;  // a failed load stays failed for the rest of the run
        });
    }
};

}  // namespace race_test
