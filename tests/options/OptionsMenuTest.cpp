// The full options menu and the settings applier: what a fresh profile
// shows, the choice and flag setters, the radio behaviour of the clicks, and
// how the stored values are put into effect.
#include <gtest/gtest.h>

#include <memory>

#include "OptionsTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/Camera.h"
#include "options/Veloq_QualitySettingsApplier.h"
#include "options/Veloq_UIController_Type.h"
#include "options/Veloq_UIGraphicsButton.h"
#include "options/Veloq_UIOptionsHandler.h"
#include "options/Veloq_UIOptionsManager.h"

namespace {

using optionstest::OptionsTest;
using Type = Drivo_Settings::MobileController;

// Counts raises of the static `OnOptionsChanged` event on top of the base fixture. The tests work
// the menu either through its controls or by calling a setter directly, then read the outcome from
// the profile, from the engine or vehicle settings, and from the toggles. Comparing `changed` with
// an exact number catches both a missing raise and a doubled one.
class OptionsMenuTest : public OptionsTest {
protected:
    // The counter goes back to zero because ControllerTypeByToggleName calls this again on the
    // same object. Its expected count of 1 per pass also relies on the subscriber from the
    // previous pass no longer counting once `changes` has been assigned anew.
    void SetUp() override {
        OptionsTest::SetUp();
        changed = 0;
        changes = Veloq_UIOptionsManager::OnOptionsChanged.Subscribe([this] { ++changed; });
    }
    // The pause has to come first: a new pause opens on the buttons page, so an options page
    // opened before it would be replaced.
    void OpenOptions() {
        BuildMenu();
        race->Paused();
        menu.handler->OptionsMenu(true);
    }
    eng::Subscription changes;
    int changed = 0;
};

TEST_F(OptionsMenuTest, FreshProfileShowsTheDefaults) {
    OpenOptions();
    ASSERT_TRUE(Shown("OptionsMenu"));
    EXPECT_FALSE(Shown("PausedButtons"));
    // No key has been stored at this point, as the last check of this test confirms for the draw
    // distance. The 300 is therefore a default supplied on reading, not something the menu wrote
    // when it opened.
    EXPECT_FLOAT_EQ(ValueOf("DrawDistance"), 300.f);
    EXPECT_FLOAT_EQ(ValueOf("MasterVolume"), 1.f);
    EXPECT_FLOAT_EQ(ValueOf("MusicVolume"), 0.35f);
    EXPECT_TRUE(IsOn("AntiAliasing"));
    EXPECT_FALSE(IsOn("Shadows"));
    EXPECT_TRUE(IsOn("Touchscreen"));
    EXPECT_FALSE(IsOn("Accelerometer"));
    EXPECT_FALSE(IsOn("Joystick"));
    EXPECT_TRUE(IsOn("High"));  // the engine's level
    EXPECT_FALSE(IsOn("Low"));
    EXPECT_EQ(changed, 0);  // showing raises nothing and stores nothing
    EXPECT_FALSE(eng::Prefs::HasKey("DrawDistance"));
}

TEST_F(OptionsMenuTest, ControllerTypeByToggleName) {
    // The stored numbers do not follow the order of the rows: Joystick is 3 and SteeringWheel is
    // 2. The three booleans describe the toggles after the call, not before it.
    struct Case {
        const char* toggle;
        int stored;
        Type type;
        bool touch, tilt, joystick;  // afterwards
    } cases[] = {
        {"Touchscreen", 0, Type::TouchScreen, true, false, false},
        {"Accelerometer", 1, Type::Gyro, false, true, false},
        {"Joystick", 3, Type::Joystick, false, false, true},
        {"SteeringWheel", 2, Type::SteeringWheel, true, true, false},  // the three stay as they were
    };
    // Each pass gets a new world, so neither a stored choice nor the event count carries over.
    // Tearing down before setting up keeps the calls paired with the SetUp and TearDown that gtest
    // itself makes around the body.
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        BuildMenu();
        Veloq_UIOptionsManager* options = menu.options;
        // Some state of the three before the call, to see what changes.
        options->touch->SetIsOnWithoutNotify(true);
        options->tilt->SetIsOnWithoutNotify(true);
        options->joystick->SetIsOnWithoutNotify(false);
        eng::Toggle* pressed = Get<eng::Toggle>(c.toggle);
        ASSERT_NE(pressed, nullptr);
        // The setter takes a choice from a toggle that is off, so the pressed one is forced off.
        // In the Accelerometer row the three start as touch on, tilt off, joystick off and must
        // end as off, on, off. In the SteeringWheel row they start on, on, off and stay so.
        pressed->SetIsOnWithoutNotify(false);

        options->SetControllerType(pressed);
        // The fallback of -1 keeps a missing key apart from the stored 0 of the Touchscreen row.
        EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), c.stored) << c.toggle;
        EXPECT_EQ(Drivo_Settings::Instance()->mobileController, c.type) << c.toggle;
        EXPECT_EQ(IsOn("Touchscreen"), c.touch) << c.toggle;
        EXPECT_EQ(IsOn("Accelerometer"), c.tilt) << c.toggle;
        EXPECT_EQ(IsOn("Joystick"), c.joystick) << c.toggle;
        // One choice means one raise, however many of the toggles changed their state along the
        // way.
        EXPECT_EQ(changed, 1);
    }

    // A toggle that is on is only switched off.
    eng::Toggle* joystick = Get<eng::Toggle>("Joystick");
    ASSERT_NE(joystick, nullptr);
    joystick->SetIsOnWithoutNotify(true);
    // This runs in the world left by the last pass of the loop, so SteeringWheel's 2 is in the
    // profile and `changed` stands at 1. Both must be the same afterwards: switching off stores
    // nothing and raises nothing.
    menu.options->SetControllerType(joystick);
    EXPECT_FALSE(joystick->isOn());
    EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), 2);  // still the last choice
    EXPECT_EQ(changed, 1);
}

