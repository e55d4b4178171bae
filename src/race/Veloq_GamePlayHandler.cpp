#include "race/Veloq_GamePlayHandler.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "profile/PrefKeys.h"

Veloq_GamePlayHandler* Veloq_GamePlayHandler::Instance() {
    if (Veloq_GamePlayHandler* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<Veloq_GamePlayHandler>();
    return instance_.get();
}

int Veloq_GamePlayHandler::EndMileageForLevel(int level) {
    if (level < 0 || level >= LevelCount) return 0;
    if (level == 0) return 1000;
    if (level <= 4) return 2000;
    if (level <= 9) return 3000;
    if (level <= 19) return 4000;
    return 5000;
}

float Veloq_GamePlayHandler::LevelTimeForLevel(int level) {
    if (level < 0 || level >= LevelCount) return 0.f;
    if (level == 0) return 55.f;
    if (level == 1) return 50.f;
    if (level <= 3) return 45.f;
    return 40.f;
}

void Veloq_GamePlayHandler::Awake() {
    if (!instance_) instance_ = this;
    ReadPlayerChoices();
}

void Veloq_GamePlayHandler::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void Veloq_GamePlayHandler::ReadPlayerChoices() {
    selectedCarIndex =
        eng::Prefs::GetInt(PrefKeys::SelectedPlayerCarIndex, PrefKeys::SelectedPlayerCarIndexDefault);
    selectedModeIndex =
        eng::Prefs::GetInt(PrefKeys::SelectedModeIndex, PrefKeys::SelectedModeIndexDefault);
    if (selectedModeIndex >= 0 && selectedModeIndex <= 3) {
        mode = static_cast<Mode>(selectedModeIndex);
    } else {
        eng::Debug::LogWarning("Stored mode index " + std::to_string(selectedModeIndex) +
                               " is not a mode; keeping the scene's mode");
    }
    Level = eng::Prefs::GetInt(PrefKeys::Level, PrefKeys::LevelDefault);
    FillLevelTables();
}

void Veloq_GamePlayHandler::FillLevelTables() {
    EndMileages.assign(LevelCount, 0);
    LevelTimes.assign(LevelCount, 0.f);
    for (int i = 0; i < LevelCount; ++i) {
        EndMileages[static_cast<size_t>(i)] = EndMileageForLevel(i);
        LevelTimes[static_cast<size_t>(i)] = LevelTimeForLevel(i);
    }
}

void Veloq_GamePlayHandler::Paused() {
    bool wasPaused = paused;
    paused = !paused;
    if (wasPaused) {
        OnResumed.Raise();
    } else {
        OnPaused.Raise();
    }
}

int Veloq_GamePlayHandler::CurrentEndMileage() const {
    if (Level < 0 || Level >= static_cast<int>(EndMileages.size())) return 0;
    return EndMileages[static_cast<size_t>(Level)];
}

float Veloq_GamePlayHandler::CurrentLevelTime() const {
    if (Level < 0 || Level >= static_cast<int>(LevelTimes.size())) return 0.f;
    return LevelTimes[static_cast<size_t>(Level)];
}
