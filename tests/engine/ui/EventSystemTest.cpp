// Pointer events from scripted touches and the mouse, hit testing, and
// keyboard navigation between selectables.
#include <functional>

#include "UITestSupport.h"
#include "engine/platform/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using eng::EventSystem;
using eng::Vector2;
using uitest::DragProbe;
using uitest::PressProbe;
using uitest::UITest;
using Events = std::vector<std::string>;

// The button spans 100 to 200 on both axes and each case presses at its centre, (150, 150), so
// only the release point, the interactable state or what covers the button can change the count. A
// release at (190, 110) is still within the square and clicks; one at (400, 150) is not.
TEST_F(UITest, ButtonClicksOnlyWhenPressAndReleaseLandOnItAndItIsInteractable) {
    struct Case {
        const char* name;
        Vector2 release;
        std::function<void(eng::Button*)> setup;
        int clicks;
    };
    const Case cases[] = {
        {"inside", {150, 150}, nullptr, 1},
        {"moved but still inside", {190, 110}, nullptr, 1},
        {"released outside", {400, 150}, nullptr, 0},
        {"not interactable", {150, 150}, [](eng::Button* b) { b->SetInteractable(false); }, 0},
        {"in a locked canvas group",
         {150, 150},
         [](eng::Button* b) { b->gameObject()->AddComponent<eng::CanvasGroup>()->SetInteractable(false); },
         0},
        {"pressed on its label", {150, 150},
         [](eng::Button* b) {
             // The label is a child stretched over the button, so the press lands on text that was
             // given no click handler. The click must still be counted by the parent button.
             auto* label = eng::CreateRectObject("label", b->transform());
             label->GetComponent<eng::RectTransform>()->Stretch();
             label->AddComponent<eng::Text>()->SetText("GO");
         },
         1},
    };
    for (const Case& c : cases) {
        eng::Button* button = MakeButton(c.name, {100, 100}, {100, 100});
        int clicks = 0;
        // The listener holds a reference to a counter that lives for one pass of the loop, so the
        // button must be gone before the pass ends.
        button->onClick.AddListener([&clicks] { ++clicks; });
        if (c.setup) c.setup(button);
        Tap({150, 150}, c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // The buttons share one square. One left alive would stay under the next case's button and
        // keep a listener to a dead counter.
        eng::DestroyImmediate(button->gameObject());
    }
}

// The press belongs to the object it began on. The finger slides from x 50 on the gas to x 350 on
// the brake, which is hovered but never pressed.
TEST_F(UITest, PointerUpGoesToThePressedObjectWherever) {
    PressProbe* gas = MakeProbe("gas", {0, 0}, {100, 100});
    PressProbe* brake = MakeProbe("brake", {300, 0}, {100, 100});
    in().TouchBegin(0, {50, 50});
    Step();
    in().TouchMove(0, {350, 50});
    Step();
    // Leaving the gas reports "exit" while the finger is still down; "up" has to wait for the
    // lift.
    EXPECT_EQ(gas->events, (Events{"enter", "down", "exit"}));
    in().TouchEnd(0, {350, 50});
    Step();
    EXPECT_EQ(gas->events, (Events{"enter", "down", "exit", "up"})) << "up, but no click: released elsewhere";
    // No "down" or "up" here, because the press did not start on the brake. Its "exit" comes from
    // the finger lifting, as a lifted touch hovers over nothing.
    EXPECT_EQ(brake->events, (Events{"enter", "exit"}));
}

// Each finger id is a pointer with its own press and hover state, so lifting or cancelling one
// must leave the other's events alone.
TEST_F(UITest, FingersPressIndependentlyAndAQuickTapStillClicks) {
    PressProbe* gas = MakeProbe("gas", {0, 0}, {100, 100});
    PressProbe* left = MakeProbe("left", {300, 0}, {100, 100});
    in().TouchBegin(0, {50, 50});
    in().TouchBegin(1, {350, 50});
    Step();
    in().TouchEnd(1, {350, 50});
    Step();
    EXPECT_EQ(gas->events, (Events{"enter", "down"})) << "finger 0 still holds the gas";
    EXPECT_EQ(left->events, (Events{"enter", "down", "up", "click", "exit"}));
    // A cancel still sends "up" and "exit", so a control held down is let go, but it leaves out
    // the "click" that a lift in the same place would give.
    in().TouchCancel(0);
    Step();
    EXPECT_EQ(gas->events, (Events{"enter", "down", "up", "exit"})) << "a cancelled touch does not click";

    // Landing and lifting between two frames.
    left->events.clear();
    // Both edges are queued before a frame runs. Looking only at whether the finger is down at
    // frame time would lose the tap; the full sequence must arrive, once, within two frames.
    in().TouchBegin(2, {350, 50});
    in().TouchEnd(2, {350, 50});
    Step(2);
    EXPECT_EQ(left->events, (Events{"enter", "down", "up", "click", "exit"}));
}

TEST_F(UITest, MouseClicksHoversAndTapsWithinAFrame) {
    PressProbe* probe = MakeProbe("probe", {0, 0}, {100, 100});
    // The mouse is parked off the probe first, so the "enter" checked below can only come from the
    // move onto it.
    in().MoveMouse({500, 500});
    Step();
    in().MoveMouse({50, 50});
    Step();
    EXPECT_EQ(probe->events, (Events{"enter"}));
    // Press and release fall in the same frame and must both be delivered. Unlike a finger, the
    // mouse stays over the probe afterwards, so no "exit" follows the click.
    in().MouseButton(0, true);
    in().MouseButton(0, false);
    Step();
    EXPECT_EQ(probe->events, (Events{"enter", "down", "up", "click"}));
    // Button 1 adds its own "down", "up" and "click" but no second "enter", and leaving the probe
    // later gives a single "exit".
    in().MouseButton(1, true);
    in().MouseButton(1, false);
    Step();
    in().MoveMouse({500, 500});
    Step();
    EXPECT_EQ(probe->events, (Events{"enter", "down", "up", "click", "down", "up", "click", "exit"}))
        << "the right button presses too; only the left one hovers";
}

TEST_F(UITest, MouseActingAsAFingerPressesTouchControlsOnce) {
    eng::Input::SetSimulateTouchWithMouse(true);
    PressProbe* gas = MakeProbe("gas", {0, 0}, {100, 100});
    in().MoveMouse({50, 50});
    Step();
    EXPECT_TRUE(gas->events.empty()) << "hovering is no touch";
    in().MouseButton(0, true);
    // The second frame gives a duplicate press from the mouse itself the chance to show up in the
    // list.
    Step(2);
    EXPECT_EQ(gas->events, (Events{"enter", "down"}));
    // The move and the release share a frame. The simulated finger ends at x 300, outside the 0 to
    // 100 probe, so it exits and gets its "up" without a click.
    in().MoveMouse({300, 50});
    in().MouseButton(0, false);
    Step(2);
    EXPECT_EQ(gas->events, (Events{"enter", "down", "exit", "up"})) << "no second, mouse-driven copy";
}

TEST_F(UITest, DragStartsPastTheThresholdAndEndsWithADrop) {
    DragProbe* handle = MakeProbe<DragProbe>("handle", {0, 0}, {100, 100});
    DragProbe* target = MakeProbe<DragProbe>("target", {400, 0}, {100, 100});
    in().TouchBegin(0, {50, 50});
    Step();
    // The offset from the press is (5, 2), about 5.4 pixels, so no drag may begin yet.
    in().TouchMove(0, {55, 52});  // under the 10-pixel threshold
    Step();
    EXPECT_EQ(handle->events, (Events{"enter", "down"}));
    // Now 400 pixels from the press, this one move gives "exit", "begin" and the first "drag" in a
    // single frame.
    in().TouchMove(0, {450, 50});
    Step();
    in().TouchEnd(0, {450, 50});
    Step();
    // The dragged object keeps getting the drag events although the pointer has left it, and "up"
    // comes before "end". The target gets its "drop" while still hovered, before its "exit".
    EXPECT_EQ(handle->events, (Events{"enter", "down", "exit", "begin", "drag", "up", "end"}));
    EXPECT_EQ(target->events, (Events{"enter", "drop", "exit"}));
}

TEST_F(UITest, TopMostGraphicWins) {
    eng::GameObject* back = Box("back", {0, 0}, {300, 300});
    back->AddComponent<eng::Image>();
    eng::GameObject* front = Box("front", {100, 100}, {100, 100});  // later sibling: on top
    front->AddComponent<eng::Image>();
    eng::GameObject* child = Box("child", {0, 0}, {50, 50}, back);  // drawn after back, before front
    child->AddComponent<eng::Image>();
    // This box and the ghost after it are later siblings covering all of back, front and child. If
    // either took hits, it would win at (150, 150), (20, 20) and (250, 50).
    eng::GameObject* clear = Box("clear", {0, 0}, {300, 300});
    clear->AddComponent<eng::Image>()->SetRaycastTarget(false);
    eng::GameObject* ghost = Box("ghost", {0, 0}, {300, 300});
    ghost->AddComponent<eng::Image>();
    ghost->AddComponent<eng::CanvasGroup>()->SetBlocksRaycasts(false);

    eng::GameObject* popupCanvasObject = eng::CreateRectObject("Popup");
    auto* popupCanvas = popupCanvasObject->AddComponent<eng::Canvas>();
    popupCanvas->SetReferenceResolution({1280, 720});
    eng::GameObject* popup = Box("popup", {250, 250}, {100, 100}, popupCanvasObject);
    popup->AddComponent<eng::Image>();

    struct Case {
        Vector2 point;
        eng::GameObject* want;
    };
    // At (150, 150) back and front overlap and the later sibling wins. (250, 50) misses child,
    // front and popup, leaving back. (280, 280) lies in back and in the popup, which spans 250 to
    // 350, so the second canvas decides.
    const Case cases[] = {{{150, 150}, front}, {{20, 20}, child}, {{250, 50}, back}, {{280, 280}, popup},
                          {{600, 600}, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(EventSystem::Raycast(c.point), c.want) << c.point.x << "," << c.point.y;
    }
    // A canvas below in sorting order loses even to an earlier one.
    popupCanvas->SetSortingOrder(-1);
    EXPECT_EQ(EventSystem::Raycast({280, 280}), back);
    // A panel with no handlers still shields the button beneath it.
    eng::Button* under = MakeButton("under", {600, 0}, {100, 100});
    // The shield is a later sibling with the button's exact rectangle. It has an image and no
    // handler, yet the tap must stop at it and not fall through.
    Box("shield", {600, 0}, {100, 100})->AddComponent<eng::Image>();
    int clicks = 0;
    under->onClick.AddListener([&] { ++clicks; });
    Tap({650, 50}, {650, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, ScriptedPointersWorkWithoutInputAndAThrowingHandlerIsContained) {
    struct Thrower : eng::Behaviour, eng::IPointerDownHandler {
        void OnPointerDown(eng::PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    PressProbe* probe = MakeProbe("probe", {0, 0}, {100, 100});
    // The thrower sits on the probe's own object, so both handle the same "down". Its exception
    // must not cost the probe that event or the ones that follow.
    probe->gameObject()->AddComponent<Thrower>();
    eng::LogCapture log;
    // These calls drive the event system directly, with no touch and no frame step. The release at
    // (20, 20) is still on the probe, so it clicks.
    eventSystem->SimulatePointerDown(7, {10, 10});
    eventSystem->SimulatePointerUp(7, {20, 20});
    EXPECT_EQ(probe->events, (Events{"enter", "down", "up", "click", "exit"}));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "boom"));
}

TEST_F(UITest, NavigationSelectsTheNearestNeighbourInTheDirection) {
    //   [a] [b]        [far]
    //   [c]    [d]
    eng::Button* a = MakeButton("a", {100, 400}, {100, 50});
    eng::Button* b = MakeButton("b", {250, 400}, {100, 50});
    eng::Button* far = MakeButton("far", {900, 410}, {100, 50});
    eng::Button* c = MakeButton("c", {100, 300}, {100, 50});
    eng::Button* d = MakeButton("d", {320, 280}, {100, 50});
    EXPECT_EQ(a->FindSelectableOnRight(), b);
    EXPECT_EQ(a->FindSelectableOnDown(), c);
    // With y pointing up, and measured between centres, d is 70 right and 120 down from b, while c
    // is 150 left and 100 down.
    EXPECT_EQ(b->FindSelectableOnDown(), d);
    EXPECT_EQ(c->FindSelectableOnUp(), a);
    EXPECT_EQ(a->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(d->FindSelectableOnRight(), far);
    b->SetInteractable(false);
    // From a's centre, d is 220 right and 120 down, about 251 away. The far button is almost level
    // but 800 away, so d wins.
    EXPECT_EQ(a->FindSelectableOnRight(), d) << "non-interactable ones are skipped; nearer beats straighter";
    b->SetInteractable(true);

    // Through the keyboard: the first move selects the first selected object.
    eventSystem->SetFirstSelectedGameObject(a->gameObject());
    int bClicks = 0;
    b->onClick.AddListener([&] { ++bClicks; });
    // Nothing is selected yet, so this press only selects a; the next one moves on to b.
    in().TapKey(eng::KeyCode::RightArrow);
    Step();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), a->gameObject());
    in().TapKey(eng::KeyCode::RightArrow);
    Step();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), b->gameObject());
    in().TapKey(eng::KeyCode::Return);
    Step();
    EXPECT_EQ(bClicks, 1) << "Submit clicks the selected button";

    // Holding a direction repeats after the delay, not every frame.
    in().ConnectGamepad();
    // The button stays held to the end of the test. The first frame moves from b to d at once, and
    // later moves can only be repeats.
    in().SetGamepadButton(eng::GamepadButton::DPadDown, true);
    Step();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), d->gameObject());
    eng::Selectable::Navigation explicitNav;
    explicitNav.mode = eng::Selectable::Navigation::Mode::Explicit;
    // Nothing lies below d, so a repeat would not show without this link. It leads up to a, which
    // a search by position would not pick for a downward move.
    explicitNav.selectOnDown = a;
    d->SetNavigation(explicitNav);
    // Ten frames are about 0.17 s, too short for a repeat. The 25 after them bring the hold to
    // about 0.58 s, enough for one; a second would go on from a to c.
    Step(10);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), d->gameObject());
    Step(25);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), a->gameObject()) << "explicit neighbour, after the delay";
}