TEST_F(OptionsMenuTest, QualityByToggleNameAndClicksActAsRadioButtons) {
    BuildMenu();
    Veloq_UIOptionsManager* options = menu.options;
    eng::Toggle* medium = options->med.get();
    ASSERT_NE(medium, nullptr);
    // Low and High are both forced on, so finding them off afterwards proves that the setter
    // cleared them. A menu that left its other toggles alone would fail here.
    options->low->SetIsOnWithoutNotify(true);
    options->high->SetIsOnWithoutNotify(true);
    options->SetQuality(medium);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(eng::Prefs::GetInt("QualityLv", -1), 1);
    EXPECT_FALSE(IsOn("Low"));
    EXPECT_FALSE(IsOn("High"));
    EXPECT_EQ(changed, 1);

    // A click flips the toggle before its event; the set then shows the
    // chosen level alone, and clicking the chosen one keeps it.
    race->Paused();
    menu.handler->OptionsMenu(true);
    SetToggle("Low", true);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(IsOn("Low"));
    EXPECT_FALSE(IsOn("Medium"));
    EXPECT_FALSE(IsOn("High"));
    // Low is already the level, so this click turns its toggle off before the event arrives. The
    // handler has to switch it back on and leave level 0 in place, or the set would show no choice
    // at all.
    SetToggle("Low", false);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 0);
    EXPECT_TRUE(IsOn("Low"));

    // The controller toggles follow the same rule when clicked: Touchscreen, on by default, goes
    // off as Joystick comes on.
    SetToggle("Joystick", true);
    EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), 3);
    EXPECT_TRUE(IsOn("Joystick"));
    EXPECT_FALSE(IsOn("Touchscreen"));
}

