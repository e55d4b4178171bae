// The layouts of the result panels: win, fail, time-out and the Bomb
// results. Declared in RaceHudLayout.h.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/Text.h"
#include "race/hud/FailPanel.h"
#include "race/hud/RaceHudLayout.h"
#include "race/hud/TimeOutPanel.h"
#include "race/hud/Veloq_UIButtonSlideAnimation.h"
#include "race/hud/Veloq_UICountAnimation.h"
#include "race/hud/Veloq_UIGameOverPanel.h"
#include "race/hud/UiKit.h"
#include "race/hud/WinPanel.h"

using namespace UiKit;

namespace {

// A dimmed full-screen panel (it blocks the HUD beneath it) with a box in
// the middle; returns the box.
eng::Transform* Dialog(eng::GameObject*& panel, const char* name, eng::Transform* parent, const char* title,
                       eng::Vector2 boxSize, eng::Color titleColor) {
    eng::Image* dim = Backdrop(name, parent, Palette::Dim);
    // The backdrop's object goes out through the reference parameter: the caller puts its
    // component there and its content in the returned box. Hiding that one object hides the dim
    // and the box together.
    panel = dim->gameObject();
    eng::Image* box = Picture("Box", dim->transform(), Place{Centre, {}, boxSize}, Palette::Panel, "ui_panel");
    // The heading is 60 units narrower than the box, so a box 1100 wide gives a title 1040 wide.
    eng::Text* heading =
        Label("Title", box->transform(), Place{Top, {0.f, -30.f}, {boxSize.x - 60.f, 110.f}}, title, 72, eng::TextAnchor::MiddleCenter, titleColor);
    heading->SetFontStyle(eng::FontStyle::Bold);
    return box->transform();
}

// One row of a coin table: a caption, the amount and its coins.
void Row(eng::Transform* box, float y, const char* caption, const char* amountName, const char* coinName,
         eng::Ref<eng::Text>& amount, eng::Ref<eng::Text>& coins) {
    // The caption's object name is derived from the amount's, so the TotalText row also makes a
    // TotalTextCaption.
    Label(std::string(amountName) + "Caption", box, Place{Top, {-300.f, y}, {420.f, 80.f}}, caption, 44,
          eng::TextAnchor::MiddleLeft);
    amount = Label(amountName, box, Place{Top, {80.f, y}, {220.f, 80.f}}, "0", 48, eng::TextAnchor::MiddleRight);
    // A null coinName gives a row without a coin column and leaves coins untouched, which is how
    // the total rows are made.
    if (coinName) {
        coins = Label(coinName, box, Place{Top, {340.f, y}, {240.f, 80.f}}, "0", 48, eng::TextAnchor::MiddleRight,
                      Palette::Accent);
    }
}

// The keyboard focus of a panel: `main` is selected whenever it opens.
void FocusOn(eng::GameObject* panel, eng::Button* main) {
    panel->AddComponent<eng::PanelFocus>()->firstSelected = main;
}

// The arrow order of a panel's row of buttons (left to right) with an ad
// button above them: left and right walk the row, up from any of them
// reaches the ad, down from the ad returns to `main`. The ad sits outside
// the row, so it is never the step between two other buttons.
void RowWithAdAbove(std::initializer_list<eng::Button*> row, eng::Button* ad, eng::Button* main) {
    // Copied to a vector because an initializer_list cannot be indexed, and the loop needs both
    // neighbours of a button.
    const std::vector<eng::Button*> buttons(row);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The ends of the row get null on their outer side, so there is no link that wraps around.
        // In {menu, again, next}, again has menu on its left and next on its right, while menu has
        // nothing on its left.
        eng::Button* left = i > 0 ? buttons[i - 1] : nullptr;
        eng::Button* right = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
        buttons[i]->SetExplicitNavigation(ad, nullptr, left, right);
    }
    // With no ad button the row gets no up link and main is not used, so both may be null.
    if (ad) ad->SetExplicitNavigation(nullptr, main, nullptr, nullptr);
}

