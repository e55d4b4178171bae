// The garage's upgrade screen "UpgradePanel", opened from "My garage" by
// "UpgradesButton": on the left the car information card with the star row
// "Star<i>" and one "<Stat>Item" per catalog stat (Speed, Engine, Handling,
// NOS) with its level bar "<Stat>Slider", level text "<Stat>Level" and
// button "<Stat>UpgradeBtn" (its price "<Stat>Price"); on the right the
// modification card with the five step buttons "Mod<Stat>Button" (price
// "Mod<Stat>Price", level "<Stat>UpgradeLevel") and the statistic bars
// "<Stat>Stat"; "UpgradeBackButton" returns to the garage. The showroom
// bike stays visible in the middle.
#include <memory>
#include <string>

#include "content/menu/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "garage/CarUpgradeItem.h"
#include "garage/CarUpgradePanel.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "garage/Veloq_ModHandler.h"
#include "garage/Veloq_UIModificationUpgrade.h"
#include "race/hud/UiKit.h"

namespace menu_content {

namespace {

using namespace UiKit;
using eng::Color;
using eng::TextAnchor;

constexpr const char* kSprite = "ui_panel";
// The card is slightly see-through while kRow is opaque, so the rows stay readable whatever the
// showroom shows behind the card.
constexpr Color kCard{0.07f, 0.09f, 0.14f, 0.9f};
constexpr Color kRow{0.12f, 0.15f, 0.22f, 1.f};
constexpr Color kCoin{1.f, 0.8f, 0.2f, 1.f};
constexpr Color kStar{1.f, 0.78f, 0.15f, 1.f};

// Every framed box on this screen goes through here, so they all share kSprite and differ only in
// place and colour. Callers that leave out the colour get the card background.
eng::Image* Card(std::string name, eng::Transform* parent, const Place& at, Color colour = kCard) {
    return Picture(std::move(name), parent, at, colour, kSprite);
}

// The upgrade button of a stat row: child 0 the "can upgrade" mark, child 1 the price.
eng::Button* UpgradeButton(const std::string& stat, eng::Transform* row) {
    // The button takes 200 of the row's 620 units, 16 in from the right edge, so it covers 404 to
    // 604. The level bar in StatRow ends at 380, which leaves a gap of 24; widen one only together
    // with the other.
    eng::Image* bg = Card(stat + "UpgradeBtn", row, Place{Right, {-16.f, 0.f}, {200.f, 84.f}}, Palette::Reward);
    auto* button = bg->gameObject()->AddComponent<eng::Button>();
    button->SetTargetGraphic(bg);
    eng::Image* mark = Picture("Mark", bg->transform(), Place{Left, {14.f, 0.f}, {40.f, 40.f}}, Color::white(), "ui_circle");
    // The mark lies on top of the button's face. Taken out of raycasts, it cannot catch a tap
    // meant for the face below it.
    mark->SetRaycastTarget(false);
    // The plus sign hangs under the mark rather than under the button, so it is shown and hidden
    // with the mark and does not take a child index of its own.
    Label("Plus", mark->transform(), Place{Centre, {}, {40.f, 40.f}}, "+", 34, TextAnchor::MiddleCenter,
          Color{0.1f, 0.4f, 0.15f, 1.f})->SetFontStyle(eng::FontStyle::Bold);
    // This must stay the second child added to the button. Child 1 is only a holder: the price
    // text is one level deeper, as the holder's own child.
    eng::GameObject* price = Rect("PriceBox", bg->transform(), Place{Right, {-12.f, 0.f}, {130.f, 84.f}});
    Label(stat + "Price", price->transform(), Place{Centre, {}, {130.f, 84.f}}, "0", 36, TextAnchor::MiddleRight, kCoin)
        ->SetFontStyle(eng::FontStyle::Bold);
    return button;
}

// Builds one row at y, measured from the card's top with negative values going down, and fills the
// item's fields with the controls it made. The price and the mark are not stored in the item here,
// so the child order set up by UpgradeButton is what leads from the item's button to them.
CarUpgradeItem* StatRow(const std::string& stat, const char* caption, UpgradeType type, eng::Transform* card, float y) {
    eng::Image* row = Card(stat + "Item", card, Place{Top, {0.f, y}, {620.f, 110.f}}, kRow);
    auto* item = row->gameObject()->AddComponent<CarUpgradeItem>();
    item->upgradeType = type;
    eng::Transform* r = row->transform();
    Label(stat + "Caption", r, Place{TopLeft, {20.f, -8.f}, {220.f, 46.f}}, caption, 32, TextAnchor::MiddleLeft);
    item->currentLevel = Label(stat + "Level", r, Place{TopLeft, {250.f, -8.f}, {120.f, 46.f}}, "0", 32,
                               TextAnchor::MiddleRight, Palette::Accent);
    item->LvSlider = MakeSlider(stat + "Slider", r, Place{BottomLeft, {20.f, 22.f}, {360.f, 22.f}}, false);
    eng::Button* button = UpgradeButton(stat, r);
    // The handler keeps a bare pointer to the item. That item sits on the row which also contains
    // the button, so the two belong to the same branch of the hierarchy.
    button->onClick.AddListener(item, [item] { item->OnClickUpgrade(); });
    item->UpgradeBtn = button;
    return item;
}

// Builds one tuning row and hands its parts back through the last two parameters, which point
// straight at fields of the handler. Passing the wrong field compiles without complaint and makes
// one stat write into another's display, so check both against the stat name. A null bar gives a
// row without a statistic bar.
void ModButton(Veloq_ModHandler& mods, const std::string& stat, const char* caption, UpgradeClass cls, int price,
               eng::Transform* card, float y, eng::Ref<eng::Text>& levelText, eng::Ref<eng::Slider>* bar) {
    eng::Image* row = Card("Mod" + stat + "Row", card, Place{Top, {0.f, y}, {620.f, 112.f}}, kRow);
    eng::Transform* r = row->transform();
    Label("Mod" + stat + "Caption", r, Place{TopLeft, {20.f, -8.f}, {200.f, 46.f}}, caption, 30, TextAnchor::MiddleLeft);
    levelText = Label(stat + "UpgradeLevel", r, Place{TopLeft, {220.f, -8.f}, {130.f, 46.f}}, "0", 30,
                      TextAnchor::MiddleRight, Palette::Accent);
    if (bar) *bar = MakeSlider(stat + "Stat", r, Place{BottomLeft, {20.f, 22.f}, {330.f, 20.f}}, false, Palette::Button);
    eng::Image* bg = Card("Mod" + stat + "Button", r, Place{Right, {-16.f, 0.f}, {220.f, 84.f}}, Palette::Button);
    auto* button = bg->gameObject()->AddComponent<eng::Button>();
    button->SetTargetGraphic(bg);
    auto* upgrade = bg->gameObject()->AddComponent<Veloq_UIModificationUpgrade>();
    upgrade->upgradeClass = cls;
    // The price is stored for the upgrade and also printed on the label below from the same
    // argument, so the two start out equal. Change it at the call, not here.
    upgrade->upgradePrice = price;
    eng::Image* priceBg = Card("Mod" + stat + "PriceBg", bg->transform(), Place{Centre, {}, {200.f, 64.f}},
                               Color{0.f, 0.f, 0.f, 0.35f});
    priceBg->SetRaycastTarget(false);
    upgrade->priceLabel = Label("Mod" + stat + "Price", priceBg->transform(), Place{Centre, {}, {210.f, 64.f}},
                                std::to_string(price), 32, TextAnchor::MiddleCenter, kCoin);
    upgrade->priceLabel->SetFontStyle(eng::FontStyle::Bold);
    // The upgrade component is on the same object as the button that calls it.
    button->onClick.AddListener(upgrade, [upgrade] { upgrade->OnClick(); });
    (void)mods;
}

}  // namespace

void BuildUpgradePanel(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* panel = Fill("UpgradePanel", c);
    // Switched off before anything is added, so the whole screen is built under an inactive parent
    // and stays hidden until UpgradesButton turns it on.
    panel->SetActive(false);
    eng::Transform* p = panel->transform();
    Label("UpgradeTitle", p, Place{Top, {0.f, -30.f}, {800.f, 90.f}}, "UPGRADES", 64, TextAnchor::MiddleCenter,
          Palette::Accent)->SetFontStyle(eng::FontStyle::Bold);
    eng::Button* back = MakeButton("UpgradeBackButton", p, Place{TopLeft, {30.f, -30.f}, {200.f, 90.f}}, "BACK",
                                   Color{0.2f, 0.24f, 0.32f, 1.f}, 40);
    if (auto* img = back->GetComponent<eng::Image>()) img->SetSprite(kSprite);

    // Left: the car information card with the catalog's stats and stars.
    eng::Image* info = Card("CarUpgradeCard", p, Place{Left, {30.f, -40.f}, {660.f, 720.f}});
    eng::Transform* i = info->transform();
    auto* upgrades = info->gameObject()->AddComponent<CarUpgradePanel>();
    Label("CarUpgradeTitle", i, Place{Top, {0.f, -18.f}, {620.f, 60.f}}, "PERFORMANCE", 40, TextAnchor::MiddleLeft)
        ->SetFontStyle(eng::FontStyle::Bold);
    for (int s = 0; s < 5; ++s) {
        // The offsets count back from the right edge: star 0 lies at -20 - 52 * 4 = -228 and star
        // 4 at -20. Index 0 in CarStarsObj is therefore the leftmost star. The step of 52 is the
        // 44 wide star plus a gap of 8.
        eng::Image* star = Picture("Star" + std::to_string(s), i, Place{TopRight, {-20.f - 52.f * static_cast<float>(4 - s), -28.f}, {44.f, 44.f}},
                                   kStar, "ui_circle");
        star->SetRaycastTarget(false);
        upgrades->CarStarsObj.emplace_back(star->gameObject());
    }
    const struct {
        // Used as the prefix of object names, so "Speed" yields "SpeedItem", "SpeedSlider" and
        // "SpeedUpgradeBtn". Renaming it breaks lookups by name, while the caption can be reworded
        // freely.
        const char* stat;
        const char* caption;
        UpgradeType type;
    } rows[] = {{"Speed", "TOP SPEED", UpgradeType::Speed},
                {"Engine", "ENGINE", UpgradeType::Engine},
                {"Handling", "HANDLING", UpgradeType::Handling},
                {"NOS", "NITRO", UpgradeType::NOS}};
    float y = -100.f;
    for (const auto& row : rows) {
        upgrades->carUpgradeItems.emplace_back(StatRow(row.stat, row.caption, row.type, i, y));
        // Rows are 110 high, so a step of 126 leaves 16 between them. The four start at -100,
        // -226, -352 and -478, and the last ends 588 below the top of the 720 high card, clear of
        // the hint at the bottom.
        y -= 126.f;
    }
    Label("CarUpgradeHint", i, Place{Bottom, {0.f, 20.f}, {620.f, 50.f}}, "LEVEL x5 OF 30, UP TO THE BIKE'S CAP", 24,
          TextAnchor::MiddleCenter, Color{0.7f, 0.75f, 0.85f, 1.f});

    // Right: the modification card, five steps per stat.
    eng::Image* modCard = Card("ModificationCard", p, Place{Right, {-30.f, -40.f}, {660.f, 720.f}});
    eng::Transform* m = modCard->transform();
    auto* mods = modCard->gameObject()->AddComponent<Veloq_ModHandler>();
    // The handler is given the very card it sits on.
    mods->upgradesClass = modCard->gameObject();
    Label("ModTitle", m, Place{Top, {0.f, -18.f}, {620.f, 60.f}}, "TUNING (5 STEPS)", 40, TextAnchor::MiddleLeft)
        ->SetFontStyle(eng::FontStyle::Bold);
    // These rows step by 122, which is 112 of height plus a gap of 10. The fifth starts at -588
    // and ends at 700 of the card's 720, so a sixth would not fit without closer spacing.
    ModButton(*mods, "Engine", "ENGINE", UpgradeClass::Engine, 400, m, -100.f, mods->engineUpgradeLevel, &mods->engine);
    ModButton(*mods, "Handling", "HANDLING", UpgradeClass::Handling, 350, m, -222.f, mods->handlingUpgradeLevel, &mods->handling);
    ModButton(*mods, "Brake", "BRAKES", UpgradeClass::Brake, 300, m, -344.f, mods->brakeUpgradeLevel, &mods->brake);
    ModButton(*mods, "Speed", "TOP SPEED", UpgradeClass::Speed, 450, m, -466.f, mods->speedUpgradeLevel, &mods->speed);
    // NOS is the one stat here without a bar, hence the null; its level text is still filled in.
    ModButton(*mods, "NOS", "NITRO", UpgradeClass::NOS, 500, m, -588.f, mods->nosUpgradeLevel, nullptr);

    // Orbit controls under the bike.
    eng::Button* spin = MakeButton("AutoRotateButton", p, Place{Bottom, {0.f, 40.f}, {300.f, 80.f}}, "AUTO ROTATE",
                                   Color{0.2f, 0.24f, 0.32f, 1.f}, 32);
    // The flag has to outlive this function, so the click handler shares ownership of it. It
    // starts as true, which means the first press sends false to ToggleAutoRotation, the second
    // true, and so on.
    auto rotating = std::make_shared<bool>(true);
    spin->onClick.AddListener(mods, [mods, rotating] {
        *rotating = !*rotating;
        mods->ToggleAutoRotation(*rotating);
    });

    // Read once, while building. A refit panel assigned to the menu later gets no UpgradesButton.
    eng::GameObject* refit = menu.RefitPanel.get();
    // The menu is captured by reference, so it must live as long as this button can be pressed.
    // The panel hides itself before the menu brings the garage back.
    back->onClick.AddListener(&menu, [&menu, panel] {
        panel->SetActive(false);
        menu.ShowCarRefitPanel();
    });
    if (refit) {
        eng::Button* open = MakeButton("UpgradesButton", refit->transform(), Place{TopRight, {-30.f, -30.f}, {300.f, 90.f}},
                                       "UPGRADES", Palette::Reward, 40);
        if (auto* img = open->GetComponent<eng::Image>()) img->SetSprite(kSprite);
        // The panel is built once but opened many times, and its texts start as "0", so the rows
        // are refreshed at each opening. The refresh comes after SpawnCar so that it works on the
        // state the spawn leaves behind.
        open->onClick.AddListener(&menu, [&menu, panel, refit, upgrades] {
            refit->SetActive(false);
            panel->SetActive(true);
            menu.SpawnCar();
            upgrades->RefreshUpgradeItems();
            upgrades->HideOrOpenUpgradeBtn(true);
        });
    }
}

}  // namespace menu_content
