/*
 * Builds a small menu in code as scene 1, where a race scene and mode are picked and the race is
 * started. Awake reads the race list and the stored mode, then builds the widgets and fills their
 * labels. The arrow buttons change a pick and refresh the text; the race button stores the mode
 * before it loads the scene. The scene pick is kept in a file-level variable, so it outlasts each
 * menu object.
 */
#include "app/MenuStandIn.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/race/RaceScenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "race/hud/UiKit.h"

namespace app {

namespace {

using namespace UiKit;

// The race scene the menu opens on: the run's first one, then the last one
// picked here.
int g_firstScene = race_content::kFirstRaceScene;
// Nothing in the menu's own life clears the pick, so a reset has to give it its starting value
// again.
const eng::ResetRegistration kReset{"menu scene pick", [] { g_firstScene = race_content::kFirstRaceScene; }};

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::OneWay: return "ONE WAY";
        case Mode::TwoWay: return "TWO WAY";
        case Mode::TimeAttack: return "TIME ATTACK";
        case Mode::Bomb: return "BOMB";
    }
    return "ONE WAY";
}

// Both the wrap in StepMode and the range check in Awake cast on this bound, so the modes must be
// numbered 0 to 3 without gaps.
constexpr int kModeCount = 4;

}  // namespace

// An index that is no race scene is ignored and the earlier pick stays, but the menu is registered
// either way.
void MenuStandIn::Register(int firstScene) {
    if (race_content::FindRaceScene(firstScene)) g_firstScene = firstScene;
    eng::SceneManager::RegisterScene(kSceneIndex, "Main Menu", [] {
        eng::GameObject::Create("Main Menu")->AddComponent<MenuStandIn>();
    });
}

// The list is empty until Awake fills it; until then the remembered scene answers.
int MenuStandIn::sceneIndex() const {
    return scenes_.empty() ? g_firstScene : scenes_[static_cast<size_t>(scenePick_)];
}

void MenuStandIn::StepScene(int by) {
    if (scenes_.empty()) return;
    const int n = static_cast<int>(scenes_.size());
    // The remainder of a negative number is negative in C++, hence the added n: with 9 scenes,
    // stepping -1 from 0 gives -1, then 8, and stepping +1 from 8 gives 0.
    scenePick_ = ((scenePick_ + by) % n + n) % n;
    Refresh();
}

void MenuStandIn::StepMode(int by) {
    const int next = ((static_cast<int>(mode_) + by) % kModeCount + kModeCount) % kModeCount;
    mode_ = static_cast<Mode>(next);
    Refresh();
}

void MenuStandIn::StartRace() {
    // Remembered before the load, so that the next menu's Awake opens on the scene just raced.
    g_firstScene = sceneIndex();
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(mode_));
    eng::Debug::Log("Main menu: racing in scene " + std::to_string(g_firstScene) + ", mode " + ModeName(mode_));
    eng::SceneManager::LoadScene(g_firstScene);
}

void MenuStandIn::Awake() {
    // Races leave from frozen panels (time scale 0, the listener paused).
    eng::Time::SetTimeScale(1.f);
    eng::AudioListener::SetPause(false);
    for (const race_content::RaceSceneSetup& setup : race_content::RaceSceneSetups()) {
        scenes_.push_back(setup.buildIndex);
    }
    const auto at = std::find(scenes_.begin(), scenes_.end(), g_firstScene);
    // A remembered scene missing from the list falls back to the first entry.
    scenePick_ = at == scenes_.end() ? 0 : static_cast<int>(at - scenes_.begin());
    const int stored = eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, PrefKeys::SelectedModeIndexDefault);
    // The stored number is checked before the cast; anything outside 0 to 3 becomes OneWay.
    mode_ = stored >= 0 && stored < kModeCount ? static_cast<Mode>(stored) : Mode::OneWay;
    Build();
    Refresh();
}

