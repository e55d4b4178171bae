// Key edges across frames, virtual axes with their smoothing, named buttons
// and the gamepad feeding them.
#include <cmath>
#include <tuple>

#include "InputTestSupport.h"
#include "engine/platform/Log.h"

using eng::GamepadAxis;
using eng::GamepadButton;
using eng::Input;
using eng::KeyCode;
using inputtest::InputTest;

namespace {

// The three answers about one key, read within the same frame. They are independent flags: a tap
// inside one frame sets down and up while held stays false.
struct Edge {
    bool down, held, up;
};

// The braces fill the fields in declaration order, so the calls must stay in the order down, held,
// up.
Edge KeyEdge(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }

// Checks the flags one by one, so a failure shows which of them is wrong, and prints the step it
// happened at, since a test calls this several times for the same key.
void ExpectEdge(KeyCode k, Edge want, const char* when) {
    Edge got = KeyEdge(k);
    EXPECT_EQ(got.down, want.down) << when;
    EXPECT_EQ(got.held, want.held) << when;
    EXPECT_EQ(got.up, want.up) << when;
}

}  // namespace

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    // Scripted events wait in the backend until a frame polls them, so nothing is visible to Input
    // before the first Step.
    in().PressKey(KeyCode::Space);
    ExpectEdge(KeyCode::Space, {false, false, false}, "before the frame polls it");
    Step();
    ExpectEdge(KeyCode::Space, {true, true, false}, "pressed frame");
    // The named button follows the same edges as the key bound to it: down on the first frame
    // only, held after that, up on the frame of the release.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Step();
    ExpectEdge(KeyCode::Space, {false, true, false}, "held frame");
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    in().ReleaseKey(KeyCode::Space);
    Step();
    ExpectEdge(KeyCode::Space, {false, false, true}, "released frame");
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    Step();
    ExpectEdge(KeyCode::Space, {false, false, false}, "after");
}

TEST_F(InputTest, TapInsideOneFrameAndRepeatsAndFocusLoss) {
    // Press and release reach the same frame, so the key counts as pressed and released at once
    // without being held at the end of it. The Return key also supplies a newline to the typed
    // text.
    in().TapKey(KeyCode::Return);
    Step();
    ExpectEdge(KeyCode::Return, {true, false, true}, "tap between frames is not lost");
    EXPECT_EQ(Input::inputString(), "\n");

    in().PressKey(KeyCode::A);
    Step();
    // A is already held, so its repeat changes nothing. Backspace was never pressed, and a repeat
    // alone must not make it look so, yet it still adds "\b" to the typed text.
    in().Push(eng::RawInputEvent::MakeKey(KeyCode::A, true, /*repeat*/ true));
    in().Push(eng::RawInputEvent::MakeKey(KeyCode::Backspace, true, /*repeat*/ true));
    in().TypeText("\xE4\xBD\xA0");  // 你
    Step();
    ExpectEdge(KeyCode::A, {false, true, false}, "a key repeat is not a new press");
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    // The text keeps the order in which events were pushed: the backspace first, then the three
    // UTF-8 bytes of a single character.
    EXPECT_EQ(Input::inputString(), "\b\xE4\xBD\xA0");

    // No release event for A is ever sent here; losing focus alone must produce the up edge, or
    // the key would stay stuck down.
    in().LoseFocus();
    Step();
    ExpectEdge(KeyCode::A, {false, false, true}, "focus loss releases held keys");
    Step();
    EXPECT_TRUE(Input::inputString().empty());
}

TEST_F(InputTest, HorizontalRisesWithSensitivityAndFallsWithGravity) {
    // Defaults: sensitivity 3 and gravity 3 units per second, at 60 fps.
    in().PressKey(KeyCode::RightArrow);
    // Ten frames at 3 / 60 = 0.05 each give 0.5, while the raw value jumps to 1 at once.
    Step(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Twenty more frames would carry the value to 1.5 without the clamp.
    Step(20);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-6f) << "clamped at 1";

    // Both directions held cancel: raw 0, the value falls back by gravity.
    in().PressKey(KeyCode::A);
    // Gravity takes 0.05 off per frame, so ten frames bring 1.0 down to 0.5.
    Step(10);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);

    // Only left now: snap drops the positive value to 0 before rising left.
    in().ReleaseKey(KeyCode::RightArrow);
    // The drop to 0 and the first step left happen in the same frame: 0.5 becomes 0, then -0.05.
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
    in().ReleaseKey(KeyCode::A);
    // The first frame climbs from -0.05 back to 0 and the second shows that it stays there. The
    // comparison is exact because gravity must stop at 0 and not swing past it.
    Step(2);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, AxisSmoothingIgnoresTimeScale) {
    // At time scale 0 a scaled frame time would be 0 and the axis would never move. Reaching 0.5
    // in ten frames shows that the smoothing runs on unscaled time.
    eng::Time::SetTimeScale(0.0f);
    in().PressKey(KeyCode::W);
    Step(10);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 1e-4f);
}

