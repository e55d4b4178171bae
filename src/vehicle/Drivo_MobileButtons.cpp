/*
 * Shows the on-screen controls that suit the chosen controller type, reads them and writes the
 * sums into the shared control record. CheckController decides whether the controls are up at all.
 * While they are, Update runs a fixed sequence: ApplyControllerType arranges the controls and
 * smooths the tilt, the buttons are read into the member fields, and FeedDrivo copies those into
 * mobileInputs and stamps the frame. Drivo_InputManager compares that stamp with the current frame
 * to decide whether to merge its own reading.
 */
#include "vehicle/Drivo_MobileButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_SceneManager.h"
#include "vehicle/Drivo_UIController.h"
#include "vehicle/Drivo_UIJoystick.h"
#include "vehicle/Drivo_UISteeringWheelController.h"

Drivo_Inputs Drivo_MobileButtons::mobileInputs{};
int Drivo_MobileButtons::lastFedFrame = -1;

namespace {
// The shared control record and its frame mark start empty in every run.
const eng::ResetRegistration kReset{"mobile inputs", [] {
    Drivo_MobileButtons::mobileInputs = {};
    Drivo_MobileButtons::lastFedFrame = -1;
}};
}  // namespace

namespace {

using Type = Drivo_Settings::MobileController;

// An unset reference gives null, which SetShown and IsShown accept, so a layout may leave out
// controls it does not have.
template <typename T>
eng::GameObject* ObjectOf(const eng::Ref<T>& ref) {
    T* c = ref.get();
    return c ? c->gameObject() : nullptr;
}

// Shows or hides an object only when its state differs.
void SetShown(eng::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

bool IsShown(eng::GameObject* go) { return go && go->activeSelf(); }

// Asks Existing() rather than Instance(), so this check does not create a registry in a scene that
// has none.
Drivo_CarControllerV3* PlayerVehicle() {
    Drivo_SceneManager* registry = Drivo_SceneManager::Existing();
    return registry ? registry->playerVehicle() : nullptr;
}

}  // namespace

float Drivo_MobileButtons::GetInput(const Drivo_UIController* button) { return button ? button->input : 0.0f; }

// The brake's authored position must be saved before the first Update, because the Gyro type moves
// the button and the other types put it back from this copy.
void Drivo_MobileButtons::Start() {
    if (eng::GameObject* brake = ObjectOf(brakeButton)) {
        brakeHomePosition_ = brake->transform()->position();
        brakeHomeKnown_ = true;
    }
    CheckController();
}

// The callback captures this, so the subscription must not outlive the enabled state; OnDisable
// drops it.
void Drivo_MobileButtons::OnEnable() {
    vehicleChanged_ = Drivo_SceneManager::OnVehicleChanged.Subscribe([this] { CheckController(); });
}

void Drivo_MobileButtons::OnDisable() {
    vehicleChanged_.Reset();
    // The sensor costs battery; it is only wanted while tilt steers.
    if (gyroUsed_) SetGyro(false);
}

// Decides from the present state and not from what triggered it, so it can be called repeatedly
// and from Start, the vehicle event or Update alike.
void Drivo_MobileButtons::CheckController() {
    controlsShown_ = PlayerVehicle() && Drivo_Settings::Instance()->mobileControllerEnabled;
    if (controlsShown_) EnableButtons();
    else DisableButtons();
}

// Clears this object's readings together with the record. That matters for gyroInput, which is
// smoothed from its previous value and would otherwise carry an old tilt into the next use.
// Clutch, gear and camera fields stay as they are.
void Drivo_MobileButtons::ReleaseRecord() {
    throttleInput = brakeInput = leftInput = rightInput = 0.0f;
    steeringWheelInput = handbrakeInput = boostInput = gyroInput = joystickInput = 0.0f;
    mobileInputs.throttleInput = 0.0f;
    mobileInputs.brakeInput = 0.0f;
    mobileInputs.steerInput = 0.0f;
    mobileInputs.handbrakeInput = 0.0f;
    mobileInputs.boostInput = 0.0f;
}

// Shows controls of several types at once; ApplyControllerType then hides those the chosen type
// does not use.
void Drivo_MobileButtons::EnableButtons() {
    SetShown(ObjectOf(gasButton), true);
    SetShown(ObjectOf(leftButton), true);
    SetShown(ObjectOf(rightButton), true);
    SetShown(ObjectOf(brakeButton), true);
    SetShown(ObjectOf(steeringWheel), true);
    SetShown(ObjectOf(handbrakeButton), true);
    SetShown(ObjectOf(NOSButton), canUseNos);
    SetShown(ObjectOf(NOSButtonSteeringWheel), canUseNos);
    SetShown(ObjectOf(joystick), true);
}

void Drivo_MobileButtons::DisableButtons() {
    SetShown(ObjectOf(gasButton), false);
    SetShown(ObjectOf(gradualGasButton), false);
    SetShown(ObjectOf(leftButton), false);
    SetShown(ObjectOf(rightButton), false);
    SetShown(ObjectOf(brakeButton), false);
    SetShown(ObjectOf(steeringWheel), false);
    SetShown(ObjectOf(handbrakeButton), false);
    SetShown(ObjectOf(NOSButton), false);
    SetShown(ObjectOf(NOSButtonSteeringWheel), false);
    SetShown(ObjectOf(joystick), false);
    SetShown(gearButton.get(), false);
}

// gyroUsed_ mirrors the request to the sensor, and callers test it first so that the sensor is
// switched on a change and not each frame.
void Drivo_MobileButtons::SetGyro(bool on) {
    eng::Input::SetAccelerometerEnabled(on);
    gyroUsed_ = on;
}

void Drivo_MobileButtons::MoveBrakeButton(const eng::Vector3& worldPosition) {
    if (eng::GameObject* brake = ObjectOf(brakeButton)) brake->transform()->SetPosition(worldPosition);
}

void Drivo_MobileButtons::ApplyControllerType(Type type) {
    eng::GameObject* wheel = ObjectOf(steeringWheel);
    eng::GameObject* stick = ObjectOf(joystick);
    eng::GameObject* left = ObjectOf(leftButton);
    eng::GameObject* right = ObjectOf(rightButton);
    eng::GameObject* nos = ObjectOf(NOSButton);

    // Leaving Gyro must also clear the smoothed tilt, since FeedDrivo adds gyroInput to the
    // steering whatever the type is.
    if (type != Type::Gyro) {
        if (gyroUsed_) SetGyro(false);
        gyroInput = 0.0f;
    }
    switch (type) {
        case Type::TouchScreen:
            SetShown(wheel, false);
            SetShown(stick, false);
            SetShown(nos, canUseNos);
            if (brakeHomeKnown_) MoveBrakeButton(brakeHomePosition_);
            SetShown(left, true);
            SetShown(right, true);
            break;
        case Type::Gyro: {
            if (!gyroUsed_) SetGyro(true);
            const float tilt = eng::Input::acceleration().x * Drivo_Settings::Instance()->gyroSensitivity;
            // Moves a fraction of the remaining distance per frame. With a frame of 0.02 s the
            // fraction is 0.1, so a tilt of 1 reads 0.1, then 0.19. The clamp keeps a frame longer
            // than 0.2 s from overshooting the target.
            gyroInput += (tilt - gyroInput) * eng::Mathf::Clamp01(eng::Time::deltaTime() * 5.0f);
            // The steering buttons are hidden under Gyro, so the brake takes the left one's place.
            if (left) MoveBrakeButton(left->transform()->position());
            SetShown(wheel, false);
            SetShown(stick, false);
            SetShown(left, false);
            SetShown(right, false);
            SetShown(nos, canUseNos);
            break;
        }
        case Type::SteeringWheel:
            if (!IsShown(wheel)) {
                SetShown(wheel, true);
                if (brakeHomeKnown_) MoveBrakeButton(brakeHomePosition_);
            }
            SetShown(nos, false);
            SetShown(ObjectOf(NOSButtonSteeringWheel), canUseNos);
            SetShown(stick, false);
            SetShown(left, false);
            SetShown(right, false);
            break;
        case Type::Joystick:
            SetShown(wheel, false);
            SetShown(nos, canUseNos);
            if (!IsShown(stick)) {
                SetShown(stick, true);
                if (brakeHomeKnown_) MoveBrakeButton(brakeHomePosition_);
            }
            SetShown(left, false);
            SetShown(right, false);
            break;
    }
}

void Drivo_MobileButtons::Update() {
    const Drivo_Settings* settings = Drivo_Settings::Instance();
    // The options switch the touch controls on and off during a race; they
    // show or hide in the next frame. Switched off under a player who was
    // holding a control, the record lets go of what they held.
    const bool wanted = settings->mobileControllerEnabled && PlayerVehicle();
    if (wanted != controlsShown_) {
        const bool wereShown = controlsShown_;
        CheckController();
        // Nothing is released if touch has not written in this run (the mark is still -1), so
        // values from another source are left alone. Without a vehicle the record also keeps its
        // last values.
        if (wereShown && !controlsShown_ && PlayerVehicle() && lastFedFrame >= 0) ReleaseRecord();
    }
    // Touch controls off, or nothing to drive: the controls stay as
    // CheckController left them (hidden) and the record keeps its values.
    if (!wanted) {
        // ApplyControllerType is not reached from here, so the sensor has to be switched off
        // separately.
        if (gyroUsed_) SetGyro(false);
        return;
    }

    // Comes before the readings because it updates gyroInput. It uses the canUseNos that FeedDrivo
    // stored last time, so the NOS buttons follow a change of vehicle one frame late.
    ApplyControllerType(settings->mobileController);

    // The two gas buttons may add up to more than 1, for example 0.7 + 0.6 = 1.3; the clamp after
    // the boost is added brings that back to 1.
    throttleInput = GetInput(gasButton.get()) + GetInput(gradualGasButton.get());
    brakeInput = GetInput(brakeButton.get());
    leftInput = GetInput(leftButton.get());
    rightInput = GetInput(rightButton.get());
    handbrakeInput = GetInput(handbrakeButton.get());
    // Clamped before it joins the throttle, so full NOS gives full throttle even with no gas
    // button held.
    boostInput = eng::Mathf::Clamp01(GetInput(NOSButton.get()) + GetInput(NOSButtonSteeringWheel.get()));
    throttleInput = eng::Mathf::Clamp01(throttleInput + boostInput);
    const Drivo_UISteeringWheelController* wheel = steeringWheel.get();
    steeringWheelInput = wheel ? wheel->input : 0.0f;
    const Drivo_UIJoystick* stick = joystick.get();
    joystickInput = stick ? stick->inputHorizontal() : 0.0f;

    FeedDrivo();
}

void Drivo_MobileButtons::FeedDrivo() {
    Drivo_CarControllerV3* vehicle = PlayerVehicle();
    if (!vehicle) return;
    canUseNos = vehicle->useNOS;
    mobileInputs.throttleInput = throttleInput;
    mobileInputs.brakeInput = brakeInput;
    // Left and right held together cancel, and the sum may pass 1: right at 1 with 0.5 from
    // another source gives 1.5.
    mobileInputs.steerInput = (rightInput - leftInput) + steeringWheelInput + gyroInput + joystickInput;
    mobileInputs.handbrakeInput = handbrakeInput;
    mobileInputs.boostInput = boostInput;
    // Stamped even when all values are 0, so a live mark means the touch controls wrote this
    // frame, not that one was pressed.
    lastFedFrame = eng::Time::frameCount();
}