TEST_F(OptionsMenuTest, FlagsAndSlidersStoreTheirValues) {
    OpenOptions();
    // Every control is moved away from its default: shadows from off to on, anti-aliasing from on
    // to off, the volumes from 1 and 0.35, the distance from 300. Five real changes must give five
    // raises.
    SetToggle("Shadows", true);
    SetToggle("AntiAliasing", false);
    SetSlider("MasterVolume", 0.4f);
    SetSlider("MusicVolume", 0.2f);
    SetSlider("DrawDistance", 640.f);
    EXPECT_TRUE(eng::TypedPrefs::GetBool("Shadows", false));
    // Read as a plain integer, a flag that is off is a stored 0. The -1 fallback would show up if
    // switching off removed the key or wrote nothing.
    EXPECT_EQ(eng::Prefs::GetInt("AntiAliasing", -1), 0);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MasterVolume", -1.f), 0.4f);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("MusicVolume", -1.f), 0.2f);
    EXPECT_EQ(eng::Prefs::GetInt("DrawDistance", -1), 640);
    EXPECT_EQ(changed, 5);

    // The draw distance is stored truncated.
    auto* free = eng::GameObject::Create("Free")->AddComponent<eng::Slider>();
    free->SetMaxValue(1000.f);
    // The fraction is chosen to tell truncation from rounding: 456.9 has to be stored as 456,
    // where rounding would give 457.
    free->SetValue(456.9f);
    menu.options->SetDrawDistance(free);
    EXPECT_EQ(eng::Prefs::GetInt("DrawDistance", -1), 456);

    // The post-processing switches are stored only.
    auto* bloom = eng::GameObject::Create("Bloom")->AddComponent<eng::Toggle>();
    // A flag setter stores the toggle's state as it stands, so an on toggle gives true. The choice
    // setters differ: they act on a toggle that is off.
    bloom->SetIsOnWithoutNotify(true);
    menu.options->SetBloom(bloom);
    EXPECT_TRUE(eng::TypedPrefs::GetBool("Bloom", false));
}

TEST_F(OptionsMenuTest, ApplierPutsTheStoredOptionsIntoEffect) {
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    auto* menuMusic = eng::GameObject::Create("Main Menu Soundtrack")->AddComponent<eng::AudioSource>();
    // Starting from full volume makes the later 0.2 a visible change. Nothing hands this source to
    // the applier, whereas the race's music is reachable through `race->soundtrack`.
    menuMusic->SetVolume(1.f);
    auto* raceMusic = eng::GameObject::Create("GamePlay Soundtrack")->AddComponent<eng::AudioSource>();
    race->soundtrack = raceMusic;

    // The profile is filled before the applier exists, because its first step is what reads these
    // values. No change event is raised in this part of the test.
    eng::Prefs::SetInt("DrawDistance", 450);
    eng::Prefs::SetFloat("MasterVolume", 0.6f);
    eng::Prefs::SetFloat("MusicVolume", 0.2f);
    eng::Prefs::SetInt("ControllerType", 3);
    auto* applier = eng::GameObject::Create("Applier")->AddComponent<Veloq_QualitySettingsApplier>();
    Step();  // applied at start
    EXPECT_FLOAT_EQ(camera->farClipPlane, 450.f);
    // The race fades its sound in to the stored volume instead of jumping there.
    EXPECT_LT(eng::AudioListener::volume(), 0.6f);
    // The loop ends as soon as the fade reaches 0.6. The bound of 200 frames, a little over three
    // seconds at 60 frames a second, makes a fade that stalls fail the next check instead of
    // hanging the test.
    for (int i = 0; i < 200 && eng::AudioListener::volume() < 0.6f; ++i) Step();
    EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0.6f);
    EXPECT_FLOAT_EQ(menuMusic->volume(), 0.2f);
    EXPECT_FLOAT_EQ(raceMusic->volume(), 0.2f);
    EXPECT_EQ(Drivo_Settings::Instance()->mobileController, Type::Joystick);
    EXPECT_EQ(Veloq_QualitySettingsApplier::Instance(), applier);

    // The flag decides whether there is anti-aliasing and the level decides how much: levels 0 and
    // 1 give 2 samples, level 3 gives 8, and level 2 with the flag off gives 0. The last row
    // follows the one with 0, so the samples must also come back.
    struct Case {
        int quality;
        bool antiAliasing, shadows;
        int samples;
    } cases[] = {{0, true, false, 2}, {3, true, true, 8}, {2, false, true, 0}, {1, true, false, 2}};
    for (const Case& c : cases) {
        eng::Prefs::SetInt("QualityLv", c.quality);
        eng::TypedPrefs::SetBool("AntiAliasing", c.antiAliasing);
        eng::TypedPrefs::SetBool("Shadows", c.shadows);
        Veloq_UIOptionsManager::OnOptionsChanged.Raise();
        EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(eng::QualitySettings::antiAliasing(), c.samples) << c.quality;
        EXPECT_EQ(eng::QualitySettings::shadows(), c.shadows) << c.quality;
    }

    // Only while enabled.
    applier->SetEnabled(false);
    // Writing the key moves nothing by itself. With the applier disabled the raise must not reach
    // the camera either, so the 450 from the start stays.
    eng::Prefs::SetInt("DrawDistance", 900);
    Veloq_UIOptionsManager::OnOptionsChanged.Raise();
    EXPECT_FLOAT_EQ(camera->farClipPlane, 450.f);
    applier->SetEnabled(true);
    Veloq_UIOptionsManager::OnOptionsChanged.Raise();
    EXPECT_FLOAT_EQ(camera->farClipPlane, 900.f);
}

