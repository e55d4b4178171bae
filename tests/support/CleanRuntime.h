// The one base fixture of the test suite: every test starts, and ends, in a
// clean process.
//
//   class MyTest : public RuntimeTest {};          // or a fixture of its own
//   TEST_F(MyTest, Something) { ... }
//
// SetUp and TearDown call eng::Runtime::Get().Reset(), which destroys every
// scene and object and then runs every reset that process state registered
// next to itself (see engine/core/Runtime.h). After it:
//   - the preference store is a fresh, empty in-memory store (first use
//     opens it; Prefs::OpenFile switches to a file as usual);
//   - the asset root is the default one: VELOQ_ASSET_DIR from the
//     environment, else the source tree's assets/ (the shipped data);
//   - data assets (bike catalog, wheels, traffic properties, vehicle and ad
//     settings, bike tunings) load again on first use; they also reload by
//     themselves when a test points Resources::SetAssetRoot elsewhere;
//   - input, screen size, audio backend and listener, quality and render
//     settings, screen effects, physics defaults, audio clips, sprites, ad
//     services, run-once timers, remembered Instance() objects and the
//     mobile control record are as at start-up; the clocks are at zero,
//     scenes, templates and layer names are gone, and of the runtime
//     modules only the input module (when linked) is registered again.
//
// A derived fixture overrides SetUp/TearDown only for what is really its
// own (a scripted driver, a backend, a temporary folder). Its SetUp calls
// RuntimeTest::SetUp() first; its TearDown calls RuntimeTest::TearDown()
// after the checks that need the world, and before removing a folder the
// process may still hold open (a preference file). A test never
// calls a per-class reset: a state that Reset() misses is a fault to fix
// where the state lives, by registering its reset there.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Runtime::Get().Reset(); }
    void TearDown() override { eng::Runtime::Get().Reset(); }
};
