// The race controller of a race scene and the race-wide state it holds: the
// mode and lighting, the start flag, the pause and shift toggles, the NOS
// time of the current charge, the level with its end mileage and time limit,
// and the finish line.
//
// Exactly one lives in each race scene and none elsewhere; readers that also
// run outside a race (the bike in the garage showroom) test Instance() for
// none first. At creation it reads the player's choices from the preference
// store and fills the 200-entry level tables.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "profile/SharedTypes.h"

namespace eng {
class AudioSource;
class Transform;
}  // namespace eng
class Veloq_PlayerHandler;

class Veloq_GamePlayHandler : public eng::Behaviour {
public:
    static constexpr int LevelCount = 200;

    // The registered instance; while none is registered (first access, or the
    // remembered one went with its scene) the scene is searched and the find
    // remembered. None in a scene without a race controller.
    static Veloq_GamePlayHandler* Instance();

    // Raised by the pause toggle and at game over; the pause panels listen.
    static inline eng::Event<> OnPaused;
    static inline eng::Event<> OnResumed;

    // End mileage (metres) and time limit (seconds) of a level index 0..199,
    // as the tables hold them.
    static int EndMileageForLevel(int level);
    static float LevelTimeForLevel(int level);

    // --- race-wide state ---------------------------------------------------
    DayOrNight dayOrNight = DayOrNight::Day;  // authored per scene
    Mode mode = Mode::OneWay;
    eng::Ref<eng::Transform> spawnLocation;   // authored
    eng::Ref<Veloq_PlayerHandler> player;
    int selectedCarIndex = 0;
    int selectedModeIndex = 0;
    bool gameStarted = false;
    bool paused = false;
    float spawnSpeed = 20.f;                  // launch velocity is spawnSpeed / 1.75
    eng::Ref<eng::AudioSource> soundtrack;
    eng::TemplateRef EndObjTemplate;          // authored finish line
    eng::Ref<eng::GameObject> EndObj;
    std::vector<int> EndMileages;
    int Level = 0;
    std::vector<float> LevelTimes;
    bool shiftOn = false;
    float nosTimeLeft = 3.f;
    eng::Ref<eng::AudioSource> Bgm;           // authored second music source

    // Reads the selection, mode and level from the preference store and
    // fills the level tables (what the controller does at creation).
    void ReadPlayerChoices();
    void FillLevelTables();

    // The pause toggle: inverts `paused` and raises OnResumed when it was
    // paused, OnPaused otherwise.
    void Paused();

    // End mileage and time limit of the current level (0 and 0 outside the
    // tables, which a writer of "Level" never stores).
    int CurrentEndMileage() const;
    float CurrentLevelTime() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline eng::Ref<Veloq_GamePlayHandler> instance_;
};
