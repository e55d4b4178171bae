#include "race/hud/RaceHudLayout.h"

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/hud/FailPanel.h"
#include "race/hud/TimeOutPanel.h"
#include "race/hud/WinPanel.h"
#include "race/hud/TextShadow.h"
#include "race/hud/Veloq_UIDynamicScoreDisplayer.h"
#include "race/hud/Veloq_UIGameplayPanel.h"
#include "race/hud/UiKit.h"
#include "vehicle/Drivo_MobileButtons.h"
#include "vehicle/Drivo_UIController.h"
#include "vehicle/Drivo_UIJoystick.h"
#include "vehicle/Drivo_UISteeringWheelController.h"

using namespace UiKit;

namespace {

// A round picture: drawn with a round sprite and hit inside the disc only.
void MakeRound(eng::Image* image, std::string_view sprite) {
    if (!image) return;
    image->SetSprite(std::string(sprite));
    image->SetRoundHitArea(true);
}

eng::GameObject* Hidden(eng::GameObject* go) {
    go->SetActive(false);
    return go;
}

// The HUD's own buttons are for touches and clicks (and their keys): a
// click must not leave one selected, or the steering keys would move the
// selection about and Enter would press it.
void PointerOnly(eng::Button* button) {
    eng::Selectable::Navigation none;
    none.mode = eng::Selectable::Navigation::Mode::None;
    button->SetNavigation(none);
}

eng::GameObject* Badge(const char* name, eng::Transform* parent, eng::Vector2 anchor, eng::Vector2 at,
                       const char* caption, eng::Color color) {
    eng::Image* badge = Picture(name, parent, Place{anchor, at, {380.f, 110.f}}, color, "hud_badge");
    badge->SetRaycastTarget(false);
    Label("Label", badge->transform(), Place{Centre, {}, {380.f, 110.f}}, caption, 52)
        ->SetFontStyle(eng::FontStyle::Bold);
    return Hidden(badge->gameObject());
}

// A dark strip under a gauge (drawn before its track), so the track and its
// marks read over a bright sky as well as over the road.
void GaugeFrame(eng::Transform* gauge) {
    eng::Image* frame = Picture("Frame", gauge, Place{Centre, {}, {716.f, 40.f}}, Palette::Panel);
    frame->SetRaycastTarget(false);
    frame->transform()->SetAsFirstSibling();
}

// A small shadowed caption beside a gauge.
eng::Text* Caption(const char* name, eng::Transform* parent, const Place& at, const char* text, eng::TextAnchor align,
                   eng::Color color = Palette::Text) {
    eng::Text* label = Label(name, parent, at, text, 32, align, color);
    label->SetFontStyle(eng::FontStyle::Bold);
    TextShadow::Add(label);
    return label;
}

void BuildContent(Veloq_UIGameplayPanel* hud, eng::Transform* parent) {
    eng::GameObject* content = Hidden(Fill("content", parent));
    eng::Transform* c = content->transform();
    hud->content = content;

    eng::Image* timePanel = Picture("TimePanel", c, Place{TopLeft, {40.f, -40.f}, {380.f, 110.f}}, Palette::Panel);
    hud->timeLeft = Label("timeLeft", timePanel->transform(), Place{Centre, {}, {360.f, 100.f}}, "00:00.00", 64);

    eng::Image* distancePanel =
        Picture("DistancePanel", c, Place{TopRight, {-40.f, -40.f}, {380.f, 110.f}}, Palette::Panel);
    hud->distance = Label("distance", distancePanel->transform(), Place{Centre, {}, {360.f, 100.f}}, "0.00KM", 60);

    // The progress bar: a caption on its left, a tick where the halfway
    // marker gives its time bonus, and a chequered finish post at its right
    // end with its caption beyond it.
    eng::Slider* progress = MakeSlider("SourseSlider", c, Place{Top, {0.f, -64.f}, {700.f, 28.f}}, false);
    eng::Transform* bar = progress->transform();
    GaugeFrame(bar);
    Caption("ProgressCaption", bar, Place{Left, {-190.f, 0.f}, {180.f, 50.f}}, "PROGRESS", eng::TextAnchor::MiddleRight);
    Picture("HalfwayMark", bar, Place{Centre, {}, {6.f, 40.f}}, Palette::Text)->SetRaycastTarget(false);
    eng::Image* post = Picture("FinishMark", bar, Place{Right, {8.f, 0.f}, {16.f, 56.f}}, Palette::Text);
    post->SetRaycastTarget(false);
    for (int row = 0; row < 7; ++row) {
        // Dark squares over the white post make it chequered.
        const float x = row % 2 == 0 ? 0.f : 8.f;
        Picture("Square", post->transform(), Place{TopLeft, {x, -8.f * static_cast<float>(row)}, {8.f, 8.f}},
                eng::Color{0.05f, 0.05f, 0.05f, 1.f})
            ->SetRaycastTarget(false);
    }
    Caption("FinishCaption", bar, Place{Right, {186.f, 0.f}, {160.f, 50.f}}, "FINISH", eng::TextAnchor::MiddleLeft);
    hud->SourseSlider = progress;

    // The bomb gauge (Bomb races only): its caption rides with it.
    eng::Slider* bomb = MakeSlider("bombSlider", c, Place{Top, {0.f, -112.f}, {700.f, 28.f}}, false, Palette::Danger);
    GaugeFrame(bomb->transform());
    Caption("BombCaption", bomb->transform(), Place{Left, {-190.f, 0.f}, {180.f, 50.f}}, "BOMB",
            eng::TextAnchor::MiddleRight, Palette::Danger);
    bomb->SetValueWithoutNotify(1.f);
    hud->bombSlider = bomb;

    eng::Text* speed = Label("Speedtext", c, Place{Bottom, {0.f, 40.f}, {520.f, 110.f}}, "0KM/H", 84);
    speed->SetFontStyle(eng::FontStyle::Bold);
    hud->Speedtext = speed;
    TextShadow::Add(speed);

    eng::Text* score = Label("ScoreText", c, Place{TopLeft, {40.f, -170.f}, {700.f, 70.f}}, "SCORE 0", 48,
                             eng::TextAnchor::MiddleLeft);
    score->SetFontStyle(eng::FontStyle::Bold);
    TextShadow::Add(score);
    hud->scoreText = score;

    // "+15 s" under the clock for a moment when the halfway marker adds time.
    eng::Text* bonus = Label("TimeBonusText", c, Place{TopLeft, {40.f, -240.f}, {380.f, 90.f}}, "+15 s", 64,
                             eng::TextAnchor::MiddleCenter, Palette::Reward);
    bonus->SetFontStyle(eng::FontStyle::Bold);
    TextShadow::Add(bonus);
    Hidden(bonus->gameObject());
    hud->timeBonusText = bonus;

    eng::Text* countdown = Label("CountdownText", c, Place{Top, {0.f, -230.f}, {600.f, 260.f}}, "3", 220,
                                 eng::TextAnchor::MiddleCenter, Palette::Accent);
    countdown->SetFontStyle(eng::FontStyle::Bold);
    TextShadow::Add(countdown);
    Hidden(countdown->gameObject());
    hud->countdownText = countdown;

    // The NOS gauge (its first child is the fill) under the NOS button (its
    // second child is the watch-an-ad badge).
    eng::Image* gauge = Picture("NosBgObj", c, Place{BottomRight, {-60.f, 400.f}, {200.f, 200.f}}, Palette::Track,
                                "hud_nos_ring");
    gauge->SetRaycastTarget(false);
    eng::Image* fill = Picture("NosFill", gauge->transform(), Place{Centre, {}, {200.f, 200.f}}, Palette::Accent,
                               "hud_nos_ring");
    fill->SetType(eng::Image::Type::Filled);
    fill->SetFillMethod(eng::Image::FillMethod::Radial360);
    fill->SetFillOrigin(2);
    fill->SetRaycastTarget(false);
    hud->NosBgObj = gauge->gameObject();

    // Round, just inside the gauge's ring; only the disc takes hits.
    eng::Button* nos = MakeButton("NosGasBtn", c, Place{BottomRight, {-85.f, 425.f}, {150.f, 150.f}}, "NOS",
                                  eng::Color{0.1f, 0.1f, 0.1f, 0.55f}, 44);
    MakeRound(nos->GetComponent<eng::Image>(), "ui_circle");
    eng::Image* adBadge = Picture("NosAdBadge", nos->transform(), Place{TopRight, {10.f, 10.f}, {70.f, 44.f}},
                                  Palette::Reward);
    adBadge->SetRaycastTarget(false);
    Label("Label", adBadge->transform(), Place{Centre, {}, {70.f, 44.f}}, "AD", 28);
    Hidden(adBadge->gameObject());
    nos->onClick.AddListener(hud, [hud] { hud->OnClickNosGas(); });
    PointerOnly(nos);
    hud->NosGasBtn = nos;
    eng::Text* nosHint = Label("NosAdHint", c, Place{BottomRight, {-300.f, 560.f}, {700.f, 70.f}},
                               "NO NOS LEFT: PRESS N AGAIN TO WATCH AN AD", 36, eng::TextAnchor::MiddleRight,
                               Palette::Reward);
    TextShadow::Add(nosHint);
    Hidden(nosHint->gameObject());
    hud->nosAdHint = nosHint;
    eng::Text* restartHint = Label("RestartHint", c, Place{Top, {0.f, -190.f}, {1000.f, 80.f}},
                                   "PRESS R AGAIN TO RESTART THE RACE", 44, eng::TextAnchor::MiddleCenter, Palette::Accent);
    TextShadow::Add(restartHint);
    Hidden(restartHint->gameObject());
    hud->restartHint = restartHint;

    eng::Button* shift = MakeButton("ShiftBtn", c, Place{BottomRight, {-300.f, 430.f}, {170.f, 100.f}}, "SHIFT");
    shift->onClick.AddListener(hud, [hud] { hud->OnClickShift(); });
    PointerOnly(shift);
    hud->ShiftBtn = shift;

    eng::Button* pause = MakeButton("PauseButton", c, Place{TopRight, {-40.f, -170.f}, {110.f, 110.f}}, "II");
    pause->onClick.AddListener(hud, [] {
        if (Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance()) race->Paused();
    });
    PointerOnly(pause);
    hud->PauseBtn = pause;
}

}  // namespace

