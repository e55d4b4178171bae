/*
 * Moves option values between the UI controls, the preference store and the listeners that apply
 * them. Enabling the page fills the controls from the stored or active values without firing their
 * events. A change runs the other way: the control's event calls a setter, which stores the value
 * and then raises OnOptionsChanged, so listeners reread the store. Toggles that form a choice take
 * a further step, in which the whole set is shown again from the choice in force.
 */
#include "options/Veloq_UIOptionsManager.h"

#include <functional>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "options/OptionSteps.h"
#include "profile/PrefKeys.h"
#include "vehicle/Drivo_Settings.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_UIOptionsManager> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_UIOptionsManager instance", [] { instance_.reset(); }};
}  // namespace

namespace {

using Type = Drivo_Settings::MobileController;

// Sets a toggle silently: a notifying change would run the listeners from BindControls and be
// handled as a click. Empty references are skipped, so a page may leave toggles out.
void SetOn(const eng::Ref<eng::Toggle>& toggle, bool on) {
    if (eng::Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(on);
}

// A null toggle stores nothing and the old value stands; the calling setter still raises the
// event.
void StoreFlag(std::string_view key, const eng::Toggle* toggle) {
    if (toggle) eng::TypedPrefs::SetBool(key, toggle->isOn());
}

}  // namespace

Veloq_UIOptionsManager* Veloq_UIOptionsManager::Instance() {
    if (Veloq_UIOptionsManager* current = instance_.get()) return current;
    // A search that finds nothing leaves the reference empty, so the next call searches again.
    instance_ = eng::FindObjectOfType<Veloq_UIOptionsManager>();
    return instance_.get();
}

void Veloq_UIOptionsManager::Awake() {
    // The first instance keeps the place; one that wakes later does not replace it.
    if (!instance_) instance_ = this;
}

void Veloq_UIOptionsManager::OnDestroy() {
    // Destroying a second instance must not clear the reference to the remembered one.
    if (instance_.get() == this) instance_.reset();
}

void Veloq_UIOptionsManager::Raise() { OnOptionsChanged.Raise(); }

// --- showing the stored values ------------------------------------------------------

void Veloq_UIOptionsManager::OnEnable() { ShowStoredValues(); }

void Veloq_UIOptionsManager::ShowStoredValues() {
    // One toggle per controller type, the steering wheel's included, so the
    // set shows exactly the type in use (none with keyboard-only control,
    // as the pause panel's KEYBOARD says).
    if (touch && tilt && joystick) ShowControllerChoice();
    ShowQualityChoice();
    ShowRaceCameraChoice();
    SetOn(antiAliasing, eng::TypedPrefs::GetBool(PrefKeys::AntiAliasing, PrefKeys::AntiAliasingDefault));
    SetOn(shadows, eng::TypedPrefs::GetBool(PrefKeys::Shadows, PrefKeys::ShadowsDefault));
    if (eng::Slider* s = drawDistance.get()) {
        s->SetValueWithoutNotify(static_cast<float>(eng::Prefs::GetInt(PrefKeys::DrawDistance, PrefKeys::DrawDistanceDefault)));
    }
    if (eng::Slider* s = masterVolume.get()) {
        s->SetValueWithoutNotify(eng::Prefs::GetFloat(PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault));
    }
    if (eng::Slider* s = musicVolume.get()) {
        s->SetValueWithoutNotify(eng::Prefs::GetFloat(PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault));
    }
}

void Veloq_UIOptionsManager::ShowQualityChoice() {
    // The engine's level, which a stored choice has been put into.
    const int level = eng::QualitySettings::GetQualityLevel();
    // Level 3 has no toggle here, so at that level the three keep the state they had.
    if (level >= 0 && level <= 2) {
        SetOn(low, level == 0);
        SetOn(med, level == 1);
        SetOn(high, level == 2);
    }
}

void Veloq_UIOptionsManager::ShowControllerChoice() {
    // -1 matches no type, so keyboard-only control turns all four toggles off even though a
    // controller type may still be stored. With on-screen controls and a stored type of 2, only
    // steeringWheel is on.
    const int type = VeloqOptions::CurrentControl() == VeloqOptions::ControlKeyboard
                         ? -1
                         : eng::Prefs::GetInt(PrefKeys::ControllerType, PrefKeys::ControllerTypeDefault);
    SetOn(touch, type == 0);
    SetOn(tilt, type == 1);
    SetOn(steeringWheel, type == 2);
    SetOn(joystick, type == 3);
}

void Veloq_UIOptionsManager::ShowRaceCameraChoice() {
    // Any stored value other than the gameplay camera's shows as the chase camera, so exactly one
    // of the two is on.
    const bool gameplay =
        eng::Prefs::GetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraDefault) == PrefKeys::RaceCameraGameplay;
    SetOn(chaseCamera, !gameplay);
    SetOn(gameplayCamera, gameplay);
}

