#include "options/Veloq_QualitySettingsApplier.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "options/OptionSteps.h"
#include "options/Veloq_UIOptionsManager.h"
#include "profile/PrefKeys.h"
#include "race/Veloq_GamePlayHandler.h"
#include "vehicle/Drivo_Settings.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_QualitySettingsApplier> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_QualitySettingsApplier instance", [] { instance_.reset(); }};
}  // namespace

Veloq_QualitySettingsApplier* Veloq_QualitySettingsApplier::Instance() {
    if (Veloq_QualitySettingsApplier* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<Veloq_QualitySettingsApplier>();
    return instance_.get();
}

void Veloq_QualitySettingsApplier::Awake() {
    if (!instance_) instance_ = this;
}

void Veloq_QualitySettingsApplier::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void Veloq_QualitySettingsApplier::Start() {
    applyingAtStart_ = true;
    Check();
    applyingAtStart_ = false;
}

void Veloq_QualitySettingsApplier::OnEnable() {
    changed_ = Veloq_UIOptionsManager::OnOptionsChanged.Subscribe([this] { Check(); });
}

void Veloq_QualitySettingsApplier::OnDisable() { changed_.Reset(); }

int Veloq_QualitySettingsApplier::LevelSamples(int level) {
    static constexpr int kSamples[] = {0, 2, 4, 8};
    return kSamples[std::clamp(level, 0, 3)];
}

void Veloq_QualitySettingsApplier::Check() {
    // Choosing a level resets its switches, so the level goes first and
    // only when it differs. With no level chosen the engine keeps its own
    // and its switches, unless the player set one of them.
    if (VeloqOptions::QualityStored()) {
        const int level = VeloqOptions::StoredQuality();
        if (eng::QualitySettings::GetQualityLevel() != level) eng::QualitySettings::SetQualityLevel(level);
    }
    const bool levelChosen = VeloqOptions::QualityStored();
    if (levelChosen || eng::Prefs::HasKey(PrefKeys::AntiAliasing)) {
        const bool antiAliasing = eng::TypedPrefs::GetBool(PrefKeys::AntiAliasing, PrefKeys::AntiAliasingDefault);
        const int samples = LevelSamples(eng::QualitySettings::GetQualityLevel());
        eng::QualitySettings::SetAntiAliasing(antiAliasing ? std::max(2, samples) : 0);
    }
    if (levelChosen || eng::Prefs::HasKey(PrefKeys::Shadows)) {
        eng::QualitySettings::SetShadows(eng::TypedPrefs::GetBool(PrefKeys::Shadows, PrefKeys::ShadowsDefault));
    }

    if (eng::Camera* camera = eng::Camera::main()) {
        camera->farClipPlane =
            static_cast<float>(eng::Prefs::GetInt(PrefKeys::DrawDistance, PrefKeys::DrawDistanceDefault));
    }
    // A race fades its sound in from silence up to this same stored volume;
    // setting it at the race's start would cut the fade short, so there the
    // race keeps the listener. Any later change of the options applies at once.
    if (!applyingAtStart_ || !Veloq_GamePlayHandler::Instance()) {
        eng::AudioListener::SetVolume(eng::Prefs::GetFloat(PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault));
    }

    const float music = eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault);
    if (eng::GameObject* menuMusic = eng::GameObject::Find(MenuSoundtrackName)) {
        if (auto* source = menuMusic->GetComponent<eng::AudioSource>()) source->SetVolume(music);
    }
    if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) {
        if (eng::AudioSource* source = race->soundtrack.get()) source->SetVolume(music);
    }

    VeloqOptions::ApplyControls();
}

void Veloq_QualitySettingsApplier::Update() {
    // A finger on the screen means a touch screen: bring the on-screen
    // controls up. The mouse (also when it acts as a finger) never does, as
    // a desktop player clicks the HUD's buttons with it.
    if (Drivo_Settings::Instance()->mobileControllerEnabled) return;
    for (const eng::Touch& touch : eng::Input::touches()) {
        if (touch.fingerId == eng::Input::kMouseFingerId || touch.phase != eng::TouchPhase::Began) continue;
        const int type = VeloqOptions::StoredControllerType();
        VeloqOptions::ChooseControl(type == static_cast<int>(Drivo_Settings::MobileController::SteeringWheel)
                                        ? VeloqOptions::ControlWheel
                                        : VeloqOptions::ControlButtons);
        eng::Debug::Log("A touch brought the on-screen controls up");
        VeloqOptions::RaiseOptionsChanged();
        return;
    }
}
