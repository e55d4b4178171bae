// Puts the stored options into effect: at start and on every change of the
// options (while enabled). What it applies:
//   - the quality choice "QualityLv" as the engine's quality level, then
//     "AntiAliasing" (default on: the level's sample count, at least 2) and
//     "Shadows" (default off) over it. While no level has been chosen the
//     engine keeps the level it picked and that level's switches; a stored
//     "AntiAliasing" or "Shadows" still applies on its own;
//   - "DrawDistance" (default 300) as the main camera's far clip distance;
//   - "MasterVolume" (default 1) as the listener volume;
//   - "MusicVolume" (default 0.35) on the main menu's music and on the
//     race's music, whichever is there;
//   - the control choice: "ControlUI" and "ControllerType", which together
//     are the one record of how the player controls the bike (see
//     OptionSteps.h), as the vehicle package's touch controls on or off
//     and their controller type, so the choice holds from one run to the
//     next and every screen shows it. Nothing else writes the package's
//     mobileControllerEnabled or mobileController during a race.
//
// While the on-screen controls are off, a finger landing on the screen
// (not the mouse) brings them up through the same choice, stored, so the
// next race starts with them too.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class Veloq_QualitySettingsApplier : public eng::Behaviour {
public:
    // The object the main menu's music lives on.
    static constexpr const char* MenuSoundtrackName = "Main Menu Soundtrack";

    // The remembered instance, else the one found in the scene (remembered).
    static Veloq_QualitySettingsApplier* Instance();

    // Puts every stored option into effect. At start in a race scene the
    // listener volume is left to the race's fade-in, whose target it is.
    void Check();

    // Anti-aliasing samples of engine level 0..3 (what choosing the level
    // sets).
    static int LevelSamples(int level);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    eng::Subscription changed_;
    bool applyingAtStart_ = false;
};
