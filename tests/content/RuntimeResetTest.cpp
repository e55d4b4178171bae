// One runtime reset restores every piece of process state a race or a test
// can leave behind, across the engine and the game folders alike.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "content/vehicles/BikeTuning.h"
#include "engine/ads/AdServices.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "rewards/TimerManager.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_Settings.h"

namespace {

class RuntimeResetTest : public RuntimeTest {};

// One row of the reset table. `clean` must hold in a fresh runtime and turn false once `dirty` has
// run; the loop asserts both, so a row cannot pass without testing anything.
struct StateCase {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> clean;
};

TEST_F(RuntimeResetTest, OneResetRestoresEveryStoreSettingAndCache) {
    // Rows compare with an exact default where they name one, such as 1280 x 720 or gravity -9.81.
    // The others only ask that the left-over value is gone, so a changed default passes unless it
    // equals the dirty value; a default quality level of 0, for instance, would stop the test at
    // its first check.
    const StateCase cases[] = {
        {"screen size", [] { eng::Screen::SetSize(333, 222); },
         [] { return eng::Screen::width() == 1280 && eng::Screen::height() == 720; }},
        {"quality level", [] { eng::QualitySettings::SetQualityLevel(0); },
         [] { return eng::QualitySettings::GetQualityLevel() != 0; }},
        {"fog", [] { eng::RenderSettings::SetFog(!eng::RenderSettings::fog()); },
         [] { return !eng::RenderSettings::fog(); }},
        {"gravity", [] { eng::Physics::SetGravity({0, -1, 0}); },
         [] { return eng::Physics::gravity().y == -9.81f; }},
        {"audio clips", [] { eng::AudioClips::Register(std::make_shared<eng::AudioClip>("left over", 0.5f)); },
         [] { return eng::AudioClips::Find("left over") == nullptr; }},
        {"listener volume", [] { eng::AudioSystem::Get().SetListenerVolume(0.2f); },
         [] { return eng::AudioSystem::Get().listenerVolume() == 1.f; }},
        {"preferences", [] { eng::Prefs::SetInt("Currency", 999); },
         [] { return !eng::Prefs::HasKey("Currency") && eng::Prefs::CurrentPath().empty(); }},
        {"asset root", [] { eng::Resources::SetAssetRoot("/nonexistent"); },
         [] { return eng::Resources::AssetRoot() != "/nonexistent"; }},
        {"vehicle settings", [] { Drivo_Settings::Instance()->maxFPS = 7; },
         [] { return Drivo_Settings::Instance()->maxFPS != 7; }},
        {"control record", [] {
             // Both statics are dirtied because `clean` wants both back, 0 for the throttle and -1
             // for the frame; a reset that restores just one of them fails.
             Drivo_MobileButtons::mobileInputs.throttleInput = 1.f;
             Drivo_MobileButtons::lastFedFrame = 12;
         },
         [] { return Drivo_MobileButtons::mobileInputs.throttleInput == 0.f && Drivo_MobileButtons::lastFedFrame == -1; }},
        {"held key", [] {
             // The scripted press has to show up in `Input::GetKey` before the row counts as
             // dirty, so one frame is run after it.
             eng::InputModule::Get().scripted().PressKey(eng::KeyCode::Space);
             eng::HeadlessDriver().StepFrames(1);
         },
         [] { return !eng::Input::GetKey(eng::KeyCode::Space); }},
        {"run-once timer", [] { TimerManager::RunTimeOnce(60.f, [] {}, "left over"); },
         [] { return !TimerManager::HasPendingKey("left over"); }},
        {"ad services", [] { eng::AdServices::SetDeviceUserId("left-over-id"); },
         [] { return eng::AdServices::DeviceUserId() != "left-over-id"; }},
        {"templates and layer names", [] {
             // Two stores share this row. Afterwards the template must be unknown and the layer
             // name must look up as -1, so forgetting either one fails.
             eng::Templates::Register("Left Over", [] { return eng::GameObject::Create("Left Over"); });
             eng::LayerMask::SetLayerName(20, "Left Over");
         },
         [] { return !eng::Templates::Has("Left Over") && eng::LayerMask::NameToLayer("Left Over") == -1; }},
    };
    // The rows share one runtime and each ends with a reset, so a row starts from what the
    // previous reset left behind.
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An ASSERT ends the whole test, because the last check would mean nothing if the state
        // were already dirty here or had not changed after `dirty`.
        ASSERT_TRUE(c.clean()) << "not clean before the case";
        c.dirty();
        ASSERT_FALSE(c.clean()) << "the case does not change the state";
        eng::Runtime::Get().Reset();
        // This one is an EXPECT, so a store that is not restored is reported under its row name
        // and the remaining rows still run.
        EXPECT_TRUE(c.clean());
    }
}

// Asks for the same tuning name under two asset roots. The second call must give a different
// object, and the reference from the first must stay readable.
TEST_F(RuntimeResetTest, BikeTuningsLoadFromTheRootInUseAndOldOnesStayReadable) {
    const BikeTuning& shipped = BikeTuning::For("Bike_Test_Missing");
    // The value is copied before the root changes, so the last check compares the old object with
    // an independent number and not with itself.
    const float limit = shipped.setting.LimitForwardSpeed;
    eng::Resources::SetAssetRoot(testing::TempDir());
    const BikeTuning& again = BikeTuning::For("Bike_Test_Missing");
    // Addresses are compared, not contents, so it does not matter whether the two tunings hold
    // equal values.
    EXPECT_NE(&again, &shipped) << "a new root loads again";
    EXPECT_FLOAT_EQ(shipped.setting.LimitForwardSpeed, limit) << "the earlier tuning is still alive";
}

}  // namespace
