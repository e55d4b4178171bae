// The layout of the pause menu, its options page and the settings panel.
// Declared in RaceCanvas.h.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "options/PausedPanel.h"
#include "options/RaceCanvas.h"
#include "options/SettingPanel.h"
#include "options/Veloq_UIOptionsHandler.h"
#include "options/Veloq_UIOptionsManager.h"
#include "race/hud/UiKit.h"

using namespace UiKit;

namespace {

// Scales the pause box together with its children: laid out at 860 by 1000 units it covers 645 by
// 750, and a 340 by 100 button covers 255 by 75. Positions on its pages are given in unscaled
// units.
constexpr float PauseBoxScale = 0.75f;

// Makes a button whose click calls fn with target. The closure holds copies of both, so a call
// site can pass a temporary lambda that captures nothing and gets its object as the argument.
// Target is a template parameter because the buttons act on panels, on the options handler and on
// plain game objects.
template <typename Target, typename Fn>
eng::Button* Action(Target* target, eng::Transform* parent, const char* name, const Place& at, const char* caption,
                    Fn fn, eng::Color color = Palette::Button) {
    eng::Button* b = MakeButton(name, parent, at, caption, color);
    b->onClick.AddListener(target, [target, fn] { fn(target); });
    return b;
}

// Lays out one slider row with the caption on the left, both parts at the same y, and returns just
// the slider. It serves more than volumes: the view distance row is built here too, and its caller
// then sets another range.
eng::Slider* Volume(eng::Transform* parent, const char* name, const char* caption, float y) {
    Label(std::string(name) + "Caption", parent, Place{Top, {-200.f, y}, {300.f, 70.f}}, caption, 38,
          eng::TextAnchor::MiddleLeft);
    return MakeSlider(name, parent, Place{Top, {150.f, y}, {380.f, 30.f}}, true);
}

// Arrow-key neighbours set by hand: the page is a column of rows (two
// sliders, two step-throughs, three pairs of buttons) whose automatic
// neighbours would cut across the rows.
void Link(eng::Selectable* s, eng::Selectable* up, eng::Selectable* down, eng::Selectable* left,
          eng::Selectable* right) {
    // Links are one-way, so the way back needs its own call; nullptr stands for a direction
    // without a neighbour.
    s->SetExplicitNavigation(up, down, left, right);
}

// Fills the paused page and hooks it up to three targets: the panel for option steps and the
// session buttons, the handler for the options page and the camera, and the settings object, which
// must already exist because its button switches it on directly. Controls the panel has to redraw
// later go into its fields; the other buttons need none.
void BuildPausedPage(PausedPanel* panel, Veloq_UIOptionsHandler* handler, eng::Transform* page,
                     eng::GameObject* settings) {
    panel->VolumeSlider = Volume(page, "VolumeSlider", "SOUND", -150.f);
    // The float passed by the event is ignored; SetSoundVolume reads the value from the slider,
    // fetched through the panel's field when the event fires.
    panel->VolumeSlider->onValueChanged.AddListener(panel, [panel](float) { panel->SetSoundVolume(panel->VolumeSlider.get()); });
    panel->MusicSlider = Volume(page, "MusicSlider", "MUSIC", -240.f);
    panel->MusicSlider->onValueChanged.AddListener(panel, [panel](float) { panel->SetMusicVolume(panel->MusicSlider.get()); });

    Label("QualityCaption", page, Place{Top, {-200.f, -340.f}, {300.f, 70.f}}, "QUALITY", 38, eng::TextAnchor::MiddleLeft);
    // A step row reads caption, "<", value, ">". The 220-wide picture centred on 150 spans 40 to
    // 260, and the 80-wide buttons centred on -10 and 310 end at 30 and start at 270, leaving 10
    // units on each side.
    panel->QualityLeftBtn = Action(panel, page, "QualityLeftBtn", Place{Top, {-10.f, -340.f}, {80.f, 80.f}}, "<",
                                   [](PausedPanel* p) { p->OnClickQualityLeft(); });
    panel->QualityBg = Picture("QualityBg", page, Place{Top, {150.f, -340.f}, {220.f, 80.f}}, Palette::Track);
    // The text given here is a placeholder: updateQualityUI writes the real level when the panel
    // is enabled.
    panel->Qualitytext = Label("Qualitytext", page, Place{Top, {150.f, -340.f}, {220.f, 80.f}}, "LOW", 38);
    panel->QualityRightBtn = Action(panel, page, "QualityRightBtn", Place{Top, {310.f, -340.f}, {80.f, 80.f}}, ">",
                                    [](PausedPanel* p) { p->OnClickQualityRight(); });

    Label("ControlCaption", page, Place{Top, {-200.f, -440.f}, {300.f, 70.f}}, "CONTROLS", 38, eng::TextAnchor::MiddleLeft);
    panel->ControlLeftBtn = Action(panel, page, "ControlLeftBtn", Place{Top, {-10.f, -440.f}, {80.f, 80.f}}, "<",
                                   [](PausedPanel* p) { p->OnClickControlLeft(); });
    panel->ControlBg = Picture("ControlBg", page, Place{Top, {150.f, -440.f}, {220.f, 80.f}}, Palette::Track);
    panel->Controltext = Label("Controltext", page, Place{Top, {150.f, -440.f}, {220.f, 80.f}}, "KEYBOARD", 34);
    panel->ControlRightBtn = Action(panel, page, "ControlRightBtn", Place{Top, {310.f, -440.f}, {80.f, 80.f}}, ">",
                                    [](PausedPanel* p) { p->OnClickControlRight(); });

    const eng::Vector2 size{340.f, 100.f};
    eng::Button* resume = Action(panel, page, "ContinueButton", Place{Bottom, {-185.f, 300.f}, size}, "CONTINUE",
                                 [](PausedPanel* p) { p->OnClickContinue(); }, Palette::Reward);
    page->gameObject()->AddComponent<eng::PanelFocus>()->firstSelected = resume;
    eng::Button* replay = Action(panel, page, "ReplayButton", Place{Bottom, {185.f, 300.f}, size}, "RESTART",
                                 [](PausedPanel* p) { p->OnClickRePlay(); });
    eng::Button* home = Action(panel, page, "HomeButton", Place{Bottom, {-185.f, 180.f}, size}, "MAIN MENU",
                               [](PausedPanel* p) { p->OnClickHome(); });
    eng::Button* options = Action(handler, page, "OptionsButton", Place{Bottom, {185.f, 180.f}, size}, "OPTIONS",
                                  [](Veloq_UIOptionsHandler* h) { h->OptionsMenu(true); });
    eng::Button* camera = Action(handler, page, "CameraButton", Place{Bottom, {-185.f, 60.f}, size}, "CAMERA",
                                 [](Veloq_UIOptionsHandler* h) { h->ChangeCamera(); });
    eng::Button* settingsButton = Action(settings, page, "SettingsButton", Place{Bottom, {185.f, 60.f}, size},
                                         "SETTINGS", [](eng::GameObject* s) { s->SetActive(true); });

    eng::Slider* volume = panel->VolumeSlider.get();
    eng::Slider* music = panel->MusicSlider.get();
    eng::Button* qualityLeft = panel->QualityLeftBtn.get();
    eng::Button* qualityRight = panel->QualityRightBtn.get();
    eng::Button* controlLeft = panel->ControlLeftBtn.get();
    eng::Button* controlRight = panel->ControlRightBtn.get();
    // Sliders keep left/right for their value.
    Link(volume, nullptr, music, nullptr, nullptr);
    // Where a slider meets a pair, it leads down to the left button while both buttons lead up to
    // it. Below that each column keeps to itself: from ">" on the controls row, down goes to
    // RESTART, OPTIONS and SETTINGS in turn.
    Link(music, volume, qualityLeft, nullptr, nullptr);
    Link(qualityLeft, music, controlLeft, nullptr, qualityRight);
    Link(qualityRight, music, controlRight, qualityLeft, nullptr);
    Link(controlLeft, qualityLeft, resume, nullptr, controlRight);
    Link(controlRight, qualityRight, replay, controlLeft, nullptr);
    Link(resume, controlLeft, home, nullptr, replay);
    Link(replay, controlRight, options, resume, nullptr);
    Link(home, resume, camera, nullptr, options);
    Link(options, replay, settingsButton, home, nullptr);
    Link(camera, home, nullptr, nullptr, settingsButton);
    Link(settingsButton, options, nullptr, camera, nullptr);
}

// Puts the options component on the page's own object and fills its fields with the controls made
// here. Unlike on the paused page, the toggles and sliders get no listeners in this function;
// BindControls is called at the end instead.
Veloq_UIOptionsManager* BuildOptionsPage(eng::Transform* page, Veloq_UIOptionsHandler* handler) {
    auto* options = page->gameObject()->AddComponent<Veloq_UIOptionsManager>();
    auto toggle = [page](const char* name, const char* caption, float x, float y) {
        return MakeToggle(name, page, Place{Top, {x, y}, {330.f, 60.f}}, caption);
    };
    Label("ControllerCaption", page, Place{Top, {0.f, -140.f}, {700.f, 60.f}}, "CONTROLLER", 40);
    options->touch = toggle("Touchscreen", "BUTTONS", -180.f, -210.f);
    page->gameObject()->AddComponent<eng::PanelFocus>()->firstSelected = options->touch.get();
    options->tilt = toggle("Accelerometer", "TILT", 180.f, -210.f);
    options->steeringWheel = toggle("SteeringWheel", "WHEEL", -180.f, -280.f);
    options->joystick = toggle("Joystick", "JOYSTICK", 180.f, -280.f);

    Label("GraphicsCaption", page, Place{Top, {0.f, -360.f}, {700.f, 60.f}}, "GRAPHICS", 40);
    options->low = toggle("Low", "LOW", -240.f, -430.f);
    options->med = toggle("Medium", "MEDIUM", 0.f, -430.f);
    options->high = toggle("High", "HIGH", 240.f, -430.f);
    options->antiAliasing = toggle("AntiAliasing", "ANTI-ALIASING", -180.f, -500.f);
    options->shadows = toggle("Shadows", "SHADOWS", 180.f, -500.f);

    options->drawDistance = Volume(page, "DrawDistance", "VIEW DISTANCE", -590.f);
    options->drawDistance->SetMinValue(100.f);
    options->drawDistance->SetMaxValue(1000.f);
    options->drawDistance->SetWholeNumbers(true);
    options->masterVolume = Volume(page, "MasterVolume", "SOUND", -670.f);
    options->musicVolume = Volume(page, "MusicVolume", "MUSIC", -750.f);
    Label("RaceCameraCaption", page, Place{Top, {-200.f, -830.f}, {300.f, 60.f}}, "CAMERA", 38,
          eng::TextAnchor::MiddleLeft);
    options->chaseCamera = MakeToggle("ChaseCamera", page, Place{Top, {40.f, -830.f}, {230.f, 60.f}}, "CHASE");
    options->gameplayCamera =
        MakeToggle("GameplayCamera", page, Place{Top, {280.f, -830.f}, {230.f, 60.f}}, "GAMEPLAY");
    // Comes after the last field is assigned, so the component already holds its controls.
    options->BindControls();

    Action(handler, page, "OptionsBackButton", Place{Bottom, {0.f, 50.f}, {340.f, 100.f}}, "BACK",
           [](Veloq_UIOptionsHandler* h) { h->OptionsMenu(false); });
    return options;
}

// The component, the focus and the active flag all sit on the backdrop object, so switching that
// one object shows or hides the whole panel.
SettingPanel* BuildSettingPanel(eng::Transform* parent) {
    eng::Image* dim = Backdrop("SettingPanel", parent, Palette::Dim);
    auto* panel = dim->gameObject()->AddComponent<SettingPanel>();
    eng::Image* box = Picture("SettingBox", dim->transform(), Place{Centre, {}, {900.f, 600.f}}, Palette::Panel, "ui_panel");
    eng::Transform* b = box->transform();
    Label("SettingTitle", b, Place{Top, {0.f, -30.f}, {800.f, 100.f}}, "SETTINGS", 64)->SetFontStyle(eng::FontStyle::Bold);
    // VolumeSlider carries the music volume on this panel, as its caption and listener show; on
    // PausedPanel the field of the same name carries the master volume.
    panel->VolumeSlider = Volume(b, "SettingVolumeSlider", "MUSIC", -170.f);
    panel->VolumeSlider->onValueChanged.AddListener(panel, [panel](float) { panel->SetMusicVolume(panel->VolumeSlider.get()); });
    dim->gameObject()->AddComponent<eng::PanelFocus>()->firstSelected = panel->VolumeSlider.get();
    Label("SettingControlCaption", b, Place{Top, {-200.f, -280.f}, {300.f, 70.f}}, "CONTROLS", 38, eng::TextAnchor::MiddleLeft);
    panel->ControlLeftBtn = Action(panel, b, "SettingControlLeftBtn", Place{Top, {-10.f, -280.f}, {80.f, 80.f}}, "<",
                                   [](SettingPanel* p) { p->OnClickControlLeft(); });
    panel->ControlBg = Picture("SettingControlBg", b, Place{Top, {150.f, -280.f}, {220.f, 80.f}}, Palette::Track);
    panel->Controltext = Label("SettingControltext", b, Place{Top, {150.f, -280.f}, {220.f, 80.f}}, "KEYBOARD", 34);
    panel->ControlRightBtn = Action(panel, b, "SettingControlRightBtn", Place{Top, {310.f, -280.f}, {80.f, 80.f}}, ">",
                                    [](SettingPanel* p) { p->OnClickControlRight(); });
    // Captions and handlers are named differently here: MAIN MENU calls OnClickOK and RESUME calls
    // OnClickClose. The X below calls neither and just hides this panel.
    eng::Button* ok = Action(panel, b, "SettingOkButton", Place{Bottom, {-185.f, 50.f}, {340.f, 100.f}}, "MAIN MENU",
                             [](SettingPanel* p) { p->OnClickOK(); });
    eng::Button* resume = Action(panel, b, "SettingCloseButton", Place{Bottom, {185.f, 50.f}, {340.f, 100.f}},
                                 "RESUME", [](SettingPanel* p) { p->OnClickClose(); }, Palette::Reward);
    eng::Button* back = Action(dim->gameObject(), b, "SettingBackButton", Place{TopRight, {-20.f, -20.f}, {90.f, 90.f}},
                               "X", [](eng::GameObject* s) { s->SetActive(false); });
    eng::Slider* music = panel->VolumeSlider.get();
    eng::Button* left = panel->ControlLeftBtn.get();
    eng::Button* right = panel->ControlRightBtn.get();
    Link(back, nullptr, music, nullptr, nullptr);
    Link(music, back, left, nullptr, nullptr);
    Link(left, music, ok, nullptr, right);
    Link(right, music, resume, left, nullptr);
    Link(ok, left, nullptr, nullptr, resume);
    Link(resume, right, nullptr, ok, nullptr);
    // Off by its own flag, so switching on the parent backdrop to open the pause menu does not
    // bring this panel up with it.
    dim->gameObject()->SetActive(false);
    return panel;
}

}  // namespace

