// The full options menu: controller type, quality level, anti-aliasing,
// shadows, the race camera and the post-processing switches as toggles; draw distance,
// master and music volume as sliders. Each setter stores its value in the
// preference store and raises OnOptionsChanged, on which the settings
// applier puts the values into effect.
//
// The choice setters (SetQuality, SetControllerType) take the toggle as it
// stood before the player's click: a toggle that was on is switched off and
// nothing else happens; one that was off selects by its object name ("Low",
// "Medium", "High"; "Touchscreen", "Accelerometer", "SteeringWheel",
// "Joystick"). BindControls wires the toggles and sliders that way and then
// shows the stored choice again, so each set behaves as radio buttons.
//
// When enabled the controls show the stored values (without raising
// anything): the controller type while on-screen controls are chosen (with
// keyboard-only control all four controller toggles are off, matching the
// pause panel), the quality from the engine's level. Choosing a controller
// type brings the on-screen controls up with it (see OptionSteps.h).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Slider;
class Toggle;
}  // namespace eng

class Veloq_UIOptionsManager : public eng::Behaviour {
public:
    using OptionsChanged = eng::Event<>;
    // Static: listeners unsubscribe when disabled.
    static inline OptionsChanged OnOptionsChanged;

    // The remembered instance, else the one found in the scene (remembered).
    static Veloq_UIOptionsManager* Instance();

    eng::Ref<eng::Toggle> touch, tilt, joystick;
    // Not one of the classic three: shown on for the steering-wheel type.
    eng::Ref<eng::Toggle> steeringWheel;
    eng::Ref<eng::Toggle> low, med, high;
    eng::Ref<eng::Toggle> antiAliasing, shadows;
    eng::Ref<eng::Slider> drawDistance, masterVolume, musicVolume;
    // The race camera ("RaceCamera"): "ChaseCamera" or "GameplayCamera",
    // shown as radio buttons; the choice is used from the next race on.
    eng::Ref<eng::Toggle> chaseCamera, gameplayCamera;

    void SetQuality(eng::Toggle* toggle);
    void SetControllerType(eng::Toggle* toggle);
    void SetShadows(eng::Toggle* toggle);
    void SetAntiAliasing(eng::Toggle* toggle);
    void SetLensFlare(eng::Toggle* toggle);
    void SetAO(eng::Toggle* toggle);
    void SetBloom(eng::Toggle* toggle);
    void SetSSR(eng::Toggle* toggle);
    void SetMotionBlur(eng::Toggle* toggle);
    void SetRTReflections(eng::Toggle* toggle);
    void SetDrawDistance(eng::Slider* slider);
    void SetMasterVolume(eng::Slider* slider);
    void SetMusicVolume(eng::Slider* slider);
    // Takes the toggle as it stood before the click, like SetQuality.
    void SetRaceCamera(eng::Toggle* toggle);
    void OnUpdate();
    void QuitGame();

    // Shows the stored values on the controls (what enabling does).
    void ShowStoredValues();
    // Connects the referenced toggles and sliders to the setters.
    void BindControls();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowQualityChoice();
    void ShowControllerChoice();
    void ShowRaceCameraChoice();
    void Raise();
};