// Makes a 300 by 110 button at the bottom of the box and wires its click to fn. The panel's type
// is a template parameter, so a lambda receives its own panel class and calls its handlers without
// a cast. The click keeps the raw panel pointer, so the component has to be added before its
// buttons are made.
template <typename Panel, typename Fn>
eng::Button* Action(Panel* panel, eng::Transform* box, const char* name, eng::Vector2 at, const char* caption,
                    eng::Color color, Fn fn) {
    eng::Button* b = MakeButton(name, box, Place{Bottom, at, {300.f, 110.f}}, caption, color);
    b->onClick.AddListener(panel, [panel, fn] { fn(panel); });
    return b;
}

}  // namespace

// Builds from the outside in: the dialog, the component on its outer object, the rows that fill
// the component's references, then the buttons that call it. The panel is hidden last and returned
// inactive.
WinPanel* BuildWinPanel(eng::Transform* parent) {
    eng::GameObject* go = nullptr;
    eng::Transform* box = Dialog(go, "WinPanel", parent, "LEVEL COMPLETE!", {1100.f, 880.f}, Palette::Accent);
    auto* panel = go->AddComponent<WinPanel>();
    // Stays empty: the total row has no coin column, but Row still needs a reference to bind.
    eng::Ref<eng::Text> none;
    Row(box, -170.f, "DISTANCE (KM)", "DistanceText", "DistanceCoinText", panel->DistanceText, panel->DistanceCoinText);
    Row(box, -270.f, "NEAR MISSES", "MissText", "MissCoinsText", panel->MissText, panel->MissCoinsText);
    // The bonus has coins but no amount of its own. Row makes the middle label anyway, so it is
    // bound to this local and only LevelBonusText reaches the panel.
    eng::Ref<eng::Text> bonusCaption;
    Row(box, -350.f, "LEVEL BONUS", "LevelBonusCaption", "LevelBonusText", bonusCaption, panel->LevelBonusText);
    // Row starts the amount at "0", which would read here as a count of something.
    if (eng::Text* t = bonusCaption.get()) t->SetText("");
    Row(box, -440.f, "TOTAL COINS", "TotalText", nullptr, panel->TotalText, none);
    // The three buttons are 300 wide and 330 apart, which leaves gaps of 30. The ad button stands
    // 140 higher than this row and is 110 tall, so the gap above is 30 as well.
    eng::Button* next = Action(panel, box, "NextLevelButton", {330.f, 60.f}, "NEXT LEVEL", Palette::Reward,
                               [](WinPanel* p) { p->NextLevel(); });
    eng::Button* again = Action(panel, box, "AgainButton", {0.f, 60.f}, "RETRY", Palette::Button,
                                [](WinPanel* p) { p->OnClickAgainGame(); });
    eng::Button* menu = Action(panel, box, "WinMenuButton", {-330.f, 60.f}, "MENU", Palette::Button,
                               [](WinPanel* p) { p->OnClickGoMenu(); });
    eng::Button* triple = Action(panel, box, "WinTripleCoinButton", {0.f, 200.f}, "x3 COINS (AD)", Palette::Accent,
                                 [](WinPanel* p) { p->OnClickTripleCoin(); });
    // Listed by screen position from left to right (-330, 0, 330), not in the order the buttons
    // were made. A button that moves on screen has to move in this list too.
    RowWithAdAbove({menu, again, next}, triple, next);
    FocusOn(go, next);
    go->SetActive(false);
    return panel;
}

