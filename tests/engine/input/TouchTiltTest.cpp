// Touch phases, the mouse and touch simulations, and the accelerometer
// switch.
#include <vector>

#include "InputTestSupport.h"
#include "engine/platform/Log.h"

using eng::Input;
using eng::TouchPhase;
using eng::Vector2;
using inputtest::InputTest;

namespace {

// Collects the phases in the order Input lists the touches. Comparing the whole vector checks the
// number of touches as well as each phase.
std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const auto& t : Input::touches()) out.push_back(t.phase);
    return out;
}

}  // namespace

TEST_F(InputTest, TouchGoesThroughItsPhasesAndIsRemovedAfterEnding) {
    in().TouchBegin(3, {10, 20});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // A new contact has no earlier position to measure from, so its delta is 0 rather than the
    // distance from the origin.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // A frame without events for a finger that is still down turns Began into Stationary; the
    // touch stays listed.
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // Both moves fall into one frame and merge: the position is the last one, and the delta runs
    // from the previous frame's (10, 20) to (25, 30), which is (15, 10). The raw position keeps
    // the landing point.
    in().TouchMove(3, {15, 18});
    in().TouchMove(3, {25, 30});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 30));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(15, 10)) << "the whole frame's movement";
    EXPECT_EQ(Input::GetTouch(0).rawPosition, Vector2(10, 20));

    // The end event carries its own position, which the touch takes over. An ended touch stays
    // readable for exactly one frame, so callers can react to it before it goes.
    in().TouchEnd(3, {26, 30});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(26, 30));
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapsAndReusedFingerIdsAreNotLost) {
    // Lands and lifts between two frames: Began, then Ended a frame later.
    in().TouchBegin(0, {5, 5});
    // Both events arrive before the frame, but a touch shows one phase per frame. The end is held
    // back to the next one so that Began can be seen.
    in().TouchEnd(0, {5, 5});
    Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    // The same finger id lands again while the first contact is ending: it
    // waits for the frame after the end, so each contact keeps its phases.
    in().TouchBegin(0, {50, 50});
    // This frame delivers the held-back end of the first contact, still at (5, 5), while the new
    // landing at (50, 50) keeps waiting.
    Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Ended});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
    Step();
    EXPECT_EQ(Phases(), std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
}

TEST_F(InputTest, SeveralFingersKeepLandingOrderUnlessMultiTouchIsOff) {
    // Finger 1 lands before finger 0 on purpose: the list follows the landing order, not the ids.
    in().TouchBegin(1, {1, 1});
    in().TouchBegin(0, {2, 2});
    Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    in().TouchCancel(1);
    Step();
    EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Stationary}));
    in().TouchEnd(0, {2, 2});
    // One frame reports the end and the next removes the touch, so the part with multi-touch off
    // starts from an empty list.
    Step(2);

    Input::SetMultiTouchEnabled(false);
    in().TouchBegin(0, {1, 1});
    in().TouchBegin(1, {2, 2});
    // With multi-touch off the second finger is dropped at landing, so its later move and end must
    // not disturb the first finger or add an entry.
    in().TouchMove(1, {3, 3});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    in().TouchEnd(1, {3, 3});
    Step();
    EXPECT_EQ(Input::touchCount(), 1) << "the ignored finger's end is ignored too";
}

TEST_F(InputTest, OutOfRangeTouchIsLoggedNotFatal) {
    eng::LogCapture log;
    // No finger is down, so even index 0 is out of range. The call returns a touch marked Canceled
    // and logs one error instead of reading past the list.
    eng::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
}

TEST_F(InputTest, FirstFingerDrivesTheMouseUnlessSwitchedOff) {
    in().TouchBegin(4, {40, 60});
    // The second finger lands in the same frame at a distant point. The mouse must take its
    // position from the first finger only.
    in().TouchBegin(5, {400, 600});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(40, 60));
    EXPECT_FALSE(Input::mousePresent()) << "a simulated mouse is not a mouse";
    in().TouchMove(4, {45, 65});
    // Lifting the second finger must not release the simulated button; that belongs to the first
    // finger, which is still down and moving.
    in().TouchEnd(5, {400, 600});
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector2(45, 65));
    EXPECT_TRUE(Input::GetMouseButton(0));
    in().TouchEnd(4, {45, 65});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Lets the ended touch leave the list before the simulation is switched off, so the landing
    // below is a new contact.
    Step();

    Input::SetSimulateMouseWithTouches(false);
    in().TouchBegin(4, {1, 1});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseCanActAsOneFinger) {
    // The reverse direction: the left button becomes a finger under a reserved id, and the touch
    // starts at the pointer's position in the frame of the press.
    Input::SetSimulateTouchWithMouse(true);
    in().MoveMouse({300, 200});
    in().MouseButton(0, true);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFingerId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the mouse itself still reports";

    in().MoveMouse({310, 200});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));

    // The release gives an Ended touch for one frame, after which it is removed, just as with a
    // real finger.
    in().MouseButton(0, false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);

    // Hover without the button is no touch; switching off mid-press cancels.
    in().MoveMouse({1, 1});
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    in().MouseButton(0, true);
    Step();
    // The button is still down here, so the touch has to be closed by the switch itself. It
    // reports Canceled, not Ended, so that it isn't taken for a lifted finger.
    Input::SetSimulateTouchWithMouse(false);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, AccelerometerReadsOnlyWhileSwitchedOn) {
    in().SetAcceleration({0.25f, -0.5f, -0.8f});
    Step();
    EXPECT_EQ(Input::acceleration(), eng::Vector3(0, 0, 0)) << "off by default";
    EXPECT_FALSE(in().sensorOn());

    Input::SetAccelerometerEnabled(true);
    // The repeated call must change nothing. The counts at the end of the test would be 2 if it
    // were passed on as another transition.
    Input::SetAccelerometerEnabled(true);
    EXPECT_TRUE(in().sensorOn()) << "the backend is told to open the sensor";
    // The reading was scripted before the switch and shows up without another frame after it.
    EXPECT_EQ(Input::acceleration(), eng::Vector3(0.25f, -0.5f, -0.8f));
    in().SetAcceleration({-0.1f, 0, -1});
    Step();
    EXPECT_EQ(Input::acceleration(), eng::Vector3(-0.1f, 0, -1));

    Input::SetAccelerometerEnabled(false);
    Input::SetAccelerometerEnabled(false);
    EXPECT_FALSE(in().sensorOn());
    // Switching off clears the reading at once, so no old tilt is left for a caller that keeps
    // polling.
    EXPECT_EQ(Input::acceleration(), eng::Vector3(0, 0, 0));
    EXPECT_EQ(Input::accelerometerOnCount(), 1) << "only real transitions count";
    EXPECT_EQ(Input::accelerometerOffCount(), 1);
}