RaceHudParts BuildRaceHud(eng::Transform* canvas) {
    RaceHudParts parts;
    eng::GameObject* root = Fill("GameplayPanel", canvas);
    auto* hud = root->AddComponent<Veloq_UIGameplayPanel>();
    parts.hud = hud;
    eng::Transform* r = root->transform();

    // Full-screen effects first, so the HUD reads on top of them; they
    // never take pointer hits.
    hud->sudu = Hidden(Backdrop("sudu", r, eng::Color{1.f, 1.f, 1.f, 0.12f}, false, "fx_speed_lines")->gameObject());
    hud->suiping =
        Hidden(Backdrop("suiping", r, eng::Color{0.f, 0.f, 0.f, 0.35f}, false, "fx_broken_screen")->gameObject());

    BuildContent(hud, r);

    eng::GameObject* popups = Fill("ScorePopups", r);
    auto* displayer = popups->AddComponent<Veloq_UIDynamicScoreDisplayer>();
    displayer->LeftNearMiss = Badge("LeftNearMiss", popups->transform(), Left, {80.f, 120.f}, "NEAR MISS", Palette::Accent);
    displayer->RightNearMiss =
        Badge("RightNearMiss", popups->transform(), Right, {-80.f, 120.f}, "NEAR MISS", Palette::Accent);
    displayer->LeftImpact = Badge("LeftImpact", popups->transform(), Left, {80.f, -40.f}, "IMPACT", Palette::Danger);
    displayer->RightImpact = Badge("RightImpact", popups->transform(), Right, {-80.f, -40.f}, "IMPACT", Palette::Danger);
    parts.popups = displayer;

    // The tutorial stays over a running race, so it is a compact box high
    // on the screen over an undimmed view: the road and the traffic stay
    // readable, and the touch controls beside it still take presses (any of
    // them dismisses it, as does any ride key).
    eng::Image* tutorial = Backdrop("TutorialsPanel", r, eng::Color{0.f, 0.f, 0.f, 0.f}, false);
    eng::Image* tip = Picture("TutorialBox", tutorial->transform(), Place{Top, {0.f, -290.f}, {1500.f, 250.f}},
                              eng::Color{0.05f, 0.07f, 0.11f, 0.72f}, "ui_panel");
    eng::Transform* t = tip->transform();
    eng::Text* how = Label("TutorialText", t, Place{TopLeft, {40.f, -20.f}, {1080.f, 160.f}},
                           "Hold GAS (Up or W), steer (Left/Right) past the traffic.\n"
                           "Pass cars closely for NEAR MISS points.\n"
                           "NOS (N): a burst of speed.  SHIFT (X): more pull.",
                           36, eng::TextAnchor::MiddleLeft);
    TextShadow::Add(how);
    eng::Text* dismiss = Label("TutorialDismissText", t, Place{BottomLeft, {40.f, 16.f}, {1080.f, 56.f}},
                               "ANY RIDE KEY CLOSES THIS TIP", 36, eng::TextAnchor::MiddleLeft, Palette::Accent);
    dismiss->SetFontStyle(eng::FontStyle::Bold);
    TextShadow::Add(dismiss);
    eng::Button* gotIt =
        MakeButton("TutorialsCloseButton", t, Place{Right, {-40.f, 0.f}, {300.f, 110.f}}, "GOT IT");
    gotIt->onClick.AddListener(hud, [hud] { hud->HideTutorials(); });
    tutorial->gameObject()->AddComponent<eng::PanelFocus>()->firstSelected = gotIt;
    hud->TutorialsPanel = Hidden(tutorial->gameObject());

    parts.win = BuildWinPanel(r);
    parts.fail = BuildFailPanel(r);
    parts.timeOut = BuildTimeOutPanel(r);
    parts.results = BuildGameOverPanel(r);
    hud->WinPanel = parts.win->gameObject();
    hud->FailPanel = parts.fail->gameObject();
    hud->TimeOutPanel = parts.timeOut->gameObject();
    return parts;
}