// Follows the same steps as the win panel but has no bonus row, so the box is 60 shorter and the
// total sits at -400 instead of -440.
FailPanel* BuildFailPanel(eng::Transform* parent) {
    eng::GameObject* go = nullptr;
    eng::Transform* box = Dialog(go, "FailPanel", parent, "RACE FAILED", {1100.f, 820.f}, Palette::Danger);
    auto* panel = go->AddComponent<FailPanel>();
    eng::Ref<eng::Text> none;
    Row(box, -170.f, "DISTANCE (KM)", "DistanceText", "DistanceCoinText", panel->DistanceText, panel->DistanceCoinText);
    Row(box, -270.f, "NEAR MISSES", "MissText", "MissCoinsText", panel->MissText, panel->MissCoinsText);
    Row(box, -400.f, "TOTAL COINS", "TotalText", nullptr, panel->TotalText, none);
    eng::Button* retry = Action(panel, box, "RestartButton", {200.f, 60.f}, "RETRY", Palette::Button,
                                [](FailPanel* p) { p->RestartGame(); });
    eng::Button* menu = Action(panel, box, "FailMenuButton", {-200.f, 60.f}, "MENU", Palette::Button,
                               [](FailPanel* p) { p->OnClickGoMenu(); });
    eng::Button* triple = Action(panel, box, "FailTripleCoinButton", {0.f, 200.f}, "x3 COINS (AD)", Palette::Accent,
                                 [](FailPanel* p) { p->OnClickTripleCoin(); });
    // Retry is both the focused button and the one below the ad, so up and then down from it comes
    // back to it.
    RowWithAdAbove({menu, retry}, triple, retry);
    FocusOn(go, retry);
    go->SetActive(false);
    return panel;
}

// Builds the offer of extra time. It has no coin table, so the component needs just the ring image
// and the two click handlers.
TimeOutPanel* BuildTimeOutPanel(eng::Transform* parent) {
    eng::GameObject* go = nullptr;
    eng::Transform* box = Dialog(go, "TimeOutPanel", parent, "TIME'S UP!", {1000.f, 720.f}, Palette::Accent);
    auto* panel = go->AddComponent<TimeOutPanel>();
    Label("TimeOutText", box, Place{Top, {0.f, -150.f}, {900.f, 80.f}}, "Watch an ad for 5 more seconds?", 44);
    eng::Image* ring = Picture("countdownImg", box, Place{Centre, {0.f, 10.f}, {220.f, 220.f}}, Palette::Accent,
                               "hud_nos_ring");
    // A filled image draws only the part its fill amount allows, so the countdown can be shown as
    // an arc of one sprite.
    ring->SetType(eng::Image::Type::Filled);
    ring->SetFillMethod(eng::Image::FillMethod::Radial360);
    ring->SetFillOrigin(2);
    // The ring is only for show, so it must not take pointer hits.
    ring->SetRaycastTarget(false);
    panel->countdownImg = ring;
    eng::Button* addTime = Action(panel, box, "AddTimeButton", {180.f, 60.f}, "+5 SEC (AD)", Palette::Reward,
                                  [](TimeOutPanel* p) { p->OnAddTimeClick(); });
    eng::Button* noTime = Action(panel, box, "NoTimeButton", {-180.f, 60.f}, "NO THANKS", Palette::Button,
                                 [](TimeOutPanel* p) { p->OnNOTimeClick(); });
    // The offer plays an ad, so it is one step away, never the default:
    // Enter on an open panel must not start a video.
    RowWithAdAbove({noTime, addTime}, nullptr, nullptr);
    FocusOn(go, noTime);
    go->SetActive(false);
    return panel;
}

