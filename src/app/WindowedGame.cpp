/*
 * Runs the game on a window driver, either live or as a fixed number of offscreen frames ending in
 * a screenshot. Open checks the options, creates the driver and installs sound and the two
 * overlays; Run registers the scenes, puts the player's choices in the preference store and loads
 * the start scene. Each scene load calls back into PrepareScene, which adds the pilots and
 * per-race settings. A live run then steps the driver itself and looks at focus, visibility and
 * the time limit between frames, while a screenshot run leaves the loop to the driver.
 */
#include "app/WindowedGame.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/BikePictures.h"
#include "app/GameScenes.h"
#include "app/ScenePictures.h"
#include "camera/Veloq_CarCamera.h"
#include "content/menu/MenuPilot.h"
#include "content/race/AutopilotRider.h"
#include "content/race/RaceScenes.h"
#include "engine/ads/AdServices.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio_openal/OpenALInstall.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui_draw/AdOverlay.h"
#include "engine/ui_draw/UiDrawer.h"
#include "engine/window/Window.h"
#include "engine/window/WindowedDriver.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"
#include "world/Veloq_RoadPooling.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a stall, a window drag) advances no further.
constexpr float kLongestFrame = 0.25f;
// Real seconds the autopilot leaves a panel up before it presses on it.
constexpr float kPanelReadSeconds = 1.5f;

}  // namespace

WindowedGame::WindowedGame(WindowedGameOptions options) : options_(std::move(options)) {}

WindowedGame::~WindowedGame() {
    // The subscription's handler captures `this`, so it is dropped first and no scene load can
    // call into an object being torn down.
    sceneLoaded_.Reset();
    // The overlay hooks go before the window and its renderer.
    ads_.reset();
    ui_.reset();
    driver_.reset();
}

// Stops at the first option that fails, so `error` names one problem at a time. A bike is looked
// up only when one was asked for, and is refused as well when there is no catalog to look in.
bool WindowedGame::CheckOptions(std::string& error) const {
    if (options_.scene != kBootScene && options_.scene != kMenuScene && !race_content::FindRaceScene(options_.scene)) {
        error = "scene " + std::to_string(options_.scene) + " is neither the boot screen (0), the menu (1) nor a race (" +
                std::to_string(race_content::kFirstRaceScene) + " to " + std::to_string(race_content::kLastRaceScene) +
                ")";
        return false;
    }
    if (options_.level < 0 || options_.level >= Veloq_GamePlayHandler::LevelCount) {
        error = "level " + std::to_string(options_.level) + " is outside 0 to " +
                std::to_string(Veloq_GamePlayHandler::LevelCount - 1);
        return false;
    }
    if (options_.carIndex) {
        const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
        if (!catalog || !catalog->Car(*options_.carIndex)) {
            error = "vehicle " + std::to_string(*options_.carIndex) + " is not in the catalog";
            return false;
        }
    }
    // The frame count matters only to a screenshot run; a live run ignores it, so zero passes
    // there.
    if (!options_.screenshotPath.empty() && options_.frames <= 0) {
        error = "a screenshot run needs at least one frame";
        return false;
    }
    return true;
}

bool WindowedGame::Open(std::string* error) {
    // A second call on an open window returns at once, without checking the options or installing
    // the devices again.
    if (driver_ && driver_->isOpen()) return true;
    std::string why;
    // Kept in a member so that a caller can tell refused options from a window that could not be
    // made; both return false.
    badOptions_ = !CheckOptions(why);
    if (badOptions_) {
        eng::Debug::LogError("Windowed game refused: " + why);
        if (error) *error = why;
        return false;
    }

    const bool screenshotRun = !options_.screenshotPath.empty();
    eng::WindowedDriverOptions d;
    d.window.title = "Veloq";
    d.window.width = kWidth;
    d.window.height = kHeight;
    d.window.resizable = true;
    d.window.vsync = true;
    d.window.offscreen = screenshotRun;
    d.showFps = options_.showFps;
    // A fixed step makes game time independent of how fast the machine draws: 300 frames are 5
    // seconds of game time, however long they take.
    if (screenshotRun) {
        d.frames = options_.frames;
        d.fixedFrameSeconds = 1.f / 60.f;
        d.screenshotPath = options_.screenshotPath;
    }
    driver_ = std::make_unique<eng::WindowedDriver>(d);
    if (!driver_->Open(&why)) {
        if (error) *error = why;
        // A failed driver is not kept, so a later Open starts afresh and Run does not take it for
        // a usable window.
        driver_.reset();
        return false;
    }
    // Without a display SDL falls back to its offscreen driver by itself: a
    // window nobody can see or close is no game to play.
    if (!screenshotRun && eng::Window::headlessVideoDriver()) {
        why = "there is no display (SDL's " + eng::Window::videoDriver() + " video driver was chosen)";
        if (error) *error = why;
        driver_.reset();
        return false;
    }
    if (eng::Window* w = driver_->window()) eng::Debug::Log("Window open: " + w->contextDescription());

    // Screenshot runs are silent: nobody listens and they must not need a
    // sound card. Without a sound driver InstallOpenALBackend keeps the
    // silent null device and logs why.
    if (!screenshotRun) eng::InstallOpenALBackend();
    ui_ = std::make_unique<eng::UiDrawer>();
    ui_->Install();
    ads_ = std::make_unique<eng::AdOverlay>();
    ads_->Install();
    return true;
}

