// The screens between the garage and a race: mode and level panels, the
// match screen, the name editor and the player card; and the menu driven by
// keys alone.
#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "garage/MatchPanel.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"

namespace {

using eng::KeyCode;

// Drives the garage menu with scripted clicks and keys, then checks which panel is shown, what was
// saved in the preferences and which race was asked for. Scenes 2 to 10 are replaced by loaders
// that only note their index in raced, so a race start can be observed without building a track.
// Each test opens the menu first and relies on the selection or panel left by its previous step.
// Keys go through Tap, which runs a frame before anything is checked.
class ScreensTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        for (int i = 2; i <= 10; ++i) {
            // The index is captured by value so each loader reports its own scene; a reference
            // would outlive the loop variable.
            eng::SceneManager::RegisterScene(i, "Race " + std::to_string(i), [this, i] { raced = i; });
        }
    }
    void Tap(KeyCode key) {
        eng::InputModule::Get().scripted().TapKey(key);
        Step();
    }
    // Returns a name even when nothing is selected, so a failed comparison prints "(none)" instead
    // of dereferencing null.
    std::string Selected() const {
        const eng::GameObject* go = eng::EventSystem::current()->currentSelectedGameObject();
        return go ? go->name() : "(none)";
    }
    // Stays 0 until a registered loader runs; 0 is none of the registered scenes, so it means that
    // no race was loaded.
    int raced = 0;
};

TEST_F(ScreensTest, AFreshProfileShowsLevelOneAndTheDefaultNickname) {
    OpenMenu();
    EXPECT_EQ(TextOf("NickName"), "NickName");
    EXPECT_EQ(Get<eng::Image>("Avatar")->sprite(), "avatar_man");
    Click("PlayButton");
    Click("Mode1Button");
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedModeIndex), 1);
    EXPECT_TRUE(Shown("SelectLevelPanel"));
    EXPECT_EQ(TextOf("LevelCount"), "1");
    // The search starts at the level panel, so a CarName elsewhere in the menu cannot satisfy the
    // check.
    eng::GameObject* carName = UiKit::FindDeep(Find("SelectLevelPanel"), "CarName");
    ASSERT_NE(carName, nullptr);
    const eng::Text* carText = carName->GetComponent<eng::Text>();
    ASSERT_NE(carText, nullptr);
    EXPECT_EQ(carText->text(), "ALPHA");
    Click("LevelCloseButton");
    Click("ModeBackButton");
    // The purchase button of a play-to-unlock bike opens the mission choice.
    eng::Prefs::SetInt(PrefKeys::Level, 5);
    Click("ShopButton");
    menu->OnClickSwitchCar(2);
    Click("UnLockBtn");
    EXPECT_TRUE(Shown("SelectGameModePanel"));
    // The label shows one more than the stored level: 5 reads as 6.
    EXPECT_EQ(TextOf("ModeLevelText"), "6");
    EXPECT_FALSE(Veloq_API::OwnedVehicle(2));
}

TEST_F(ScreensTest, TheNameEditorKeepsTenCharactersAndAnEmptyFieldKeepsTheName) {
    OpenMenu();
    Click("PlayerInfo");
    ASSERT_TRUE(Shown("ChangeNamePanel"));
    Click("NameDoneButton");  // nothing typed
    // The second argument is a fallback, so this holds whether the key was left unset or holds the
    // default name.
    EXPECT_EQ(eng::Prefs::GetString(PrefKeys::NickName, "NickName"), "NickName");
    EXPECT_FALSE(Shown("ChangeNamePanel"));

    Click("PlayerInfo");
    Step();  // the field has the focus and takes typed text
    EXPECT_EQ(Selected(), "NameField");
    eng::InputField* field = Get<eng::InputField>("NameField");
    ASSERT_NE(field, nullptr);
    // Return is sent only when selecting the field has not already given it the editing focus.
    if (!field->isFocused()) Tap(KeyCode::Return);  // Enter starts editing
    ASSERT_TRUE(field->isFocused());
    eng::InputModule::Get().scripted().TypeText("RiderNumber1");
    Step();
    // Twelve characters were typed; the first ten are kept and "r1" is dropped.
    EXPECT_EQ(field->text(), "RiderNumbe");
    Click("WomenBtn");
    Click("NameDoneButton");
    EXPECT_EQ(eng::Prefs::GetString(PrefKeys::NickName), "RiderNumbe");
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Six), 1);
    EXPECT_EQ(TextOf("NickName"), "RiderNumbe");
    EXPECT_EQ(Get<eng::Image>("Avatar")->sprite(), "avatar_woman");
}

TEST_F(ScreensTest, TheMatchScreenStartsARaceSceneNeverTheMenu) {
    OpenMenu();
    eng::GameObject* matchObject = Find("MatchPanel");
    ASSERT_NE(matchObject, nullptr);
    auto* match = matchObject->GetComponent<MatchPanel>();
    ASSERT_NE(match, nullptr);
    // Repeated because a single StartGame could land inside the range by chance. No frame is
    // stepped between the rounds, so only the requested index is examined here.
    for (int round = 0; round < 12; ++round) {
        match->StartGame();
        ASSERT_TRUE(menu->sceneLoad());
        const int index = menu->sceneLoad()->buildIndex();
        EXPECT_GE(index, MatchPanel::kFirstScene);
        EXPECT_LE(index, MatchPanel::kLastScene);
    }
    // Activated directly, which skips the clicks that normally lead to this panel.
    Find("SelectGameModePanel")->SetActive(true);
    Click("RacingBtn");
    Click("GameModeStartButton");
    EXPECT_TRUE(Shown("MatchPanel"));
    Run(12.f);  // the search, the 1.5 s wait and the load
    // The lower bound also proves that a scene was loaded at all, since raced starts at 0.
    EXPECT_GE(raced, 2);
    EXPECT_LE(raced, 6);
}

TEST_F(ScreensTest, KeysAloneBuyABikeAndStartARace) {
    Veloq_API::AddCurrency(1000);
    OpenMenu();
    EXPECT_EQ(Selected(), "PlayButton");
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(Selected(), "ShopButton");
    Tap(KeyCode::Return);
    EXPECT_TRUE(Shown("ShopPanel"));
    EXPECT_EQ(Selected(), "ShopListCard");
    Tap(KeyCode::DownArrow);  // the list steps to bike 1
    EXPECT_EQ(menu->carIndex(), 1);
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(Selected(), "UnLockBtn");
    Tap(KeyCode::Return);
    EXPECT_TRUE(Veloq_API::OwnedVehicle(1));
    Tap(KeyCode::Escape);
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("ShopPanel"));
    // The selection has to be back on PLAY, because the next Return presses whatever is selected.
    EXPECT_EQ(Selected(), "PlayButton");

    Tap(KeyCode::Return);  // PLAY: the mode choice
    EXPECT_TRUE(Shown("ModeSelectPanel"));
    Tap(KeyCode::DownArrow);  // the difficulty selector: Left/Right change it
    Tap(KeyCode::RightArrow);
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::Degree), 2);
    Tap(KeyCode::Escape);
    EXPECT_FALSE(Shown("ModeSelectPanel"));
    // The first Return reopens the mode choice from PLAY; the second presses the entry selected on
    // opening.
    Tap(KeyCode::Return);
    Tap(KeyCode::Return);  // ONE WAY
    EXPECT_TRUE(Shown("SelectLevelPanel"));
    Tap(KeyCode::Return);  // RACE!
    Step(2);
    EXPECT_TRUE(raced == 2 || raced == 3);
    // The bike bought with the keys above is also the one saved for the race.
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex), 1);
}

}  // namespace
