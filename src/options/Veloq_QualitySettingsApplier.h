// Puts the stored options into effect: at start and on every change of the
// options (while enabled). What it applies:
//   - the quality choice "QualityLv" (default 0) as the engine's quality
//     level, then "AntiAliasing" (default on: the level's sample count, at
//     least 2) and "Shadows" (default off) over it;
//   - "DrawDistance" (default 300) as the main camera's far clip distance;
//   - "MasterVolume" (default 1) as the listener volume;
//   - "MusicVolume" (default 0.35) on the main menu's music and on the
//     race's music, whichever is there;
//   - "ControllerType" (default 0) as the vehicle package's touch controller
//     type, so the player's choice holds from one run to the next.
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

private:
    eng::Subscription changed_;
    static inline eng::Ref<Veloq_QualitySettingsApplier> instance_;
};