Drivo_MobileButtons* BuildTouchControls(eng::Transform* canvas, eng::GameObject* tutorialsPanel) {
    eng::GameObject* root = Fill("TouchControls", canvas);
    auto* controls = root->AddComponent<Drivo_MobileButtons>();
    eng::Transform* t = root->transform();

    // Square pads where the shape suits a pedal or a lever, round ones for
    // the brake and the steering buttons (which then take hits on the disc
    // only).
    auto pad = [&](const char* name, const Place& at, const char* caption, bool round = false) {
        eng::Image* face = Picture(name, t, at, eng::Color{1.f, 1.f, 1.f, 0.3f}, "touch_pad");
        if (round) MakeRound(face, "touch_round_pad");
        Label("Label", face->transform(), Place{Centre, {}, at.size}, caption, 48)->SetFontStyle(eng::FontStyle::Bold);
        auto* button = face->gameObject()->AddComponent<Drivo_UIController>();
        button->TutorialsPanel = tutorialsPanel;
        return button;
    };
    controls->gasButton = pad("GasButton", Place{BottomRight, {-60.f, 60.f}, {220.f, 300.f}}, "GAS");
    controls->brakeButton = pad("BrakeButton", Place{BottomRight, {-320.f, 60.f}, {200.f, 200.f}}, "BRAKE", true);
    controls->handbrakeButton = pad("HandbrakeButton", Place{BottomRight, {-320.f, 290.f}, {200.f, 110.f}}, "HB");
    controls->leftButton = pad("LeftButton", Place{BottomLeft, {60.f, 60.f}, {220.f, 220.f}}, "<", true);
    controls->rightButton = pad("RightButton", Place{BottomLeft, {320.f, 60.f}, {220.f, 220.f}}, ">", true);

    eng::Image* wheelImage =
        Picture("SteeringWheelPad", t, Place{BottomLeft, {80.f, 60.f}, {420.f, 420.f}}, eng::Color{1.f, 1.f, 1.f, 0.6f},
                "touch_steering_wheel");
    wheelImage->SetRoundHitArea(true);
    auto* wheel = wheelImage->gameObject()->AddComponent<Drivo_UISteeringWheelController>();
    wheel->steeringWheelTexture = wheelImage;
    controls->steeringWheel = wheel;

    eng::Image* stickBack = Picture("JoystickPad", t, Place{BottomLeft, {100.f, 80.f}, {340.f, 340.f}},
                                    eng::Color{1.f, 1.f, 1.f, 0.25f}, "touch_joystick_back");
    eng::Image* handle = Picture("JoystickHandle", stickBack->transform(), Place{Centre, {}, {140.f, 140.f}},
                                 eng::Color{1.f, 1.f, 1.f, 0.7f}, "touch_joystick_handle");
    handle->SetRaycastTarget(false);
    stickBack->SetRoundHitArea(true);
    auto* stick = stickBack->gameObject()->AddComponent<Drivo_UIJoystick>();
    stick->backgroundSprite = stickBack->rectTransform();
    stick->handleSprite = handle->rectTransform();
    controls->joystick = stick;
    return controls;
}