// --- setters -------------------------------------------------------------------------

void Veloq_UIOptionsManager::SetQuality(eng::Toggle* toggle) {
    if (!toggle) return;
    // Expects the toggle's state from before the click. Off means this level is being chosen; on
    // means the lit toggle was clicked, which clears it and stores nothing. BindControls restores
    // that earlier state and relights the set afterwards.
    if (toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        return;
    }
    // The object's name picks the level, so renaming a toggle's object breaks its choice. An
    // unknown name changes no level but still raises the event.
    const std::string& which = toggle->gameObject()->name();
    if (which == "Low") {
        VeloqOptions::ChooseQuality(0);
        SetOn(high, false);
        SetOn(med, false);
    } else if (which == "Medium") {
        VeloqOptions::ChooseQuality(1);
        SetOn(low, false);
        SetOn(high, false);
    } else if (which == "High") {
        VeloqOptions::ChooseQuality(2);
        SetOn(low, false);
        SetOn(med, false);
    }
    Raise();
}

void Veloq_UIOptionsManager::SetControllerType(eng::Toggle* toggle) {
    if (!toggle) return;
    // Follows the same rule as SetQuality: the toggle must hold its state from before the click,
    // and one that is already on stores nothing.
    if (toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        return;
    }
    const std::string& which = toggle->gameObject()->name();
    // Choosing a touch controller brings the on-screen controls up with it.
    auto choose = [](Type type) { VeloqOptions::ChooseControllerType(static_cast<int>(type)); };
    if (which == "Touchscreen") {
        choose(Type::TouchScreen);
        SetOn(touch, true);
        SetOn(tilt, false);
        SetOn(joystick, false);
    } else if (which == "Accelerometer") {
        choose(Type::Gyro);
        SetOn(tilt, true);
        SetOn(touch, false);
        SetOn(joystick, false);
    } else if (which == "SteeringWheel") {
        // Touches no toggle here; in the bound path ShowControllerChoice sets all four afterwards.
        choose(Type::SteeringWheel);
    } else if (which == "Joystick") {
        choose(Type::Joystick);
        SetOn(joystick, true);
        SetOn(touch, false);
        SetOn(tilt, false);
    }
    Raise();
}