void MenuStandIn::Build() {
    eng::GameObject* root = eng::CreateRectObject("MenuCanvas");
    // Kept inactive until the widgets, listeners, arrow links and first selection are all set, so
    // that activation at the end finds a finished panel.
    root->SetActive(false);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetScaleMode(eng::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1920.f, 1080.f});
    canvas->SetMatchWidthOrHeight(1.f);
    eng::Transform* c = root->transform();

    Backdrop("Background", c, eng::Color{0.04f, 0.06f, 0.1f, 1.f});
    Label("Title", c, Place{Top, {0.f, -80.f}, {1200.f, 200.f}}, "VELOQ", 160, eng::TextAnchor::MiddleCenter,
          Palette::Accent);
    profileLabel_ = Label("Profile", c, Place{Top, {0.f, -270.f}, {1200.f, 70.f}}, "", 44);

    eng::Image* panel = Picture("Menu", c, Place{Centre, {0.f, -120.f}, {900.f, 560.f}}, Palette::Panel);
    eng::Transform* p = panel->transform();
    struct Row {
        eng::Button* less = nullptr;
        eng::Button* more = nullptr;
    };
    // Makes one row and fills the caller's label member through the reference. Both listeners hold
    // their own copy of onStep, because they outlive this call.
    auto stepper = [&](const char* name, float y, eng::Ref<eng::Text>& label, auto onStep) {
        Row row;
        row.less = MakeButton(std::string(name) + "Left", p, Place{Top, {-330.f, y}, {110.f, 100.f}}, "<");
        label = Label(std::string(name) + "Label", p, Place{Top, {0.f, y}, {520.f, 100.f}}, "", 46);
        row.more = MakeButton(std::string(name) + "Right", p, Place{Top, {330.f, y}, {110.f, 100.f}}, ">");
        row.less->onClick.AddListener(this, [onStep] { onStep(-1); });
        row.more->onClick.AddListener(this, [onStep] { onStep(1); });
        return row;
    };
    const Row scene = stepper("Scene", -50.f, sceneLabel_, [this](int by) { StepScene(by); });
    const Row mode = stepper("Mode", -180.f, modeLabel_, [this](int by) { StepMode(by); });

    eng::Button* race = MakeButton("Race", p, Place{Top, {0.f, -330.f}, {520.f, 110.f}}, "RACE", Palette::Reward, 52);
    race->onClick.AddListener(this, [this] { StartRace(); });
    eng::Button* quit = MakeButton("Quit", p, Place{Top, {0.f, -460.f}, {520.f, 90.f}}, "QUIT");
    quit->onClick.AddListener(this, [] { eng::Application::Quit(); });

    // Arrow neighbours by hand: a column of two stepper rows and two
    // buttons, whose automatic neighbours would cut across the rows.
    scene.less->SetExplicitNavigation(quit, mode.less, scene.more, scene.more);
    scene.more->SetExplicitNavigation(quit, mode.more, scene.less, scene.less);
    mode.less->SetExplicitNavigation(scene.less, race, mode.more, mode.more);
    mode.more->SetExplicitNavigation(scene.more, race, mode.less, mode.less);
    // The order is up, down, left, right. Left and right from here lead up to the mode row's
    // arrows, while down from the quit button wraps to the scene row.
    race->SetExplicitNavigation(mode.less, quit, mode.less, mode.more);
    quit->SetExplicitNavigation(race, scene.less, nullptr, nullptr);

    auto* focus = panel->gameObject()->AddComponent<eng::PanelFocus>();
    focus->firstSelected = race;

    if (!eng::FindObjectOfType<eng::EventSystem>(true)) {
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    }
    root->SetActive(true);
}

void MenuStandIn::Refresh() {
    if (eng::Text* label = sceneLabel_.get()) {
        const race_content::RaceSceneSetup* setup = race_content::FindRaceScene(sceneIndex());
        std::string name = setup ? setup->name : "Scene " + std::to_string(sceneIndex());
        // Taking unsigned char matters: toupper is undefined for negative values, which a plain
        // char may hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
        label->SetText(name);
    }
    if (eng::Text* label = modeLabel_.get()) label->SetText(ModeName(mode_));
    if (eng::Text* label = profileLabel_.get()) {
        const int level = eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
        // The stored level counts from 0, so a stored 0 is shown as LEVEL 1.
        label->SetText("COINS " + std::to_string(Veloq_API::GetCurrency()) + "    LEVEL " + std::to_string(level + 1));
    }
}

}  // namespace app