Veloq_UIGameOverPanel* BuildGameOverPanel(eng::Transform* parent) {
    // The component's object stays active (it listens for the explosion);
    // only its content shows and hides. The box sits on the left, clear of
    // the pause menu that comes up with it.
    eng::GameObject* root = Fill("GameOverPanel", parent);
    auto* panel = root->AddComponent<Veloq_UIGameOverPanel>();
    eng::Image* dim = Backdrop("ResultsContent", root->transform(), eng::Color{0.f, 0.f, 0.f, 0.35f});
    // The content is the backdrop rather than the box, so the dim and every result line show and
    // hide as one.
    panel->content = dim->gameObject();
    eng::Image* box = Picture("Box", dim->transform(), Place{Left, {100.f, 0.f}, {820.f, 960.f}}, Palette::Panel, "ui_panel");
    Label("Title", box->transform(), Place{Top, {0.f, -30.f}, {760.f, 100.f}}, "RESULTS", 68, eng::TextAnchor::MiddleCenter,
          Palette::Accent)
        ->SetFontStyle(eng::FontStyle::Bold);

    struct Line {
        const char* name;
        const char* caption;
        // Points at a reference inside the panel, so assigning through it in the loop binds the
        // new label to the component.
        eng::Ref<eng::Text>* field;
        bool counts;  // whole numbers count up; decimals only slide in
    };
    // The order here sets both the position from top to bottom and the order of the slides, since
    // each line waits for the one before it.
    const Line lines[] = {
        {"totalScore", "SCORE", &panel->totalScore, true},
        {"totalDistance", "DISTANCE (KM)", &panel->totalDistance, false},
        {"totalNearMiss", "NEAR MISSES", &panel->totalNearMiss, true},
        {"totalOverspeed", "HIGH SPEED (S)", &panel->totalOverspeed, false},
        {"totalOppositeDirection", "OPPOSITE LANE (S)", &panel->totalOppositeDirection, false},
        {"totalDistanceMoney", "DISTANCE COINS", &panel->totalDistanceMoney, true},
        {"totalNearMissMoney", "NEAR MISS COINS", &panel->totalNearMissMoney, true},
        {"totalOverspeedMoney", "HIGH SPEED COINS", &panel->totalOverspeedMoney, true},
        {"totalOppositeDirectionMoney", "OPPOSITE LANE COINS", &panel->totalOppositeDirectionMoney, true},
        {"totalMoney", "TOTAL COINS", &panel->totalMoney, true},
    };
    Veloq_UIButtonSlideAnimation* previous = nullptr;
    // Ten lines at steps of 66 run from -130 to -724 in a box 960 tall, which leaves the bottom
    // for the buttons. Another line needs a taller box or a smaller step.
    float y = -130.f;
    for (const Line& line : lines) {
        Label(std::string(line.name) + "Caption", box->transform(), Place{Top, {-150.f, y}, {460.f, 70.f}}, line.caption,
              38, eng::TextAnchor::MiddleLeft);
        // The colour follows the counts flag as well: whole numbers take the accent, decimals the
        // plain text colour.
        eng::Text* value = Label(line.name, box->transform(), Place{Top, {260.f, y}, {240.f, 70.f}}, "0", 44,
                                 eng::TextAnchor::MiddleRight, line.counts ? Palette::Accent : Palette::Text);
        *line.field = value;
        auto* slide = value->gameObject()->AddComponent<Veloq_UIButtonSlideAnimation>();
        slide->slideFrom = Veloq_UIButtonSlideAnimation::SlideFrom::Right;
        // Links this slide to the line above, so the lines come in one after another. The first
        // line has null here because nothing precedes it.
        slide->playWhenThisEnds = previous;
        if (line.counts) value->gameObject()->AddComponent<Veloq_UICountAnimation>();
        previous = slide;
        y -= 66.f;
    }
    eng::Button* retry = Action(panel, box->transform(), "ResultsRetryButton", {190.f, 24.f}, "RETRY", Palette::Button,
                                [](Veloq_UIGameOverPanel* p) { p->OnClickRetry(); });
    Action(panel, box->transform(), "ResultsMenuButton", {-190.f, 24.f}, "MENU", Palette::Button,
           [](Veloq_UIGameOverPanel* p) { p->OnClickMenu(); });
    // The focus goes on the content, the object that opens and closes. The root stays active, so
    // it has no opening to react to.
    FocusOn(dim->gameObject(), retry);
    dim->gameObject()->SetActive(false);
    return panel;
}