// Called for every scene load through the subscription made in Run, so a replay or a race started
// from the menu is set up like the first one. Scenes that are neither a race nor a menu with its
// pilot are left as they loaded.
void WindowedGame::PrepareScene(int buildIndex) {
    if (buildIndex == kMenuScene && options_.menuPilot) {
        // It works the menu's own buttons, as a player would.
        auto* pilot = eng::GameObject::Create("MenuPilot")->AddComponent<MenuPilot>();
        pilot->carIndex = options_.carIndex;
        pilot->modeIndex = static_cast<int>(options_.mode);
        pilot->reactionSeconds = kPanelReadSeconds;
        return;
    }
    if (!race_content::FindRaceScene(buildIndex)) return;
    if (options_.firstPerson) {
        // As the change-camera key does; a race on the chase camera has no
        // first-person view and keeps its own.
        if (auto* camera = eng::FindObjectOfType<Veloq_CarCamera>()) camera->ChangeCamera();
    }
    // The bends restart from the same seed at every race load, whereas Run seeds the engine's
    // general random source once, before the first scene.
    if (options_.seed) {
        if (Veloq_RoadPooling* roads = Veloq_RoadPooling::Instance()) roads->SeedBendRandom(*options_.seed);
    }
    if (options_.autopilot) {
        // It works the race's own HUD and panels, as a player would.
        auto* rider = eng::GameObject::Create("Autopilot")->AddComponent<AutopilotRider>();
        rider->slow = options_.slow;
        rider->onResult = options_.onResult;
        rider->onTimeOut = options_.onTimeOut;
        // Long enough for a watcher to read each panel before it is answered.
        rider->reactionSeconds = kPanelReadSeconds;
    }
}

void WindowedGame::PauseWhenFocusIsLost() {
    eng::Window* window = driver_ ? driver_->window() : nullptr;
    if (!window || window->offscreen()) return;
    const bool focused = window->hasFocus();
    const bool lost = hadFocus_ && !focused;
    // Updated before any later return, so a loss counts in one frame only: focus readings of true,
    // false, false give `lost` on the second alone. If the race cannot pause in that frame, the
    // loss is used up and does not pause it later.
    hadFocus_ = focused;
    if (!lost) return;
    Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
    const Veloq_PlayerHandler* player = race ? race->player.get() : nullptr;
    // A frozen game (a time-out offer, a result panel, an ad) needs no pause.
    if (!race || race->paused || !race->gameStarted || !player || player->gameOver || eng::Time::timeScale() <= 0.f) {
        return;
    }
    if (eng::SimulatedAdNetwork* ads = eng::AdServices::SimulatedNetwork(); ads && ads->IsShowingAd()) return;
    eng::Debug::Log("Windowed game: the window lost focus; pausing the race");
    race->Paused();
}

void WindowedGame::ReportBackground() {
    eng::Window* window = driver_ ? driver_->window() : nullptr;
    if (!window || window->offscreen()) return;
    const bool background = window->minimised() || window->hidden();
    // Compared before SetPaused below changes the state, so a line is logged only on a switch
    // although SetPaused is called every frame. Setting the state first would leave no difference
    // to see.
    if (background != eng::Application::isPaused()) {
        eng::Debug::Log(background ? "Windowed game: the window went to the background"
                                   : "Windowed game: the window came back from the background");
    }
    eng::Application::SetPaused(background);
}

