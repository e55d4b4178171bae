/*
 * Builds the axis table the game starts with. Small helpers fill in the tuning for one kind of
 * entry each, and DefaultInputAxes appends their results in a fixed order. Two names, Horizontal
 * and Vertical, appear twice, once for keys and once for the stick, so a lookup by name has to
 * consider all entries with that name.
 */
#include "engine/input/InputAxis.h"

namespace eng {

namespace {

// Leaves type, gravity, sensitivity and snap at the struct's defaults: at 3 units per second a
// held key takes a third of a second to go from 0 to 1.
InputAxis Keys(std::string name, std::vector<InputBinding> negative, std::vector<InputBinding> positive) {
    InputAxis a;
    a.name = std::move(name);
    a.negative = std::move(negative);
    a.positive = std::move(positive);
    return a;
}

// A button-style entry: reaches 1 at once and drops at once.
InputAxis Button(std::string name, std::vector<InputBinding> positive) {
    InputAxis a = Keys(std::move(name), {}, std::move(positive));
    // At 60 frames per second one step is 1000 / 60, about 16.7, far beyond the full range of 1,
    // so no ramp is visible.
    a.gravity = 1000.0f;
    a.sensitivity = 1000.0f;
    return a;
}

InputAxis Stick(std::string name, GamepadAxis axis) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxis::Type::GamepadAxis;
    a.padAxis = axis;
    a.gravity = 0.0f;
    // With the rescaling beyond the dead zone, a stick at 0.595 gives (0.595 - 0.19) / 0.81 = 0.5.
    a.dead = 0.19f;
    a.sensitivity = 1.0f;
    a.snap = false;
    return a;
}

InputAxis MouseAxis(std::string name, int axis) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxis::Type::MouseMovement;
    a.mouseAxis = axis;
    a.gravity = 0.0f;
    a.dead = 0.0f;
    // A pointer movement of 20 pixels in a frame reads 2, so these axes are not limited to -1..1.
    a.sensitivity = 0.1f;
    a.snap = false;
    return a;
}

}  // namespace

std::vector<InputAxis> DefaultInputAxes() {
    using B = InputBinding;
    using K = KeyCode;
    using P = GamepadButton;
    std::vector<InputAxis> axes;
    axes.push_back(Keys("Horizontal", {B::Key(K::LeftArrow), B::Key(K::A), B::Pad(P::DPadLeft)},
                        {B::Key(K::RightArrow), B::Key(K::D), B::Pad(P::DPadRight)}));
    axes.push_back(Keys("Vertical", {B::Key(K::DownArrow), B::Key(K::S), B::Pad(P::DPadDown)},
                        {B::Key(K::UpArrow), B::Key(K::W), B::Pad(P::DPadUp)}));
    axes.push_back(Stick("Horizontal", GamepadAxis::LeftX));
    axes.push_back(Stick("Vertical", GamepadAxis::LeftY));
    axes.push_back(Button("Fire1", {B::Key(K::LeftControl), B::Mouse(0), B::Pad(P::A)}));
    axes.push_back(Button("Fire2", {B::Key(K::LeftAlt), B::Mouse(1), B::Pad(P::B)}));
    axes.push_back(Button("Fire3", {B::Key(K::LeftShift), B::Mouse(2), B::Pad(P::X)}));
    axes.push_back(Button("Jump", {B::Key(K::Space), B::Pad(P::A)}));
    axes.push_back(Button("Submit", {B::Key(K::Return), B::Key(K::KeypadEnter), B::Key(K::Space), B::Pad(P::A)}));
    axes.push_back(Button("Cancel", {B::Key(K::Escape), B::Pad(P::B)}));
    axes.push_back(MouseAxis("Mouse X", 0));
    axes.push_back(MouseAxis("Mouse Y", 1));
    axes.push_back(MouseAxis("Mouse ScrollWheel", 2));
    return axes;
}

}  // namespace eng
