// The cosmetics card of the garage's refit screen: the refit panel's three
// tabs (PAINT in diamonds, SPOILER in coins, WHEELS in diamonds) and a row
// each for sirens, neons and decals. Every button acts on the bike the refit
// list shows. Names: "RefitCosmetics" with "PaintTab", "SpoilerTab",
// "WheelTab", "Paint<i>", "Spoiler<i>", "Wheel<i>" (each with "BuyButton",
// "Price", "Lock", "Selected"), "Siren<i>", "Neon<i>", "Decal<i>".
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "garage/Veloq_UI_Cosmetics.h"
#include "profile/Veloq_Wheels.h"
#include "race/hud/UiKit.h"

namespace menu_content {

namespace {

using namespace UiKit;
using eng::Color;
using eng::Vector2;

constexpr Color kCard{0.07f, 0.09f, 0.14f, 0.92f};
constexpr Color kItem{0.16f, 0.19f, 0.27f, 1.f};
constexpr Color kChosen{0.95f, 0.6f, 0.1f, 1.f};
// Side of an item button before scaling. The column steps below are set against it: 118 leaves a
// gap of 22, while the steps of 88 and 74 are narrower than 96 and need the items scaled down.
constexpr float kSize = 96.f;

// One item: a swatch button with its price, lock and selection marks.
template <typename B>
B* Item(eng::Transform* parent, const std::string& name, float x, float y, const Color& swatch,
        const std::string& caption, int price) {
    eng::Button* button = MakeButton(name, parent, Place{TopLeft, {x, y}, {kSize, kSize}}, caption, kItem, 22);
    // The item component sits on the button's own object, which is why callers can later reach the
    // button with b->GetComponent<eng::Button>(). B must offer the fields filled in here: price,
    // Bg, Bgs, lockObj, selectObj, buyButton and priceText.
    auto* b = button->gameObject()->AddComponent<B>();
    b->price = price;
    b->Bg = button->GetComponent<eng::Image>();
    b->Bgs = {"ui_panel", "ui_panel"};
    eng::Image* dot = Picture("Swatch", button->transform(), Place{Centre, {0.f, 8.f}, {54.f, 54.f}}, swatch, "ui_circle");
    // The dot covers the button's centre (54 high and raised by 8, it spans -19 to 35 around it),
    // so it must let taps through to the button beneath.
    dot->SetRaycastTarget(false);
    eng::Image* lock = Picture("Lock", button->transform(), Place{TopRight, {-4.f, -4.f}, {22.f, 22.f}},
                               Color{0.f, 0.f, 0.f, 0.7f});
    lock->SetRaycastTarget(false);
    b->lockObj = lock->gameObject();
    eng::Image* mark = Picture("Selected", button->transform(), Place{Bottom, {0.f, -6.f}, {kSize, 6.f}}, kChosen);
    mark->SetRaycastTarget(false);
    // Built hidden; the component receives the object as selectObj.
    mark->gameObject()->SetActive(false);
    b->selectObj = mark->gameObject();
    // No listener is attached here. The paint, spoiler and wheel loops connect this button
    // themselves, whereas sirens, neons and decals act on a press of the item itself.
    eng::Button* buy = MakeButton("BuyButton", button->transform(), Place{Bottom, {0.f, -34.f}, {kSize, 30.f}}, "BUY",
                                  Palette::Accent, 20);
    buy->gameObject()->SetActive(false);
    b->buyButton = buy->gameObject();
    b->priceText = Label("Price", button->transform(), Place{Bottom, {0.f, 4.f}, {kSize, 24.f}}, std::to_string(price), 20);
    return b;
}

}  // namespace

void BuildRefitCosmetics(Veloq_MainMenuHandler& menu, eng::GameObject* refitPanel) {
    (void)menu;
    // Without a refit panel there is no parent to build under, so nothing is created.
    if (!refitPanel) return;
    eng::Image* card = Picture("RefitCosmetics", refitPanel->transform(), Place{TopRight, {-30.f, -140.f}, {760.f, 660.f}},
                               kCard, "ui_panel");
    eng::Transform* c = card->transform();
    auto* panel = card->gameObject()->AddComponent<CarRefitPanel>();

    const char* tabs[] = {"PAINT", "SPOILER", "WHEELS"};
    const char* tabNames[] = {"PaintTab", "SpoilerTab", "WheelTab"};
    eng::Button* tab[3];
    eng::GameObject* pages[3];
    for (int i = 0; i < 3; ++i) {
        // Tabs start at x = 20, 265 and 510; the last ends at 740, which leaves the same margin of
        // 20 on the right of the 760 wide card.
        tab[i] = MakeButton(tabNames[i], c, Place{TopLeft, {20.f + 245.f * static_cast<float>(i), -16.f}, {230.f, 64.f}},
                            tabs[i], kItem, 30);
        // The three pages share one rectangle, so their items overlap unless just one page is
        // active.
        pages[i] = Rect(std::string(tabNames[i]) + "Page", c, Place{TopLeft, {20.f, -96.f}, {720.f, 150.f}});
    }
    panel->colorBtn = tab[0]->GetComponent<eng::Image>();
    panel->spoilerBtn = tab[1]->GetComponent<eng::Image>();
    panel->wheelBtn = tab[2]->GetComponent<eng::Image>();
    panel->ColorBtnSprites = panel->SpoilerBtnSprites = panel->WheelBtnSprites = {"ui_panel", "ui_circle"};
    // One page serves as both the panel and its group of buy buttons, because each buy button is a
    // child of an item on that page. Switching either field's object off hides both.
    panel->ColorPanel = panel->ColorsBuyBtns = pages[0];
    panel->SpoilerPanel = panel->SpoilerBuyBtns = pages[1];
    panel->WheelPanel = panel->WheellBuyBtns = pages[2];
    tab[0]->onClick.AddListener(panel, [panel] { panel->OnClickSetColorBtn(); });
    tab[1]->onClick.AddListener(panel, [panel] { panel->OnClickSpoilerBtn(); });
    tab[2]->onClick.AddListener(panel, [panel] { panel->OnClickWheelBtn(); });

    const Color paints[] = {{1.f, 0.f, 0.f, 1.f}, {0.1f, 0.4f, 1.f, 1.f}, {0.1f, 0.8f, 0.2f, 1.f},
                            {1.f, 0.85f, 0.1f, 1.f}, {1.f, 1.f, 1.f, 1.f}, {0.08f, 0.08f, 0.08f, 1.f}};
    for (int i = 0; i < 6; ++i) {
        auto* b = Item<Veloq_UI_Color>(pages[0]->transform(), "Paint" + std::to_string(i), 118.f * static_cast<float>(i),
                                       0.f, paints[i], "", 5);
        b->color = paints[i];
        // Appended in loop order, so position i in the list matches the i that the click listener
        // passes to the panel.
        panel->SetColorObjs.emplace_back(b);
        if (auto* buy = b->buyButton.get()) buy->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->Buy(); });
        // Captured by value: the listener runs long after the loop variable and this function's
        // locals are gone.
        b->GetComponent<eng::Button>()->onClick.AddListener(panel, [panel, i] { panel->OnClickSetColor(i); });
    }
    const char* spoilers[] = {"NONE", "DUCK", "WING", "FIN"};
    for (int i = 0; i < 4; ++i) {
        // Prices rise by 1500 a step: NONE 0, DUCK 1500, WING 3000, FIN 4500.
        auto* b = Item<Veloq_UI_Spoiler>(pages[1]->transform(), "Spoiler" + std::to_string(i), 118.f * static_cast<float>(i),
                                         0.f, Color{0.6f, 0.6f, 0.65f, 1.f}, spoilers[i], 1500 * i);
        // Two numberings meet here. The item's index is -1 for NONE and 0 for DUCK, but the panel
        // is called with the list position, 0 for NONE and 1 for DUCK. Keep them apart when adding
        // a spoiler.
        b->index = i - 1;
        panel->SetSpolierObjs.emplace_back(b);
        if (auto* buy = b->buyButton.get()) buy->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->Buy(); });
        b->GetComponent<eng::Button>()->onClick.AddListener(panel, [panel, i] { panel->OnClickSetSpoiler(i); });
    }
    const Veloq_Wheels* wheels = Veloq_Wheels::Instance();
    // With no wheel catalogue the count is 0 and the page stays empty.
    const int wheelCount = wheels ? wheels->Count() : 0;
    // Eight is what the 720 wide page holds: the eighth item starts at 616 and ends at 712 even
    // unscaled, while a ninth would start at 704 and run over the edge.
    for (int i = 0; i < wheelCount && i < 8; ++i) {
        auto* b = Item<Veloq_UIModificationWheel>(pages[2]->transform(), "Wheel" + std::to_string(i),
                                                  88.f * static_cast<float>(i), 0.f, Color{0.3f, 0.3f, 0.32f, 1.f}, "", 0);
        b->wheelIndex = i;
        // The wheel component has price fields of its own beside those Item fills, so the same two
        // objects are set under both names.
        b->priceBtn = b->buyButton;
        b->priceLabel = b->priceText;
        // 96 * 0.85 is 81.6, which fits the step of 88; at full size neighbours would overlap by
        // 8.
        if (auto* t = b->transform()) t->SetLocalScale({0.85f, 0.85f, 1.f});
        panel->SetWheelsObjs.emplace_back(b);
        if (auto* buy = b->buyButton.get()) buy->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->BuyWheel(); });
        b->GetComponent<eng::Button>()->onClick.AddListener(panel, [panel, i] { panel->OnClickSetWheel(i); });
    }

    // Sirens, neons and decals: a press fits an owned part or buys it.
    auto row = [&](const char* title, float y) {
        // Draws the title only; the loops place the items 40 below it, at -310 under -270 and at
        // -450 under -410.
        Label(std::string(title) + "Title", c, Place{TopLeft, {20.f, y}, {200.f, 40.f}}, title, 26,
              eng::TextAnchor::MiddleLeft);
    };
    row("SIREN", -270.f);
    const char* sirens[] = {"NONE", "BAR", "BEACON"};
    for (int i = 0; i < 3; ++i) {
        auto* b = Item<Veloq_UI_Siren>(c, "Siren" + std::to_string(i), 20.f + 118.f * static_cast<float>(i), -310.f,
                                       Color{0.8f, 0.2f, 0.2f, 1.f}, sirens[i], 2000 * i);
        b->index = i - 1;
        b->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->Press(); });
        // Sirens, neons and decals share this one list, so a position in it is not an item's
        // index: sirens take 0 to 2, neons 3 to 8 and decals 9 to 13.
        panel->otherButtons.emplace_back(b);
    }
    row("NEON", -410.f);
    const Color neons[] = {{1.f, 0.1f, 0.1f, 1.f}, {0.1f, 1.f, 0.25f, 1.f}, {0.15f, 0.35f, 1.f, 1.f},
                           {1.f, 0.9f, 0.1f, 1.f}, {1.f, 0.5f, 0.05f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
    for (int i = 0; i < 6; ++i) {
        auto* b = Item<Veloq_UI_Neon>(c, "Neon" + std::to_string(i), 20.f + 118.f * static_cast<float>(i), -450.f, neons[i],
                                      "", 1000);
        // Neons have no NONE entry, so the index is not shifted by one as it is for sirens and
        // decals.
        b->index = i;
        b->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->Press(); });
        panel->otherButtons.emplace_back(b);
    }
    const char* decals[] = {"NONE", "FLAME", "STRIPE", "BOLT", "SKULL"};
    for (int i = 0; i < 5; ++i) {
        // Decals stand to the right of the sirens at the same height: the last siren ends at 352
        // and the first decal starts at 380.
        auto* b = Item<Veloq_UI_Decal>(c, "Decal" + std::to_string(i), 380.f + 74.f * static_cast<float>(i), -310.f,
                                       Color{0.9f, 0.5f, 0.1f, 1.f}, decals[i], 800);
        b->index = i - 1;
        // Needed for the step of 74 (96 * 0.7 is 67.2) and for the card's width: at full size the
        // fifth decal would end at 772, past the edge at 760.
        if (auto* t = b->transform()) t->SetLocalScale({0.7f, 0.7f, 1.f});
        b->GetComponent<eng::Button>()->onClick.AddListener(b, [b] { b->Press(); });
        panel->otherButtons.emplace_back(b);
    }
}

}  // namespace menu_content