TEST_F(OptionsMenuTest, SmallButtonsHighlightTheStoredChoice) {
    // The face gets its colour before the tested component is attached, so the component finds its
    // normal colour in place and can return to it once the highlight moves on.
    auto button = [](const char* name, eng::Color face) {
        auto* go = eng::CreateRectObject(name);
        go->AddComponent<eng::Image>()->SetColor(face);
        go->AddComponent<eng::Button>();
        return go;
    };
    const eng::Color grey{0.5f, 0.5f, 0.5f, 1.f};
    // The choice of this one is left at its default, which goes with the stored value 0. It is
    // therefore the button highlighted first.
    auto* keypad = button("Keypad", grey)->AddComponent<Veloq_UIController_Type>();
    auto* tilt = button("Tilt", grey)->AddComponent<Veloq_UIController_Type>();
    tilt->_controllerType = Veloq_UIController_Type::ControllerChoice::accelerometer;
    auto* medium = button("Medium", grey)->AddComponent<Veloq_UIGraphicsButton>();
    medium->_graphicsLevel = Veloq_UIGraphicsButton::GraphicsLevel::Medium;
    Step();
    auto colorOf = [](const eng::Component* c) {
        const eng::Image* face = c->GetComponent<eng::Image>();
        return face ? face->color() : eng::Color::clear();
    };
    EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), 0);  // written when absent
    EXPECT_EQ(colorOf(keypad), Veloq_UIController_Type::HighlightColor);
    EXPECT_EQ(colorOf(tilt), grey);
    EXPECT_EQ(colorOf(medium), grey);  // the engine is on High

    // Each component answers the button on its own object.
    for (eng::Component* c : {static_cast<eng::Component*>(tilt), static_cast<eng::Component*>(medium)}) {
        // Invoking the event directly needs no pointer or layout. Nothing here calls the
        // components themselves, so the choice gets stored only if each has hooked itself to its
        // button.
        if (auto* b = c->GetComponent<eng::Button>()) b->onClick.Invoke();
    }
    // The colours are read after another frame. Nobody clicked the keypad button, yet it must drop
    // its highlight, so the buttons have to follow the stored value and not their own clicks.
    Step();
    EXPECT_EQ(eng::Prefs::GetInt("ControllerType", -1), 1);
    EXPECT_EQ(Drivo_Settings::Instance()->mobileController, Type::Gyro);
    EXPECT_EQ(colorOf(keypad), grey);
    EXPECT_EQ(colorOf(tilt), Veloq_UIController_Type::HighlightColor);
    EXPECT_EQ(eng::QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(eng::Prefs::GetInt("QualityLv", -1), 1);
    EXPECT_EQ(colorOf(medium), Veloq_UIGraphicsButton::HighlightColor);
}

}  // namespace
