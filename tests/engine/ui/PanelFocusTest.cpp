// Panels and the keyboard focus: a panel opens with its main control
// selected, arrows stay inside it, and closing it gives the focus back to
// the panel beneath or clears it.
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/PanelFocus.h"

namespace {

using uitest::UITest;

class PanelFocusTest : public UITest {
protected:
    // A hidden full-screen panel holding two buttons side by side; the
    // right one is its main control.
    eng::GameObject* Panel(const std::string& name, float y, eng::Button*& left, eng::Button*& right) {
        eng::GameObject* panel = Box(name, {0, 0}, {1280, 720});
        left = MakeButton(name + "Left", {300, y}, {100, 50}, panel);
        right = MakeButton(name + "Right", {500, y}, {100, 50}, panel);
        panel->AddComponent<eng::PanelFocus>()->firstSelected = right;
        panel->SetActive(false);
        return panel;
    }
    eng::GameObject* Selected() const { return eventSystem->currentSelectedGameObject(); }
};

TEST_F(PanelFocusTest, OpensOnItsMainControlKeepsArrowsInsideAndGivesTheFocusBack) {
    MakeButton("hud", {100, 400}, {100, 50});  // beneath, to the left
    eng::Button *menuLeft, *menuRight, *subLeft, *subRight;
    eng::GameObject* menu = Panel("menu", 400, menuLeft, menuRight);
    eng::GameObject* sub = Panel("sub", 200, subLeft, subRight);
    Step();

    menu->SetActive(true);
    EXPECT_EQ(Selected(), menuRight->gameObject());
    EXPECT_TRUE(menuRight->hasSelection()) << "selected as it woke";
    in().TapKey(eng::KeyCode::LeftArrow);
    Step();
    EXPECT_EQ(Selected(), menuLeft->gameObject());
    in().TapKey(eng::KeyCode::LeftArrow);
    Step();
    EXPECT_EQ(Selected(), menuLeft->gameObject()) << "the HUD button lies outside the panel";

    sub->SetActive(true);
    EXPECT_EQ(Selected(), subRight->gameObject());
    in().TapKey(eng::KeyCode::UpArrow);
    Step();
    EXPECT_EQ(Selected(), subRight->gameObject()) << "arrows stay in the top panel";
    sub->SetActive(false);
    EXPECT_EQ(Selected(), menuLeft->gameObject()) << "back to what had the focus beneath";

    menu->SetActive(false);
    EXPECT_EQ(Selected(), nullptr);
    EXPECT_EQ(eventSystem->firstSelectedGameObject(), nullptr);
    in().TapKey(eng::KeyCode::RightArrow);
    in().TapKey(eng::KeyCode::Return);
    Step();
    EXPECT_EQ(Selected(), nullptr) << "game keys pick nothing once the panels are gone";
}

TEST_F(PanelFocusTest, ADirectionHeldBeforeThePanelOpenedWaitsForAFreshPress) {
    eng::Button *left, *right;
    eng::GameObject* panel = Panel("dialog", 300, left, right);
    in().PressKey(eng::KeyCode::LeftArrow);  // steering through the finish
    Step();
    panel->SetActive(true);
    Step(60);
    EXPECT_EQ(Selected(), right->gameObject());
    in().ReleaseKey(eng::KeyCode::LeftArrow);
    Step();
    in().PressKey(eng::KeyCode::LeftArrow);
    Step();
    EXPECT_EQ(Selected(), left->gameObject());
}

}  // namespace

namespace {

// A neighbour set by hand that is greyed out (a stepper's arrow at the end
// of its range) hands the move to the usable control in its own row, not
// to whatever lies nearest that way (a wide slider further up).
TEST_F(PanelFocusTest, AGreyedOutNeighbourHandsTheMoveToItsRow) {
    eng::GameObject* panel = Box("page", {0, 0}, {1280, 720});
    eng::Button* slider = MakeButton("slider", {350, 420}, {500, 40}, panel);
    eng::Button* less = MakeButton("less", {300, 300}, {60, 60}, panel);
    eng::Button* more = MakeButton("more", {800, 300}, {60, 60}, panel);
    eng::Button* go = MakeButton("go", {300, 100}, {200, 60}, panel);
    panel->SetActive(false);
    panel->AddComponent<eng::PanelFocus>()->firstSelected = go;
    eng::Selectable::Navigation nav;
    nav.mode = eng::Selectable::Navigation::Mode::Explicit;
    nav.selectOnUp = less;
    go->SetNavigation(nav);
    less->SetInteractable(false);
    (void)slider;
    panel->SetActive(true);
    Step();
    ASSERT_EQ(Selected(), go->gameObject());

    in().TapKey(eng::KeyCode::UpArrow);
    Step();
    EXPECT_EQ(Selected(), more->gameObject());

    // Usable again, the neighbour set by hand is taken as it is.
    less->SetInteractable(true);
    go->Select();
    in().TapKey(eng::KeyCode::UpArrow);
    Step();
    EXPECT_EQ(Selected(), less->gameObject());
}

}  // namespace

namespace {

// A neighbour set by hand that is hidden (the shop's purchase button once
// the bike is owned) passes the move on to its own neighbour that way,
// through any number of hidden ones, rather than to whatever lies nearest.
TEST_F(PanelFocusTest, AHiddenNeighbourPassesTheMoveOnAlongItsOwnNeighbours) {
    eng::GameObject* panel = Box("shop", {0, 0}, {1280, 720});
    eng::Button* list = MakeButton("list", {200, 360}, {300, 500}, panel);
    eng::Button* buy = MakeButton("buy", {700, 120}, {200, 80}, panel);
    eng::Button* extra = MakeButton("extra", {900, 120}, {100, 80}, panel);
    eng::Button* select = MakeButton("select", {1100, 120}, {200, 80}, panel);
    eng::Button* tips = MakeButton("tips", {600, 420}, {80, 80}, panel);  // the nearest that way
    (void)tips;
    list->SetExplicitNavigation(nullptr, nullptr, nullptr, buy);
    buy->SetExplicitNavigation(list, nullptr, list, extra);
    extra->SetExplicitNavigation(list, nullptr, buy, select);
    select->SetExplicitNavigation(list, nullptr, extra, nullptr);
    panel->SetActive(false);
    panel->AddComponent<eng::PanelFocus>()->firstSelected = list;
    panel->SetActive(true);
    Step();
    ASSERT_EQ(Selected(), list->gameObject());

    struct Case {
        bool buyShown, extraShown, extraUsable;
        eng::Button* lands;
    };
    const Case cases[] = {
        {true, true, true, buy},
        {false, true, true, extra},
        {false, false, true, select},
        {false, true, false, select},
    };
    for (const Case& c : cases) {
        buy->gameObject()->SetActive(c.buyShown);
        extra->gameObject()->SetActive(c.extraShown);
        extra->SetInteractable(c.extraUsable);
        list->Select();
        in().TapKey(eng::KeyCode::RightArrow);
        Step();
        EXPECT_EQ(Selected(), c.lands->gameObject())
            << "buy shown " << c.buyShown << ", extra shown " << c.extraShown << ", usable " << c.extraUsable;
    }

    // A ring of hidden neighbours ends in the search by position, not a loop.
    buy->gameObject()->SetActive(false);
    extra->gameObject()->SetActive(true);
    extra->SetInteractable(true);
    buy->SetExplicitNavigation(list, nullptr, list, buy);
    list->Select();
    in().TapKey(eng::KeyCode::RightArrow);
    Step();
    EXPECT_NE(Selected(), list->gameObject());
}

}  // namespace