TEST_F(InputTest, GamepadStickFeedsHorizontalThroughDeadZone) {
    in().SetGamepadAxis(GamepadAxis::LeftX, 0.9f);  // ignored: no pad yet
    in().ConnectGamepad();
    Step();
    EXPECT_TRUE(Input::gamepadConnected());
    // The value set before the pad was connected isn't remembered; the stick starts at 0.
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);

    // The default dead zone is 0.19; beyond it the travel is rescaled.
    const std::tuple<float, float> cases[] = {
        {0.1f, 0.0f}, {-0.18f, 0.0f}, {0.595f, 0.5f}, {-0.595f, -0.5f}, {1.0f, 1.0f}, {1.7f, 1.0f}};
    // Travel past the dead zone is stretched to the full range: (0.595 - 0.19) / (1 - 0.19) = 0.5.
    // Readings beyond 1 are clamped. One frame is enough for each row, as the stick isn't smoothed
    // like a key.
    for (auto [stick, want] : cases) {
        in().SetGamepadAxis(GamepadAxis::LeftX, stick);
        Step();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), want, 1e-4f) << "stick " << stick;
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), want, 1e-4f) << "stick " << stick;
    }

    // With the stick half left and the right key fully held, the larger wins.
    in().SetGamepadAxis(GamepadAxis::LeftX, -0.595f);
    in().PressKey(KeyCode::D);
    // The key needs 20 frames to rise to 1, so 60 leave ample room. The winner is chosen by
    // magnitude: 1 from the key against 0.5 from the stick.
    Step(60);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-5f);
    in().ReleaseKey(KeyCode::D);

    in().SetGamepadAxis(GamepadAxis::LeftY, 1.0f);
    in().SetGamepadButton(GamepadButton::A, true);
    Step();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-5f) << "stick up is positive";
    // One pad button feeds two named buttons, so both must report the press in the same frame.
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));

    // Nothing releases the stick or the button before the pad goes, so the up edge and the zero
    // axis come from the disconnection itself.
    in().DisconnectGamepad();
    Step();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A)) << "a pad pulled out releases its buttons";
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, DPadNavigatesLikeArrows) {
    in().ConnectGamepad();
    in().SetGamepadButton(GamepadButton::DPadLeft, true);
    Step();
    // The pad direction acts like a key: the raw value is at full -1 after one frame, with no dead
    // zone or rescaling to pass.
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, UnknownAxisIsLoggedOnceAndReadsZero) {
    eng::LogCapture log;
    // Both lookups fail on the same unknown name, but only the first may log. Otherwise a game
    // asking every frame would flood the log.
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Throttle"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "'Throttle'"));
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
    in().MoveMouse({100, 50});
    in().MouseButton(1, true);
    in().Scroll({0, 2});
    Step();
    EXPECT_EQ(Input::mousePosition(), eng::Vector2(100, 50));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetButton("Fire2"));
    EXPECT_EQ(Input::mouseScrollDelta(), eng::Vector2(0, 2));
    // The axis is the wheel's movement scaled by 0.1, so two notches read 0.2.
    EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-6f);
    EXPECT_FALSE(Input::GetMouseButton(7)) << "out of range reads false";
    in().MoveMouse({130, 10});
    Step();
    // The delta is the change since the previous frame: 130 - 100 = 30 and 10 - 50 = -40. Scroll
    // belongs to a single frame and returns to 0 when no new scroll arrives.
    EXPECT_EQ(Input::mouseDelta(), eng::Vector2(30, -40));
    EXPECT_EQ(Input::mouseScrollDelta(), eng::Vector2(0, 0));
}