// Builds the tree and hands back four of its components. The handler sits on the root and the
// paused panel on the backdrop below it; the backdrop holds the scaled box with its two pages and,
// beside the box, the settings panel.
PauseMenuParts BuildPauseMenu(eng::Transform* canvas) {
    PauseMenuParts parts;
    // The handler's object stays active (it listens for the pause); the
    // panel is what shows.
    eng::GameObject* root = Fill("PauseMenu", canvas);
    auto* handler = root->AddComponent<Veloq_UIOptionsHandler>();
    parts.handler = handler;

    eng::Image* dim = Backdrop("PausedPanel", root->transform(), eng::Color{0.f, 0.f, 0.f, 0.3f});
    auto* paused = dim->gameObject()->AddComponent<PausedPanel>();
    parts.pausedPanel = paused;
    handler->pausedMenu = dim->gameObject();

    // The box stands on the right below the HUD's distance box and pause
    // button (which end 280 units from the top), drawn at three quarters
    // of its laid-out size so the whole page fits there; the Bomb results,
    // which come up with it, keep the left half.
    eng::Image* box = Picture("PauseBox", dim->transform(), Place{Right, {-40.f, -140.f}, {860.f, 1000.f}},
                              Palette::Panel, "ui_panel");
    box->transform()->SetLocalScale({PauseBoxScale, PauseBoxScale, 1.f});
    Label("PausedTitle", box->transform(), Place{Top, {0.f, -30.f}, {700.f, 100.f}}, "PAUSED", 68)
        ->SetFontStyle(eng::FontStyle::Bold);
    Action(paused, box->transform(), "CloseButton", Place{TopRight, {-20.f, -20.f}, {90.f, 90.f}}, "X",
           [](PausedPanel* p) { p->OnClickClose(); });

    eng::GameObject* page = Fill("PausedButtons", box->transform());
    handler->pausedButtons = page;
    // Both pages fill the same box, so they would overlap if shown together. The title and the X
    // belong to the box and stay up for either page.
    eng::GameObject* optionsPage = Fill("OptionsMenu", box->transform());
    handler->optionsMenu = optionsPage;

    // Built before the paused page, whose SETTINGS button needs its object. The parent is the
    // backdrop, not the box, so the panel keeps its full 900 by 600 size.
    parts.settings = BuildSettingPanel(dim->transform());
    BuildPausedPage(paused, handler, page->transform(), parts.settings->gameObject());
    parts.options = BuildOptionsPage(optionsPage->transform(), handler);

    // Sets the starting state: with this page off and the paused page left on, the box starts on
    // the paused page, and switching off the backdrop hides the lot.
    optionsPage->SetActive(false);
    dim->gameObject()->SetActive(false);
    return parts;
}
