// Options tests: an empty world with an in-memory profile, default engine
// quality and fresh vehicle-package settings (touch controls on, as on a
// phone), a race controller, and the pause menu as the race canvas builds it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CleanRuntime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "options/RaceCanvas.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/hud/UiKit.h"
#include "vehicle/Drivo_Settings.h"

namespace optionstest {

// Base fixture for the options and pause tests. The raw pointers refer to objects of the engine's
// world and are not deleted here; a new SetUp replaces `race`. `canvas` stays null until
// BuildMenu() runs or a test assigns its own root, and the lookups by name all start from it.
class OptionsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Drivo_Settings::Instance()->mobileControllerEnabled = true;
        race = eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
    }

    // The canvas is inactive while the menu is put together and switched on at the end, so its
    // components come alive with every part already in place.
    void BuildMenu() {
        canvas = eng::CreateRectObject("Canvas");
        canvas->SetActive(false);
        canvas->AddComponent<eng::Canvas>()->SetReferenceResolution({1920.f, 1080.f});
        menu = BuildPauseMenu(canvas->transform());
        canvas->SetActive(true);
    }

    eng::GameObject* Find(std::string_view name) const { return UiKit::FindDeep(canvas, name); }
    // Null stands for two cases, an object that is not there and one without the component, so
    // callers need a single check.
    template <typename T>
    T* Get(std::string_view name) const {
        eng::GameObject* go = Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A missing object counts as not shown. Pair a check for false with one for true on the same
    // name, or a misspelt name goes unnoticed.
    bool Shown(std::string_view name) const {
        eng::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    bool IsOn(std::string_view name) const {
        const eng::Toggle* t = Get<eng::Toggle>(name);
        return t && t->isOn();
    }
    bool Usable(std::string_view name) const {
        const eng::Button* b = Get<eng::Button>(name);
        return b && b->interactable();
    }
    std::string TextOf(std::string_view name) const {
        const eng::Text* t = Get<eng::Text>(name);
        return t ? t->text() : "<no label>";
    }
    std::string SpriteOf(std::string_view name) const {
        const eng::Image* i = Get<eng::Image>(name);
        return i ? i->sprite() : "<no image>";
    }
    // The fallback of -1 lies outside the volumes and distances used in these tests, so a missing
    // slider fails the comparison.
    float ValueOf(std::string_view name) const {
        const eng::Slider* s = Get<eng::Slider>(name);
        return s ? s->value() : -1.f;
    }
    // Goes straight to the event without asking whether the button is interactable, which lets
    // tests press a button at the end of its range. A failed ASSERT leaves this helper and marks
    // the test as failed, but the calling test runs on.
    void Click(std::string_view name) {
        eng::Button* b = Get<eng::Button>(name);
        ASSERT_NE(b, nullptr) << name;
        b->onClick.Invoke();
    }
    // As a click or a drag would set them (with their change events).
    void SetToggle(std::string_view name, bool on) {
        eng::Toggle* t = Get<eng::Toggle>(name);
        ASSERT_NE(t, nullptr) << name;
        t->SetIsOn(on);
    }
    void SetSlider(std::string_view name, float value) {
        eng::Slider* s = Get<eng::Slider>(name);
        ASSERT_NE(s, nullptr) << name;
        s->SetValue(value);
    }
    void Step(int frames = 1) { driver.StepFrames(frames); }

    // Fixed steps of a sixtieth of a second make runs repeatable: Step(30) is half a second of
    // game time at normal time scale.
    eng::HeadlessDriver driver{1.0f / 60.0f};
    Veloq_GamePlayHandler* race = nullptr;
    eng::GameObject* canvas = nullptr;
    PauseMenuParts menu;
};

}  // namespace optionstest