// The exit code is 1 when the window cannot be opened, the start scene does not load or the
// screenshot is not written, and 0 otherwise.
int WindowedGame::Run() {
    if (!driver_ || !driver_->isOpen()) {
        std::string why;
        if (!Open(&why)) return 1;
    }
    RegisterGameScenes();
    // The shop's pictures are drawn from the bikes' own models, once the
    // GL context exists and before the menu shows them.
    if (eng::GlRenderer* renderer = driver_->renderer()) {
        const int pictures = BikePictures::RegisterAll(*renderer);
        eng::Debug::Log("Windowed game: " + std::to_string(pictures) + " bike pictures drawn");
        ScenePictures::RegisterAll(*renderer);
    }
    // Seeded after the pictures are made, so any random numbers used up until here cannot shift
    // the sequence the game gets.
    if (options_.seed) eng::Random::InitState(*options_.seed);
    // LoadScene takes only a scene number, so mode, level and bike go through the preference store
    // and must be written before it. Without a bike option the stored choice stays as it is.
    eng::Prefs::SetInt(PrefKeys::SelectedModeIndex, static_cast<int>(options_.mode));
    eng::Prefs::SetInt(PrefKeys::Level, options_.level);
    if (options_.carIndex) eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, *options_.carIndex);
    eng::Application::SetTargetFrameRate(kTargetFrameRate);

    // Subscribed before the load below; otherwise the start scene would come up without its pilot,
    // camera view or bend seed.
    sceneLoaded_ = eng::SceneManager::sceneLoaded.Subscribe([this](int index) { PrepareScene(index); });
    eng::SceneManager::LoadScene(options_.scene);
    const eng::Scene* loaded = eng::SceneManager::GetActiveScene();
    const race_content::RaceSceneSetup* race = race_content::FindRaceScene(options_.scene);
    // LoadScene's outcome is checked by its effects: a scene is active, it is the one asked for,
    // and a race scene has brought its game play handler.
    if (!loaded || loaded->buildIndex() != options_.scene || (race && !Veloq_GamePlayHandler::Instance())) {
        eng::Debug::LogError("Windowed game: scene " + std::to_string(options_.scene) + " did not load");
        return 1;
    }
    eng::Debug::Log(race ? "Windowed game: racing in scene " + std::to_string(options_.scene) + " (" + race->name + ")"
                         : "Windowed game: starting in scene " + std::to_string(options_.scene));

    if (!options_.screenshotPath.empty()) {
        const std::filesystem::path folder = std::filesystem::path(options_.screenshotPath).parent_path();
        std::error_code ec;
        // A bare file name has no parent folder, so there is nothing to create; "out/a/shot.png"
        // creates "out/a". The error code form does not throw for a folder that cannot be made,
        // and a screenshot lost that way shows up in the `written` test.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        // The driver counts the frames itself, so the focus, background and time limit checks of
        // the live loop play no part here.
        const int frames = driver_->Run();
        const bool written = driver_->lastScreenshot() == options_.screenshotPath;
        eng::Debug::Log("Screenshot run: " + std::to_string(frames) + " frames");
        if (!written) eng::Debug::LogError("The screenshot could not be written to " + options_.screenshotPath);
        return written ? 0 : 1;
    }

    // The driver's own loop, plus the game-time limit.
    Clock::time_point previous = Clock::now();
    // No frame has been measured yet, so the first step uses the nominal 1/60 s.
    float dt = 1.f / static_cast<float>(kTargetFrameRate);
    int frames = 0;
    while (driver_->Step(dt)) {
        ++frames;
        const Clock::time_point now = Clock::now();
        // Measured from the end of one step to the end of the next, so it covers any waiting
        // inside Step and the checks below, and it drives the following frame. After a 2 s stall
        // the game moves on by 0.25 s.
        dt = std::min(kLongestFrame, std::chrono::duration<float>(now - previous).count());
        previous = now;
        PauseWhenFocusIsLost();
        ReportBackground();
        if (options_.seconds > 0.f && eng::Time::time() >= options_.seconds) {
            eng::Debug::Log("Windowed game: the time limit of the run was reached");
            // Quit does not leave the loop here; the run ends when Step answers false, the same
            // way out as for a closed window.
            eng::Application::Quit();
        }
    }
    eng::Debug::Log("Windowed game: " + std::to_string(frames) + " frames");
    return 0;
}

}  // namespace app