void Veloq_UIOptionsManager::SetShadows(eng::Toggle* toggle) {
    // Stored before the event goes out, because listeners read the store and not the toggle.
    StoreFlag(PrefKeys::Shadows, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetAntiAliasing(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::AntiAliasing, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetLensFlare(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::LensFlare, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetAO(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::AO, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetBloom(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::Bloom, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetSSR(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::SSR, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetMotionBlur(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::MotionBlur, toggle);
    Raise();
}
void Veloq_UIOptionsManager::SetRTReflections(eng::Toggle* toggle) {
    StoreFlag(PrefKeys::RTReflections, toggle);
    Raise();
}

void Veloq_UIOptionsManager::SetDrawDistance(eng::Slider* slider) {
    // The cast drops the fraction: a slider at 299.7 stores 299.
    if (slider) eng::Prefs::SetInt(PrefKeys::DrawDistance, static_cast<int>(slider->value()));
    Raise();
}
void Veloq_UIOptionsManager::SetMasterVolume(eng::Slider* slider) {
    if (slider) eng::Prefs::SetFloat(PrefKeys::MasterVolume, slider->value());
    Raise();
}
void Veloq_UIOptionsManager::SetMusicVolume(eng::Slider* slider) {
    if (slider) eng::Prefs::SetFloat(PrefKeys::MusicVolume, slider->value());
    Raise();
}

void Veloq_UIOptionsManager::SetRaceCamera(eng::Toggle* toggle) {
    if (!toggle) return;
    if (toggle->isOn()) {
        toggle->SetIsOnWithoutNotify(false);
        return;
    }
    const std::string& which = toggle->gameObject()->name();
    if (which == "ChaseCamera") {
        eng::Prefs::SetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraChase);
    } else if (which == "GameplayCamera") {
        eng::Prefs::SetInt(PrefKeys::RaceCamera, PrefKeys::RaceCameraGameplay);
    } else {
        // Unlike the quality and controller setters, an unknown name leaves without raising the
        // event.
        return;
    }
    Raise();
}

// Raises the event with nothing newly stored, which makes listeners apply the present values
// again.
void Veloq_UIOptionsManager::OnUpdate() { Raise(); }

void Veloq_UIOptionsManager::QuitGame() { eng::Application::Quit(); }

// --- wiring ---------------------------------------------------------------------------

void Veloq_UIOptionsManager::BindControls() {
    // A click has already flipped the toggle when its event arrives; the
    // choice setters want the state before it, then the set shows the
    // stored choice.
    auto choice = [this](const eng::Ref<eng::Toggle>& ref, void (Veloq_UIOptionsManager::*setter)(eng::Toggle*),
                         void (Veloq_UIOptionsManager::*show)()) {
        // The reference is read once, at binding: a toggle assigned after BindControls gets no
        // listener.
        eng::Toggle* t = ref.get();
        if (!t) return;
        eng::Ref<eng::Toggle> self = t;
        t->onValueChanged.AddListener(this, [this, self, setter, show](bool nowOn) {
            eng::Toggle* toggle = self.get();
            // The reference is read again at each event, so one that has become empty ends the
            // handler here.
            if (!toggle) return;
            // Puts back the state before the click, silently so this listener does not run again.
            // Clicking an unlit Medium arrives as true: the toggle goes back to off, SetQuality
            // chooses level 1, and the show step sets the toggles from the engine's level.
            // Clicking a lit Medium arrives as false: it goes back to on, SetQuality clears it
            // without storing, and the show step lights it again. A choice therefore cannot be
            // clicked away.
            toggle->SetIsOnWithoutNotify(!nowOn);
            (this->*setter)(toggle);
            (this->*show)();
        });
    };
    for (const auto* ref : {&touch, &tilt, &steeringWheel, &joystick}) {
        choice(*ref, &Veloq_UIOptionsManager::SetControllerType, &Veloq_UIOptionsManager::ShowControllerChoice);
    }
    for (const auto* ref : {&low, &med, &high}) {
        choice(*ref, &Veloq_UIOptionsManager::SetQuality, &Veloq_UIOptionsManager::ShowQualityChoice);
    }
    for (const auto* ref : {&chaseCamera, &gameplayCamera}) {
        choice(*ref, &Veloq_UIOptionsManager::SetRaceCamera, &Veloq_UIOptionsManager::ShowRaceCameraChoice);
    }

    // Independent switches need no step back: StoreFlag wants the state after the click, which the
    // toggle already holds.
    auto flag = [this](const eng::Ref<eng::Toggle>& ref, void (Veloq_UIOptionsManager::*setter)(eng::Toggle*)) {
        eng::Toggle* t = ref.get();
        if (!t) return;
        eng::Ref<eng::Toggle> self = t;
        t->onValueChanged.AddListener(this, [this, self, setter](bool) { (this->*setter)(self.get()); });
    };
    flag(antiAliasing, &Veloq_UIOptionsManager::SetAntiAliasing);
    flag(shadows, &Veloq_UIOptionsManager::SetShadows);

    // The event's own value is ignored, as the setters read it from the slider. Each change is
    // stored and raised at once, so a drag takes effect while it moves.
    auto slide = [this](const eng::Ref<eng::Slider>& ref, void (Veloq_UIOptionsManager::*setter)(eng::Slider*)) {
        eng::Slider* s = ref.get();
        if (!s) return;
        eng::Ref<eng::Slider> self = s;
        s->onValueChanged.AddListener(this, [this, self, setter](float) { (this->*setter)(self.get()); });
    };
    slide(drawDistance, &Veloq_UIOptionsManager::SetDrawDistance);
    slide(masterVolume, &Veloq_UIOptionsManager::SetMasterVolume);
    slide(musicVolume, &Veloq_UIOptionsManager::SetMusicVolume);
}
