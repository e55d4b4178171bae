/*
 * Builds the prize wheel's panel and the door that leads to it, and ties the two together.
 * BuildMenuRewards makes the panel first, because the door stores a pointer to it and then writes
 * itself back into the panel. The twelve sectors hang under one node, so turning that node carries
 * every prize along, while the hub and the pointer are its siblings and stay put. The table
 * kSectors supplies each sector's look, reward name and weight, and the panel's prize list is
 * filled in the same order, so one index means the same sector in both.
 */
#include "content/menu/MenuWheelCanvas.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/Text.h"
#include "garage/MenuBackKey.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "race/hud/UiKit.h"
#include "rewards/AutoAdPlayer.h"
#include "rewards/TurntableButton.h"
#include "rewards/TurntablePanel.h"

namespace menu_content {

namespace {

using namespace UiKit;
using eng::Color;
using eng::TextAnchor;
using eng::Vector2;

constexpr const char* kPanelSprite = "ui_panel";
constexpr const char* kDisc = "ui_circle";
constexpr Color kCard{0.07f, 0.09f, 0.14f, 0.94f};
constexpr Color kCoin{1.f, 0.8f, 0.2f, 1.f};
constexpr Color kGem{0.45f, 0.85f, 1.f, 1.f};
constexpr Color kSpin{0.45f, 0.95f, 0.45f, 1.f};
constexpr Color kRim{0.85f, 0.62f, 0.12f, 1.f};
// Sector k takes colour k % 4. Twelve divides evenly by four, so neighbours differ all the way
// round, including where sector 11 (colour 3) meets sector 0 (colour 0). A sector count such as 13
// would put two equal colours side by side.
constexpr std::array<Color, 4> kSectorColours = {Color{0.86f, 0.22f, 0.25f, 1.f}, Color{0.16f, 0.42f, 0.86f, 1.f},
                                                 Color{0.95f, 0.62f, 0.12f, 1.f}, Color{0.2f, 0.65f, 0.35f, 1.f}};
constexpr float kWheelSize = 720.f;

struct SectorLook {
    // Not unique: sectors 2 and 5 are both "1 Free Spin", so a name alone does not tell which
    // sector is meant.
    const char* name;    // the Reward's display name
    const char* text;    // what the sector reads
    const char* glyph;   // drawn on its icon
    Color icon;
    // A relative share, not a percentage. The twelve weights add up to 120, so 30 is a quarter of
    // the total and 2 is one part in sixty. Changing one weight shifts the share of all the
    // others.
    int weight;
};

// Big prizes are rare; the spins in between keep the wheel turning.
constexpr std::array<SectorLook, TurntablePanel::SectorCount> kSectors = {{
    {"1000 Coins", "1000", "$", kCoin, 30},
    {"5 Diamonds", "5", "<>", kGem, 20},
    {"1 Free Spin", "1 SPIN", "@", kSpin, 14},
    {"5000 Coins", "5000", "$", kCoin, 12},
    {"10 Diamonds", "10", "<>", kGem, 8},
    {"1 Free Spin", "1 SPIN", "@", kSpin, 14},
    {"10000 Coins", "10000", "$", kCoin, 5},
    {"15 Diamonds", "15", "<>", kGem, 4},
    {"2 Free Spins", "2 SPINS", "@", kSpin, 6},
    {"20000 Coins", "20000", "$", kCoin, 2},
    {"20 Diamonds", "20", "<>", kGem, 2},
    {"3 Free Spins", "3 SPINS", "@", kSpin, 3},
}};

// The glyph's font is half the disc's height, so a 66 unit icon gets size 33 and a 48 unit one
// gets 24. Raycasts are off because the icon is decoration lying over other controls.
eng::Image* Icon(std::string name, eng::Transform* parent, const Place& at, Color colour, const char* glyph) {
    eng::Image* disc = Picture(std::move(name), parent, at, colour, kDisc);
    disc->SetRaycastTarget(false);
    Label("Glyph", disc->transform(), Place{Centre, {}, at.size}, glyph, static_cast<int>(at.size.y * 0.5f),
          TextAnchor::MiddleCenter, Color{0.1f, 0.1f, 0.12f, 1.f});
    return disc;
}

// A pie slice of the wheel: a disc cut to 30 degrees, counter-clockwise
// from the top, then turned to its place.
eng::Image* Slice(std::string name, eng::Transform* parent, Color colour) {
    // Each slice is a full-size disc centred on the wheel, with only part of it drawn. That is why
    // a plain rotation about the centre is enough to put it in place.
    eng::Image* slice = Picture(std::move(name), parent, Place{Centre, {}, {kWheelSize, kWheelSize}}, colour, kDisc);
    slice->SetType(eng::Image::Type::Filled);
    slice->SetFillMethod(eng::Image::FillMethod::Radial360);
    slice->SetFillOrigin(2);
    slice->SetFillClockwise(false);
    // One twelfth of the circle. Filled counter-clockwise from the top, it covers the angles from
    // 90 to 120 degrees as measured from +x; BuildSector's centre line depends on that.
    slice->SetFillAmount(1.f / static_cast<float>(TurntablePanel::SectorCount));
    slice->SetRaycastTarget(false);
    return slice;
}

// Sector k: child 0 its icon, child 1 its text, child 2 its highlight.
Reward* BuildSector(eng::Transform* node, int k) {
    // The index is not checked, so k must lie between 0 and SectorCount - 1.
    const SectorLook& look = kSectors[static_cast<size_t>(k)];
    eng::Image* slice = Slice("Sector" + std::to_string(k), node, kSectorColours[static_cast<size_t>(k) % 4]);
    eng::Transform* t = slice->transform();
    // A positive turn is counter-clockwise: sector 3 is turned by 90 degrees and covers 180 to
    // 210. With the node unturned, the pointer at the top stands on the border between sector 0
    // and sector 11, not in the middle of a sector.
    t->SetLocalRotation(eng::Quaternion::Euler(0.f, 0.f, TurntablePanel::SectorDegrees * static_cast<float>(k)));

    // Along the slice's centre line, 105 degrees from the slice's +x.
    const float centre = (90.f + TurntablePanel::SectorDegrees * 0.5f) * 3.14159265f / 180.f;
    // About (-0.26, 0.97), in the slice's own unturned frame. It is the same for every k, because
    // the slice's rotation carries its children round with it.
    const Vector2 dir{std::cos(centre), std::sin(centre)};
    // The radius is 360, so the icon sits about 281 units from the centre and the text 198, both
    // on the centre line, with the icon nearer the rim.
    const float r = kWheelSize * 0.5f;
    Icon("Icon", t, Place{Centre, {dir.x * r * 0.78f, dir.y * r * 0.78f}, {66.f, 66.f}}, look.icon, look.glyph)
        ->gameObject()
        ->AddComponent<TurntableUpright>();
    eng::Text* text = Label("Text", t, Place{Centre, {dir.x * r * 0.55f, dir.y * r * 0.55f}, {130.f, 44.f}},
                            look.text, 26);
    text->SetFontStyle(eng::FontStyle::Bold);
    // Icon and text inherit the slice's turn and the wheel's spin, so both carry this component.
    // The highlight does not, since it has to keep the slice's angle.
    text->gameObject()->AddComponent<TurntableUpright>();

    eng::Image* highlight = Slice("Highlight", t, Color{1.f, 1.f, 1.f, 0.45f});
    // The highlight is a child of the slice and is already turned with it. Adding the sector's
    // angle here again would lay it over a different sector.
    highlight->transform()->SetLocalRotation(eng::Quaternion::identity());
    // Only the image is disabled, not its object, and the component that refers to it starts
    // disabled below, so no sector is lit at first.
    highlight->SetEnabled(false);

    auto* reward = slice->gameObject()->AddComponent<Reward>();
    reward->Name = look.name;
    reward->Weight = look.weight;
    auto* pulse = slice->gameObject()->AddComponent<RewardHighlight>();
    pulse->highlight = highlight;
    pulse->SetEnabled(false);
    return reward;
}

// The component sits on the dimming backdrop, the root of the panel, so switching that one object
// off hides the dimming, the card and the wheel together.
TurntablePanel* BuildPanel(eng::Transform* canvas) {
    eng::Image* dim = Backdrop("TurntablePanel", canvas, Palette::Dim);
    eng::GameObject* panelObject = dim->gameObject();
    eng::Image* card = Picture("Card", dim->transform(), Place{Centre, {}, {1180.f, 1010.f}}, kCard, kPanelSprite);
    eng::Transform* c = card->transform();
    Label("Title", c, Place{Top, {0.f, -20.f}, {900.f, 80.f}}, "PRIZE WHEEL", 54, TextAnchor::MiddleCenter,
          Palette::Accent)
        ->SetFontStyle(eng::FontStyle::Bold);

    // Rim, face, node, hub, pointer and reward display are all placed from this point, so the
    // wheel moves as a whole when it changes. It lies left of the middle to make room for the side
    // column.
    const Vector2 wheelAt{-150.f, -20.f};
    Picture("WheelRim", c, Place{Centre, wheelAt, {kWheelSize + 44.f, kWheelSize + 44.f}}, kRim, kDisc)
        ->SetRaycastTarget(false);
    // Drawn over the rim and 36 units smaller, so the rim shows as a ring 18 wide. The face itself
    // shows only as a thin line of 4 around the sectors.
    Picture("WheelFace", c, Place{Centre, wheelAt, {kWheelSize + 8.f, kWheelSize + 8.f}}, Color{0.1f, 0.1f, 0.12f, 1.f},
            kDisc)
        ->SetRaycastTarget(false);
    eng::GameObject* node = Rect("WheelNode", c, Place{Centre, wheelAt, {kWheelSize, kWheelSize}});

    auto* panel = panelObject->AddComponent<TurntablePanel>();
    panel->node = node->transform();
    // Filled in sector order, so prizes[k] is the reward on "Sector" k.
    for (int k = 0; k < TurntablePanel::SectorCount; ++k) panel->prizes.push_back(BuildSector(node->transform(), k));

    // The hub and the pointer stand still over the turning wheel.
    Picture("WheelHub", c, Place{Centre, wheelAt, {120.f, 120.f}}, kRim, kDisc)->SetRaycastTarget(false);
    eng::Image* pointer = Picture("WheelPointer", c,
                                  Place{Centre, {wheelAt.x, wheelAt.y + kWheelSize * 0.5f + 6.f}, {64.f, 64.f}},
                                  Palette::Danger, "");
    // Turned by 45 degrees, the 64 unit square stands on a corner. Its half diagonal is about 45
    // and its centre lies 366 above the wheel's, so the lower corner reaches some 39 units into
    // the wheel.
    pointer->transform()->SetLocalRotation(eng::Quaternion::Euler(0.f, 0.f, 45.f));
    pointer->SetRaycastTarget(false);
    // Covers most of the upper half of the turned square, leaving the lower corner to read as the
    // tip.
    Picture("WheelPointerCap", c, Place{Centre, {wheelAt.x, wheelAt.y + kWheelSize * 0.5f + 30.f}, {60.f, 60.f}},
            Palette::Danger, kDisc)
        ->SetRaycastTarget(false);

    // The side column: what the spin costs and the spin button.
    eng::Button* spin = MakeButton("SpinButton", c, Place{Right, {-50.f, -60.f}, {330.f, 150.f}}, "SPIN",
                                   Palette::Reward, 50);
    panel->btnStart = spin;
    panel->btnStartSprites = {"ui_rounded", kPanelSprite};
    // The button's caption is looked up by its general name and then renamed, so that "SpinText"
    // finds it afterwards. If there is no such child, btnStartText stays unset.
    if (eng::GameObject* caption = FindDeep(spin->gameObject(), "Label")) {
        caption->SetName("SpinText");
        panel->btnStartText = caption->GetComponent<eng::Text>();
    }
    Label("SpinHint", c, Place{Right, {-50.f, 70.f}, {330.f, 90.f}}, "A free spin, or\nwatch an ad to spin", 28);
    eng::Button* close = MakeButton("TurntableCloseButton", c, Place{TopRight, {-20.f, -20.f}, {90.f, 90.f}}, "X",
                                    Palette::Button, 44);
    close->onClick.AddListener(panelObject, [panelObject] { panelObject->SetActive(false); });
    // The two controls link only to each other, so the arrow keys cannot wander to the page behind
    // the open panel.
    close->SetExplicitNavigation(nullptr, spin, spin, nullptr);
    spin->SetExplicitNavigation(close, close, nullptr, close);
    panelObject->AddComponent<eng::PanelFocus>()->firstSelected = spin;
    panelObject->AddComponent<MenuBackKey>()->backButton = close;

    // The reward display: child 0 the prize's icon, child 1 its text.
    eng::Image* won = Picture("GetRewardPanel", c, Place{Centre, wheelAt, {560.f, 340.f}}, Color{0.f, 0.f, 0.f, 0.85f},
                              kPanelSprite);
    // Icon and text must remain the first two children; the title is added after them for that
    // reason.
    eng::Image* wonIcon = Picture("RewardIcon", won->transform(), Place{Centre, {0.f, 30.f}, {130.f, 130.f}}, kCoin, kDisc);
    wonIcon->SetRaycastTarget(false);
    eng::Text* wonText = Label("RewardText", won->transform(), Place{Centre, {0.f, -90.f}, {500.f, 80.f}}, "", 56,
                               TextAnchor::MiddleCenter, Palette::Accent);
    wonText->SetFontStyle(eng::FontStyle::Bold);
    Label("RewardTitle", won->transform(), Place{Top, {0.f, -10.f}, {500.f, 60.f}}, "YOU WON", 40);
    // Icon and text are switched off separately from their parent. Activating the parent alone
    // shows just the title, so whoever displays a prize has to turn on the matching children too.
    wonIcon->gameObject()->SetActive(false);
    wonText->gameObject()->SetActive(false);
    won->gameObject()->SetActive(false);
    panel->GetRewardPanel = won->gameObject();

    panelObject->SetActive(false);
    return panel;
}

TurntableButton* BuildDoor(Veloq_MainMenuHandler& menu, TurntablePanel* panel) {
    eng::GameObject* main = menu.MainPanel.get();
    // Without a main page there is no door, and the panel's link to it stays unset; the panel
    // itself has been built all the same.
    if (!main) return nullptr;
    eng::Transform* m = main->transform();
    eng::Image* face = Picture("TurntableButton", m, Place{Right, {-60.f, 40.f}, {380.f, 230.f}}, kCard, kPanelSprite);
    auto* button = face->gameObject()->AddComponent<eng::Button>();
    button->SetTargetGraphic(face);
    auto* door = face->gameObject()->AddComponent<TurntableButton>();
    door->button = button;
    door->turntablePanel = panel;
    // Door and panel point at each other, so neither should be destroyed or replaced alone.
    panel->turntableButton = door;
    eng::Transform* f = face->transform();

    // A small wheel as the door's picture.
    Picture("DoorWheel", f, Place{Left, {18.f, 18.f}, {120.f, 120.f}}, kRim, kDisc)->SetRaycastTarget(false);
    for (int k = 0; k < 4; ++k) {
        eng::Image* slice = Picture("DoorSlice" + std::to_string(k), f, Place{Left, {24.f, 18.f}, {108.f, 108.f}},
                                    kSectorColours[static_cast<size_t>(k)], kDisc);
        slice->SetType(eng::Image::Type::Filled);
        slice->SetFillMethod(eng::Image::FillMethod::Radial360);
        slice->SetFillOrigin(2);
        // The four discs overlap instead of being turned: they fill 1, 0.75, 0.5 and 0.25 of the
        // circle, each drawn over the one before, which leaves a quarter of each colour visible.
        // The largest must come first, or it would cover the rest.
        slice->SetFillAmount(0.25f * static_cast<float>(4 - k));
        slice->SetRaycastTarget(false);
    }
    Label("DoorTitle", f, Place{TopLeft, {156.f, -14.f}, {210.f, 60.f}}, "PRIZE WHEEL", 32, TextAnchor::MiddleLeft,
          Palette::Accent)
        ->SetFontStyle(eng::FontStyle::Bold);
    // The number is right-aligned up to 276 and the unit starts at 282, so they read as one text
    // such as "0/200 KM". The 200 is written out both there and in the tips below; change them
    // together.
    door->textMileage = Label("TurntableMileage", f, Place{TopLeft, {156.f, -74.f}, {120.f, 60.f}}, "0", 44,
                              TextAnchor::MiddleRight);
    door->textMileage->SetFontStyle(eng::FontStyle::Bold);
    Label("TurntableMileageUnit", f, Place{TopLeft, {282.f, -74.f}, {96.f, 60.f}}, "/200 KM", 24,
          TextAnchor::MiddleLeft);
    Picture("TurntableGaugeTrack", f, Place{Bottom, {0.f, 22.f}, {340.f, 26.f}}, Palette::Track, kPanelSprite)
        ->SetRaycastTarget(false);
    // Same place and size as the track under it, so the fill amount reads directly as the share of
    // the track covered, starting empty.
    eng::Image* gauge = Picture("TurntableGauge", f, Place{Bottom, {0.f, 22.f}, {340.f, 26.f}}, Palette::Accent);
    gauge->SetType(eng::Image::Type::Filled);
    gauge->SetFillMethod(eng::Image::FillMethod::Horizontal);
    gauge->SetFillAmount(0.f);
    gauge->SetRaycastTarget(false);
    door->ImgMileage = gauge;
    eng::Image* mark = Icon("TurntablePoint", f, Place{TopRight, {10.f, 10.f}, {48.f, 48.f}}, Palette::Danger, "!");
    mark->gameObject()->SetActive(false);
    door->pointObj = mark->gameObject();

    // Tips: how free spins are earned.
    eng::Button* tipsButton = MakeButton("TurntableTipsButton", m, Place{Right, {-60.f, -110.f}, {70.f, 70.f}}, "?",
                                         Palette::Button, 40);
    eng::Image* tips = Picture("TurntableTips", m, Place{Right, {-140.f, -150.f}, {460.f, 150.f}}, kCard, kPanelSprite);
    Label("TipsText", tips->transform(), Place{Centre, {}, {430.f, 130.f}},
          "Ride 200 km in races for a free\nspin of the prize wheel.", 28);
    tips->gameObject()->SetActive(false);
    door->TipsObj = tips->gameObject();
    // The button works as a toggle: open tips are hidden right here, while opening them is left to
    // the door.
    tipsButton->onClick.AddListener(door, [door, tips] {
        if (tips->gameObject()->activeSelf()) tips->gameObject()->SetActive(false);
        else door->OnClickShowTips();
    });
    button->onClick.AddListener(door, [door] { door->OnClickGoTurntable(); });

    // Keyboard and pad: right of the play button, above the tips.
    if (eng::GameObject* play = FindDeep(main, "PlayButton")) {
        if (auto* playButton = play->GetComponent<eng::Button>()) {
            // The play button's navigation is copied, changed in one direction and written back,
            // which keeps its other links. Without a play button this step is skipped and the door
            // still has its click handler.
            eng::Selectable::Navigation nav = playButton->navigation();
            nav.selectOnRight = button;
            playButton->SetNavigation(nav);
            button->SetExplicitNavigation(nullptr, tipsButton, playButton, nullptr);
            tipsButton->SetExplicitNavigation(button, nullptr, playButton, nullptr);
        }
    }
    return door;
}

}  // namespace

// The ad player gets an object of its own on the canvas, so hiding the wheel's panel does not
// switch it off as well.
void BuildMenuRewards(Veloq_MainMenuHandler& menu, eng::Transform* canvas) {
    TurntablePanel* panel = BuildPanel(canvas);
    BuildDoor(menu, panel);
    Fill("AutoAdPlayer", canvas)->AddComponent<AutoAdPlayer>();
}

}  // namespace menu_content