TEST_F(UITest, GameKeysDoNotWanderIntoTheHud) {
    // No first selected object is set, so although a button is there to be found, arrows and Space
    // must leave the selection empty.
    MakeButton("pause", {0, 0}, {100, 100});
    in().PressKey(eng::KeyCode::LeftArrow);
    in().PressKey(eng::KeyCode::Space);
    Step(3);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
}

namespace {

TEST_F(UITest, RoundImageTakesHitsOnlyInsideItsDisc) {
    eng::GameObject* back = Box("back", {0, 0}, {400, 400});
    back->AddComponent<eng::Image>();
    eng::GameObject* round = Box("round", {100, 100}, {200, 100});  // an ellipse 200 x 100
    round->AddComponent<eng::Image>()->SetRoundHitArea(true);
    Step();
    // The ellipse has its centre at (200, 150) and half-axes 100 and 50. (295, 150) gives 0.95² =
    // 0.90, inside. (105, 105) gives 0.95² + 0.9² = 1.71, in the rectangle's corner but outside
    // the curve, so the hit goes to back. (200, 205) is above the rectangle altogether.
    struct Case {
        Vector2 point;
        eng::GameObject* want;
    } cases[] = {{{200, 150}, round}, {{295, 150}, round}, {{200, 195}, round},
                 {{105, 105}, back},  {{290, 190}, back},  {{200, 205}, back}};
    for (const Case& c : cases) {
        EXPECT_EQ(EventSystem::Raycast(c.point), c.want) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
