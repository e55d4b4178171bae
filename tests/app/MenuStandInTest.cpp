// The window's stand-in main menu: the race panels' way out lands on a
// screen that keeps the game running, shows the profile, and starts the
// race picked with keys.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/MenuStandIn.h"
#include "content/race/RaceScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/hud/UiKit.h"

namespace {

using eng::KeyCode;

// Plays the menu from the keyboard: keys go in through the scripted input, and the outcome is read
// from the event system's selection, the labels' text and the active scene.
class MenuStandInTest : public apptest::GameWorldTest {
protected:
    // The base set-up goes first because it resets the world that the later lines add to. Both
    // registrations must come before a test loads a scene by its index.
    void SetUp() override {
        apptest::GameWorldTest::SetUp();
        eng::Screen::SetSize(1280, 720);
        // 4 is the race scene the menu opens on, which both tests check.
        app::MenuStandIn::Register(4);
        race_content::RegisterRaceScenes();
    }
    // Steps the frame that handles the key, so the selection and labels can be read as soon as
    // this returns.
    void Tap(KeyCode key) {
        eng::InputModule::Get().scripted().TapKey(key);
        driver.StepFrames(1);
    }
    // Needs a loaded scene with an event system. With nothing selected it returns a placeholder,
    // so a failed check prints that.
    std::string Selected() const {
        const eng::GameObject* go = eng::EventSystem::current()->currentSelectedGameObject();
        return go ? go->name() : std::string("(none)");
    }
    // A missing object and an object without a Text give the same placeholder.
    std::string LabelText(const char* name) const {
        eng::GameObject* go = UiKit::FindDeep(eng::GameObject::Find("MenuCanvas"), name);
        const eng::Text* text = go ? go->GetComponent<eng::Text>() : nullptr;
        return text ? text->text() : std::string("(no label)");
    }
    int ActiveScene() const {
        const eng::Scene* scene = eng::SceneManager::GetActiveScene();
        return scene ? scene->buildIndex() : -1;
    }

    eng::HeadlessDriver driver;
};

TEST_F(MenuStandInTest, TheRaceLeavesToAMenuThatStartsTheRacePickedWithKeys) {
    Veloq_API::AddCurrency(120);
    // The stored level counts from zero: 6 is shown as LEVEL 7 below.
    eng::Prefs::SetInt(PrefKeys::Level, 6);
    eng::SceneManager::LoadScene(4);
    driver.StepFrames(2);
    ASSERT_NE(Veloq_GamePlayHandler::Instance(), nullptr);

    // A panel froze the game before leaving; the menu runs again.
    eng::Time::SetTimeScale(0.f);
    Veloq_GamePlayHandler::Instance()->MainMenu();
    driver.StepFrames(2);
    ASSERT_EQ(ActiveScene(), app::MenuStandIn::kSceneIndex);
    EXPECT_FALSE(eng::Application::isQuitting()) << "the window's menu must not end the game";
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.f);
    EXPECT_EQ(LabelText("Profile"), "COINS 120    LEVEL 7");
    EXPECT_EQ(LabelText("SceneLabel"), "DOWNTOWN NIGHT") << "opens on the run's scene";
    EXPECT_EQ(Selected(), "Race");

    // Up reaches the mode row; its right arrow picks the next mode, and
    // the scene row's right arrow the next scene.
    Tap(KeyCode::UpArrow);
    ASSERT_EQ(Selected(), "ModeLeft");
    // The arrow moves the selection; the mode itself changes when Return presses the selected
    // button.
    Tap(KeyCode::RightArrow);
    ASSERT_EQ(Selected(), "ModeRight");
    Tap(KeyCode::Return);
    EXPECT_EQ(LabelText("ModeLabel"), "TWO WAY");
    Tap(KeyCode::UpArrow);
    ASSERT_EQ(Selected(), "SceneRight");
    Tap(KeyCode::Return);
    EXPECT_EQ(LabelText("SceneLabel"), "COASTLINE NIGHT");

    // The cap of four presses ends the loop if Race cannot be reached, and the assert then shows
    // where the selection stopped.
    for (int i = 0; i < 4 && Selected() != "Race"; ++i) Tap(KeyCode::DownArrow);
    ASSERT_EQ(Selected(), "Race");
    Tap(KeyCode::Return);
    driver.StepFrames(1);
    EXPECT_EQ(ActiveScene(), 5);
    // The fallback of -1 would show that the picked mode was never stored.
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, -1), static_cast<int>(Mode::TwoWay));
}

TEST_F(MenuStandInTest, SteppingWrapsAroundEveryRaceSceneAndMode) {
    eng::SceneManager::LoadScene(app::MenuStandIn::kSceneIndex);
    driver.StepFrames(1);
    auto* menu = eng::FindObjectOfType<app::MenuStandIn>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->sceneIndex(), 4);
    // As many steps as there are race scenes make one full lap, so the menu must be back at 4.
    const int scenes = static_cast<int>(race_content::RaceSceneSetups().size());
    for (int i = 0; i < scenes; ++i) menu->StepScene(1);
    EXPECT_EQ(menu->sceneIndex(), 4);
    menu->StepScene(-1);
    EXPECT_EQ(menu->sceneIndex(), 3);
    // The menu opens on one-way, so a step back wraps round to Bomb and a step forward returns to
    // one-way.
    menu->StepMode(-1);
    EXPECT_EQ(menu->mode(), Mode::Bomb);
    menu->StepMode(1);
    EXPECT_EQ(menu->mode(), Mode::OneWay);
}

}  // namespace
