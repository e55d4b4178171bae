// The menu canvas: every screen of the main menu, wired to the controller.
#include <string>
#include <vector>

#include "camera/Veloq_UIMobileDrag.h"
#include "content/menu/MenuScene.h"
#include "content/menu/MenuWheelCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PanelFocus.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "garage/CarRefitBtnItem.h"
#include "garage/CarUIBtnItem.h"
#include "garage/ChangeNamePanel.h"
#include "garage/MatchPanel.h"
#include "garage/MenuBackKey.h"
#include "garage/MenuSelector.h"
#include "garage/PlayerInfoPanel.h"
#include "garage/SelectGameModePanel.h"
#include "garage/SelectLevelPanel.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "garage/Veloq_UIInfoDisplayer.h"
#include "options/OptionSteps.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_PlayerCars.h"
#include "race/hud/UiKit.h"

namespace menu_content {

namespace {

using namespace UiKit;
using eng::Color;
using eng::TextAnchor;
using eng::Vector2;

constexpr const char* kPanelSprite = "ui_panel";
constexpr Color kCard{0.07f, 0.09f, 0.14f, 0.92f};
constexpr Color kItem{0.12f, 0.15f, 0.22f, 1.f};
constexpr Color kItemChosen{0.95f, 0.6f, 0.1f, 1.f};
constexpr Color kCoin{1.f, 0.8f, 0.2f, 1.f};
constexpr Color kGem{0.45f, 0.85f, 1.f, 1.f};
constexpr Color kQuiet{0.2f, 0.24f, 0.32f, 1.f};
// Together they give a row pitch of 164. In the 680-high shop view, with 10 of padding, four rows
// end at 10 + 4 * 150 + 3 * 14 = 652, and a fifth begins at 666, just peeping in.
constexpr float kItemHeight = 150.f;
constexpr float kItemSpacing = 14.f;
const std::array<Color, 4> kBadgeColours = {Color{0.55f, 0.6f, 0.65f, 1.f}, Color{0.3f, 0.75f, 0.35f, 1.f},
                                            Color{0.3f, 0.55f, 0.95f, 1.f}, Color{0.8f, 0.35f, 0.9f, 1.f}};

// The shared panel sprite is tinted by the colour, so cards differ in tint and not in artwork.
eng::Image* Card(std::string name, eng::Transform* parent, const Place& at, Color color = kCard) {
    return Picture(std::move(name), parent, at, color, kPanelSprite);
}

// The sprite is put on after MakeButton has built the button, and only if the button's own object
// carries an Image. BuildShop relies on the caption being a child named "Label".
eng::Button* Btn(std::string name, eng::Transform* parent, const Place& at, std::string caption,
                 Color color = Palette::Button, int fontSize = 40) {
    eng::Button* b = MakeButton(std::move(name), parent, at, std::move(caption), color, fontSize);
    if (auto* img = b->GetComponent<eng::Image>()) img->SetSprite(kPanelSprite);
    return b;
}

// A screen that takes the keyboard focus when it opens and whose back
// button Esc presses.
void MakePanel(eng::GameObject* panel, eng::Selectable* first, eng::Button* back) {
    // Call this last for a screen, once its controls exist. `first` may be null, as in a garage
    // without bikes; a null `back` leaves out the Esc handling altogether.
    auto* focus = panel->AddComponent<eng::PanelFocus>();
    focus->firstSelected = first;
    if (back) panel->AddComponent<MenuBackKey>()->backButton = back;
}

// A full-screen dimmed screen with a centred card; returns the card.
eng::Transform* Overlay(eng::GameObject*& panel, std::string name, eng::Transform* canvas, Vector2 size,
                        std::string title) {
    // There are two results: `panel` receives the dimmed root, which is what callers show, hide
    // and put components on, while the returned card is the parent for the content. The root comes
    // back active, so callers switch it off themselves before adding their panel component. The
    // title takes 30 to 110 units below the card's top edge, so content has to start beneath that.
    eng::Image* dim = Backdrop(std::move(name), canvas, Palette::Dim);
    panel = dim->gameObject();
    eng::Image* card = Card("Card", dim->transform(), Place{Centre, {}, size});
    Label("Title", card->transform(), Place{Top, {0.f, -30.f}, {size.x - 60.f, 80.f}}, std::move(title), 54,
          TextAnchor::MiddleCenter, Palette::Accent)
        ->SetFontStyle(eng::FontStyle::Bold);
    return card->transform();
}

eng::GameObject* Pill(std::string name, eng::Transform* parent, const Place& at, Color icon, const char* glyph,
                      eng::Text*& value) {
    // Sizes follow from the pill's own: with 330 x 80 the icon disc is 80 - 16 = 64 across and the
    // number gets 330 - 80 - 30 = 220, which keeps the two from overlapping. A pill not much wider
    // than it is tall would leave the number no room.
    eng::Image* pill = Card(std::move(name), parent, at, Color{0.f, 0.f, 0.f, 0.55f});
    eng::Image* disc = Picture("Icon", pill->transform(), Place{Left, {10.f, 0.f}, {at.size.y - 16.f, at.size.y - 16.f}},
                               icon, "ui_circle");
    disc->SetRaycastTarget(false);
    Label("Glyph", disc->transform(), Place{Centre, {}, {at.size.y, at.size.y}}, glyph, 34, TextAnchor::MiddleCenter,
          Color{0.1f, 0.1f, 0.12f, 1.f});
    // The text is handed back through `value` so the caller can bind it to the controller, which
    // then replaces the "0".
    value = Label("Value", pill->transform(), Place{Right, {-24.f, 0.f}, {at.size.x - at.size.y - 30.f, at.size.y}},
                  "0", 44, TextAnchor::MiddleRight);
    value->SetFontStyle(eng::FontStyle::Bold);
    return pill->gameObject();
}

// ---- shop list item template --------------------------------------------------

eng::GameObject* BuildShopItem() {
    // Built without a parent and switched off at once, so CarUIBtnItem does not wake while its
    // references are still being filled in. The item is returned still inactive.
    eng::Image* bg = Picture("CarItem", nullptr, Place{TopLeft, {}, {460.f, kItemHeight}}, Color::white(), "");
    eng::GameObject* go = bg->gameObject();
    go->SetActive(false);
    auto* item = go->AddComponent<CarUIBtnItem>();
    auto* button = go->AddComponent<eng::Button>();
    button->SetTargetGraphic(bg);
    button->onClick.AddListener(item, [item] { item->OnClikSelect(); });
    item->Bg = bg;
    // Index 0 is the selected look and index 1 the ordinary one; the item starts with the ordinary
    // one.
    item->Bgs = {"shop_item_selected", "shop_item"};
    bg->SetSprite(item->Bgs[1]);
    bg->SetColor(kItem);

    // Twelve units larger than the item in both directions, so 6 units stick out on each side and
    // form the selection rim.
    eng::Image* frame = Picture("SelectBg", bg->transform(), Place{Centre, {}, {472.f, kItemHeight + 12.f}},
                                kItemChosen, kPanelSprite);
    frame->SetRaycastTarget(false);
    // Siblings draw in order, so the frame has to come before Face. Face then covers its middle
    // and leaves just the rim visible; in front of Face, the frame would hide the whole item.
    frame->gameObject()->transform()->SetAsFirstSibling();
    frame->gameObject()->SetActive(false);
    item->SelectBg = frame->gameObject();

    // Repeats the item's size and colour because a child draws over its parent: the frame lies
    // over the background, and this layer restores the card above it. The picture, texts and marks
    // are children of it so that they stay on top.
    eng::Image* face = Picture("Face", bg->transform(), Place{Centre, {}, {460.f, kItemHeight}}, kItem, kPanelSprite);
    // The decorations do not take pointer hits, so a press anywhere on the item reaches the
    // background, which is the button's graphic.
    face->SetRaycastTarget(false);
    eng::Image* picture = Picture("CarImg", face->transform(), Place{Left, {12.f, 0.f}, {200.f, 126.f}},
                                  Color{1.f, 1.f, 1.f, 1.f});
    picture->SetRaycastTarget(false);
    picture->SetPreserveAspect(true);
    item->CarImg = picture;
    // The name stops short of the lock mark on the right.
    item->CarName = Label("CarName", face->transform(), Place{Left, {228.f, 18.f}, {146.f, 60.f}}, "", 30,
                          TextAnchor::MiddleLeft);
    item->CarName->SetFontStyle(eng::FontStyle::Bold);
    eng::Image* badge = Picture("LV", face->transform(), Place{Left, {228.f, -36.f}, {90.f, 40.f}}, kBadgeColours[0],
                                kPanelSprite);
    badge->SetRaycastTarget(false);
    item->LV = badge;
    item->Lvs = {"badge_lv0", "badge_lv1", "badge_lv2", "badge_lv3"};
    // The disc covers 376 to 446 of the 460 width, and the name ends at 228 + 146 = 374, two units
    // short of it. Widening either one makes them collide.
    eng::Image* lock = Picture("lockObj", face->transform(), Place{Right, {-14.f, 0.f}, {70.f, 70.f}},
                               Color{0.f, 0.f, 0.f, 0.65f}, "ui_circle");
    lock->SetRaycastTarget(false);
    Label("LockGlyph", lock->transform(), Place{Centre, {}, {70.f, 70.f}}, "LOCK", 18, TextAnchor::MiddleCenter,
          Palette::Accent);
    item->lockObj = lock->gameObject();
    eng::Image* mark = Picture("gantanhao", face->transform(), Place{TopRight, {-4.f, -4.f}, {34.f, 34.f}},
                               Palette::Danger, "ui_circle");
    mark->SetRaycastTarget(false);
    Label("Mark", mark->transform(), Place{Centre, {}, {34.f, 34.f}}, "!", 26);
    item->gantanhao = mark->gameObject();
    return go;
}

// ---- screens ---------------------------------------------------------------------

void BuildMainPage(Veloq_MainMenuHandler& menu, eng::Transform* c, PlayerInfoPanel*& card) {
    // Creates the always-present bottom page and passes the player card out through `card`, since
    // BuildNamePanel needs it later.
    eng::GameObject* main = Fill("MainPanel", c);
    menu.MainPanel = main;
    eng::Transform* m = main->transform();

    // Player card, top left: avatar, nickname and level; pressing it opens
    // the name editor.
    eng::Image* info = Card("PlayerInfo", m, Place{TopLeft, {30.f, -30.f}, {520.f, 130.f}});
    // No click listener is added here: BuildNamePanel looks this button up on the card's object
    // and connects it to the panel it opens. The Button therefore has to stay on the same object
    // as PlayerInfoPanel.
    auto* infoButton = info->gameObject()->AddComponent<eng::Button>();
    infoButton->SetTargetGraphic(info);
    eng::Image* head = Picture("Avatar", info->transform(), Place{Left, {14.f, 0.f}, {102.f, 102.f}},
                               Color{0.85f, 0.75f, 0.65f, 1.f}, "ui_circle");
    head->SetRaycastTarget(false);
    card = info->gameObject()->AddComponent<PlayerInfoPanel>();
    card->avatar = head;
    card->headSprites = {"avatar_man", "avatar_woman"};
    card->NickName = Label("NickName", info->transform(), Place{Left, {134.f, 22.f}, {370.f, 56.f}}, "", 40,
                           TextAnchor::MiddleLeft);
    card->NickName->SetFontStyle(eng::FontStyle::Bold);
    menu.levelText = Label("LevelText", info->transform(), Place{Left, {134.f, -30.f}, {370.f, 44.f}}, "LV 1", 32,
                           TextAnchor::MiddleLeft, Palette::Accent);

    // Balances, top right.
    eng::Text* coins = nullptr;
    // Both pointers are filled by Pill through its last parameter, so they can be used only after
    // those calls.
    eng::Text* gems = nullptr;
    Pill("CurrencyPill", m, Place{TopRight, {-470.f, -40.f}, {330.f, 80.f}}, kCoin, "$", coins);
    Pill("DiamondPill", m, Place{TopRight, {-120.f, -40.f}, {260.f, 80.f}}, kGem, "<>", gems);
    // Pill calls both texts "Value"; renaming them lets the two balances be told apart by name.
    coins->gameObject()->SetName("Currency");
    gems->gameObject()->SetName("Diamond");
    menu.currency = coins;
    menu.diamond = gems;
    eng::Button* addCoin = Btn("AddCoinButton", m, Place{TopRight, {-40.f, -40.f}, {70.f, 80.f}}, "+", Palette::Reward, 50);
    addCoin->onClick.AddListener(&menu, [&menu] { menu.OnClickAddCoin(); });

    // The bike's name under the showroom.
    menu.vehicleNameText = Label("VehicleName", m, Place{Bottom, {0.f, 60.f}, {900.f, 100.f}}, "", 72,
                                 TextAnchor::MiddleCenter);
    menu.vehicleNameText->SetFontStyle(eng::FontStyle::Bold);

    // The main buttons, a column on the left.
    eng::Button* play = Btn("PlayButton", m, Place{Left, {60.f, 150.f}, {420.f, 130.f}}, "PLAY", Palette::Reward, 64);
    eng::Button* shop = Btn("ShopButton", m, Place{Left, {60.f, 0.f}, {420.f, 100.f}}, "SHOP", Palette::Button, 44);
    eng::Button* garage = Btn("GarageButton", m, Place{Left, {60.f, -120.f}, {420.f, 100.f}}, "GARAGE", Palette::Button, 44);
    eng::Button* options = Btn("OptionsButton", m, Place{Left, {60.f, -240.f}, {420.f, 100.f}}, "OPTIONS", kQuiet, 44);
    eng::Button* quit = Btn("QuitButton", m, Place{Left, {60.f, -360.f}, {420.f, 100.f}}, "QUIT", kQuiet, 44);
    menu.BtnCarShop = shop->GetComponent<eng::Image>();
    // Both states get the same sprite, so switching between them changes nothing visible, but the
    // list still has an entry for each state.
    menu.BtnCarShopSprites = {kPanelSprite, kPanelSprite};
    menu.BtnAutoSaer = garage->GetComponent<eng::Image>();
    menu.BtnAutoSaerSprites = {kPanelSprite, kPanelSprite};
    // The menu field is read at the moment of the click. It has to be, because BuildModeSelect
    // creates that panel only after this page is finished; a pointer fetched here would still be
    // null. The options button works the same way.
    play->onClick.AddListener(&menu, [&menu] { menu.EnableMenu(menu.modsSelectionMenu.get()); });
    shop->onClick.AddListener(&menu, [&menu] { menu.ShowCarShopPanel(); });
    garage->onClick.AddListener(&menu, [&menu] { menu.ShowCarRefitPanel(); });
    options->onClick.AddListener(&menu, [&menu] { menu.EnableMenu(menu.optionsMenu.get()); });
    quit->onClick.AddListener(&menu, [&menu] { menu.QuitGame(); });
    // The arguments are the neighbours above, below, left and right. The column is a ring: up from
    // PLAY goes to QUIT and down from QUIT returns to PLAY. Rightwards, the upper two lead to the
    // player card and the lower three to the coin button.
    play->SetExplicitNavigation(quit, shop, nullptr, infoButton);
    shop->SetExplicitNavigation(play, garage, nullptr, infoButton);
    garage->SetExplicitNavigation(shop, options, nullptr, addCoin);
    options->SetExplicitNavigation(garage, quit, nullptr, addCoin);
    quit->SetExplicitNavigation(options, play, nullptr, addCoin);
    infoButton->SetExplicitNavigation(nullptr, play, play, addCoin);
    addCoin->SetExplicitNavigation(nullptr, garage, infoButton, nullptr);
    // The main page is the bottom screen: nothing to go back to.
    main->AddComponent<eng::PanelFocus>()->firstSelected = play;
}

// Builds the shop's frame and leaves the list empty; the controller receives the list's parent,
// scroll view and layout, and the items come from the template registered as kShopItemTemplate.
void BuildShop(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* shop = Fill("ShopPanel", c);
    shop->SetActive(false);
    menu.ShopPanel = shop;
    eng::Transform* s = shop->transform();
    Label("ShopTitle", s, Place{Top, {0.f, -30.f}, {800.f, 90.f}}, "BIKE SHOP", 64, TextAnchor::MiddleCenter,
          Palette::Accent)->SetFontStyle(eng::FontStyle::Bold);
    eng::Button* back = Btn("ShopBackButton", s, Place{TopLeft, {30.f, -30.f}, {200.f, 90.f}}, "BACK", kQuiet, 40);
    back->onClick.AddListener(&menu, [&menu] { menu.CloseCarShopPanel(); });

    // The list, left: step buttons above and below a clipped scroll view.
    eng::Image* listCard = Card("ShopListCard", s, Place{Left, {30.f, -20.f}, {520.f, 860.f}});
    eng::Transform* l = listCard->transform();
    eng::Button* prev = Btn("PrevButton", l, Place{Top, {0.f, -14.f}, {480.f, 70.f}}, "UP", kQuiet, 32);
    eng::Button* next = Btn("NextButton", l, Place{Bottom, {0.f, 14.f}, {480.f, 70.f}}, "DOWN", kQuiet, 32);
    eng::GameObject* view = Rect("ShopList", l, Place{Centre, {}, {480.f, 680.f}});
    view->AddComponent<eng::RectMask2D>();
    // A faint graphic over the whole view lets it receive drags that fall between the items or
    // below the last one.
    eng::Image* viewHit = view->AddComponent<eng::Image>();
    viewHit->SetColor(Color{0.f, 0.f, 0.f, 0.2f});
    // Pinned to the top edge, so the content grows downwards as items are added and the first item
    // stays at the top.
    eng::GameObject* list = Rect("Content", view->transform(), Place{Top, {}, {480.f, 680.f}});
    auto* layout = list->AddComponent<eng::VerticalLayoutGroup>();
    layout->SetSpacing(kItemSpacing);
    layout->SetPadding({10.f, 10.f, 10.f, 10.f});
    // With width and height control off, the layout only positions the items, and they keep the
    // 460 x 150 size given by the template.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    // Replaces the starting height of 680 with the height the items need. Ten items take 20 + 10 *
    // 150 + 9 * 14 = 1646, and that is what gives the view something to scroll.
    list->AddComponent<eng::ContentSizeFitter>()->SetVerticalFit(eng::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->SetContent(list->GetComponent<eng::RectTransform>());
    scroll->SetHorizontal(false);
    // Clamped stops the list dead at its ends instead of letting it be pulled past them and spring
    // back.
    scroll->SetMovementType(eng::ScrollRect::MovementType::Clamped);
    menu.scrollRect = scroll;
    menu.content = list->GetComponent<eng::RectTransform>();
    menu.layoutGroup = layout;
    menu.CarUIBtnParent = list->transform();
    menu.prevButton = prev;
    menu.nextButton = next;

    // Keys: Up/Down walk the list through its own step buttons.
    auto* walker = listCard->gameObject()->AddComponent<MenuSelector>();
    walker->vertical = true;
    walker->SetTargetGraphic(listCard);
    // Only the sign of the step counts: a negative one goes to the previous bike, anything else to
    // the next.
    walker->onStep = [&menu](int by) { by < 0 ? menu.MoveToPrevious() : menu.MoveToNext(); };

    // The purchase area, bottom right.
    eng::Image* buyCard = Card("PurchaseCard", s, Place{BottomRight, {-30.f, 30.f}, {620.f, 300.f}});
    eng::Transform* b = buyCard->transform();
    // Occupies the same rectangle as the price below, so the two must not be visible together;
    // this one starts hidden.
    eng::GameObject* info = Rect("CarinfoObj", b, Place{Top, {0.f, -20.f}, {580.f, 70.f}});
    Label("Owned", info->transform(), Place{Centre, {}, {580.f, 70.f}}, "OWNED", 44, TextAnchor::MiddleCenter,
          Palette::Reward)->SetFontStyle(eng::FontStyle::Bold);
    info->SetActive(false);
    menu.CarinfoObj = info;
    eng::Text* price = Label("CarPrice", b, Place{Top, {0.f, -20.f}, {580.f, 70.f}}, "", 52, TextAnchor::MiddleCenter, kCoin);
    price->SetFontStyle(eng::FontStyle::Bold);
    menu.CarPrice = price;
    eng::Button* buy = Btn("UnLockBtn", b, Place{Bottom, {-150.f, 24.f}, {280.f, 110.f}}, "BUY", Palette::Reward, 42);
    buy->onClick.AddListener(&menu, [&menu] { menu.BuyCar(); });
    menu.UnLockBtn = buy;
    // Relies on the child name "Label" that MakeButton gives the caption. The result is used
    // without a null check, so renaming that child would crash here.
    menu.UnLockBtnText = buy->transform()->Find("Label")->gameObject()->GetComponent<eng::Text>();
    eng::Button* select = Btn("NextBtn", b, Place{Bottom, {150.f, 24.f}, {280.f, 110.f}}, "SELECT", Palette::Button, 42);
    // Closes the shop through the same call as BACK.
    select->onClick.AddListener(&menu, [&menu] { menu.CloseCarShopPanel(); });
    menu.NextBtn = select;
    menu.NextBtnBgs = {kPanelSprite, kPanelSprite};
    eng::Image* lock = Card("ImageLock", b, Place{Top, {0.f, -100.f}, {580.f, 60.f}}, Color{0.5f, 0.08f, 0.08f, 0.9f});
    lock->SetRaycastTarget(false);
    menu.LockText = Label("LockText", lock->transform(), Place{Centre, {}, {580.f, 60.f}}, "", 34);
    lock->gameObject()->SetActive(false);
    menu.ImageLock = lock->gameObject();

    // The list is the hub of this screen: right leads to the purchase buttons, and from those both
    // up and left or up alone lead back to it. BACK reaches it by down or right.
    walker->SetExplicitNavigation(back, nullptr, nullptr, buy);
    buy->SetExplicitNavigation(walker, nullptr, walker, select);
    select->SetExplicitNavigation(walker, nullptr, buy, nullptr);
    back->SetExplicitNavigation(nullptr, walker, nullptr, walker);
    MakePanel(shop, walker, back);
}

// Lays out one card per catalogue entry while the menu is being built, so the bike catalogue has
// to exist before this runs. Without one the row stays empty and the screen opens with no first
// control.
void BuildRefit(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* refit = Fill("RefitPanel", c);
    refit->SetActive(false);
    menu.RefitPanel = refit;
    eng::Transform* r = refit->transform();
    Label("RefitTitle", r, Place{Top, {0.f, -30.f}, {800.f, 90.f}}, "MY GARAGE", 64, TextAnchor::MiddleCenter,
          Palette::Accent)->SetFontStyle(eng::FontStyle::Bold);
    eng::Button* back = Btn("RefitBackButton", r, Place{TopLeft, {30.f, -30.f}, {200.f, 90.f}}, "BACK", kQuiet, 40);
    back->onClick.AddListener(&menu, [&menu] { menu.CloseCarRefitPanel(); });
    eng::GameObject* row = Rect("RefitList", r, Place{Bottom, {0.f, 200.f}, {1860.f, 150.f}});
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    const int n = catalog ? catalog->Count() : 0;
    eng::Selectable* first = nullptr;
    const float width = 220.f;
    for (int i = 0; i < n; ++i) {
        // Centres the row for any count: the step is 220 + 12 = 232, so five bikes sit at -464,
        // -232, 0, 232 and 464. Eight take 8 * 232 - 12 = 1844 and still fit the 1860 row; a ninth
        // would stick out.
        const float x = (static_cast<float>(i) - (static_cast<float>(n) - 1.f) * 0.5f) * (width + 12.f);
        eng::Image* bg = Card("RefitItem" + std::to_string(i), row->transform(), Place{Centre, {x, 0.f}, {width, 140.f}}, kItem);
        auto* item = bg->gameObject()->AddComponent<CarRefitBtnItem>();
        auto* button = bg->gameObject()->AddComponent<eng::Button>();
        button->SetTargetGraphic(bg);
        button->onClick.AddListener(item, [item] { item->OnClikSelect(); });
        item->Bg = bg;
        item->Bgs = {kPanelSprite, kPanelSprite};
        // Ties the card to its place in the catalogue. The cards are also added to
        // carRefitBtnItems in that order, so list position and Index agree.
        item->Index = i;
        // An 8-high strip placed 8 below the card's bottom edge, so it underlines the chosen bike
        // without covering its name.
        eng::Image* frame = Picture("SelectBg", bg->transform(), Place{Bottom, {0.f, -8.f}, {width, 8.f}}, kItemChosen);
        frame->SetRaycastTarget(false);
        frame->gameObject()->SetActive(false);
        item->SelectBg = frame->gameObject();
        // The loop body runs only when n is above 0, which implies a catalogue, so no null check
        // is needed here.
        const Cars& car = catalog->cars[static_cast<size_t>(i)];
        eng::Image* pic = Picture("CarImg", bg->transform(), Place{Top, {0.f, -6.f}, {200.f, 90.f}}, Color::white(), car.CarSprite);
        pic->SetRaycastTarget(false);
        pic->SetPreserveAspect(true);
        item->CarImg = pic;
        item->CarName = Label("CarName", bg->transform(), Place{Bottom, {0.f, 6.f}, {width, 40.f}}, car.vehicleName, 28);
        menu.carRefitBtnItems.emplace_back(item);
        // The leftmost bike takes the focus when the screen opens.
        if (!first) first = button;
    }
    MakePanel(refit, first, back);
}

// The position i links three things: the caption, the best-score field and the number given to
// SelectMode. Reordering one of them alone would start a different mode from the one the button
// names.
void BuildModeSelect(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* panel = nullptr;
    eng::Transform* card = Overlay(panel, "ModeSelectPanel", c, {1500.f, 760.f}, "CHOOSE A MODE");
    panel->SetActive(false);
    menu.modsSelectionMenu = panel;
    static const char* kModes[] = {"ONE WAY", "TWO WAY", "TIME ATTACK", "BOMB"};
    std::vector<eng::Button*> modes;
    // Holds the addresses of the controller's own fields, so the assignment in the loop fills
    // those fields and not copies.
    std::array<eng::Ref<eng::Text>*, 4> scores = {&menu.bestScoreOneWay, &menu.bestScoreTwoWay,
                                                  &menu.bestScoreTimeLeft, &menu.bestScoreBomb};
    for (int i = 0; i < 4; ++i) {
        // Gives the centres -517.5, -172.5, 172.5 and 517.5. Buttons 320 wide on a step of 345
        // leave gaps of 25, and the whole row is 1355 wide inside the 1500 card.
        const float x = (static_cast<float>(i) - 1.5f) * 345.f;
        eng::Button* b = Btn("Mode" + std::to_string(i) + "Button", card, Place{Centre, {x, 40.f}, {320.f, 300.f}},
                             "", i == 3 ? Palette::Danger : Palette::Button, 40);
        Label("ModeName", b->transform(), Place{Top, {0.f, -30.f}, {300.f, 70.f}}, kModes[i], 40)
            ->SetFontStyle(eng::FontStyle::Bold);
        *scores[static_cast<size_t>(i)] =
            Label("BestScore" + std::to_string(i), b->transform(), Place{Bottom, {0.f, 30.f}, {300.f, 110.f}}, "", 30);
        // i is captured by value because the click comes long after the loop has ended.
        b->onClick.AddListener(&menu, [&menu, i] { menu.SelectMode(i); });
        modes.push_back(b);
    }
    // Difficulty: a selector row (Left/Right, or its arrows).
    eng::Image* row = Card("DegreeSelector", card, Place{Bottom, {0.f, 150.f}, {620.f, 90.f}}, kQuiet);
    auto* degree = row->gameObject()->AddComponent<MenuSelector>();
    degree->SetTargetGraphic(row);
    degree->onStep = [&menu](int by) { by < 0 ? menu.OnClickSeletModeLeft() : menu.OnClickSelectModeRight(); };
    // Starts with the first difficulty name, so DegreeStrings must have at least one entry when
    // the menu is built.
    menu.Text_Degree = Label("Text_Degree", row->transform(), Place{Centre, {}, {400.f, 90.f}}, menu.DegreeStrings[0], 40);
    eng::Button* left = Btn("DegreeLeft", row->transform(), Place{Left, {6.f, 0.f}, {90.f, 78.f}}, "<", Palette::Button, 44);
    eng::Button* right = Btn("DegreeRight", row->transform(), Place{Right, {-6.f, 0.f}, {90.f, 78.f}}, ">", Palette::Button, 44);
    left->onClick.AddListener(&menu, [&menu] { menu.OnClickSeletModeLeft(); });
    right->onClick.AddListener(&menu, [&menu] { menu.OnClickSelectModeRight(); });
    for (eng::Button* arrow : {left, right}) {
        // The arrows are for the pointer. Mode None keeps the keyboard from landing on them, since
        // the row itself already steps with Left and Right.
        eng::Selectable::Navigation none;
        none.mode = eng::Selectable::Navigation::Mode::None;
        arrow->SetNavigation(none);
    }
    eng::Button* back = Btn("ModeBackButton", card, Place{Bottom, {0.f, 30.f}, {300.f, 90.f}}, "BACK", kQuiet, 40);
    back->onClick.AddListener(&menu, [panel] { panel->SetActive(false); });
    for (size_t i = 0; i < modes.size(); ++i) {
        // Each mode leads down to the difficulty row and sideways to its neighbours; the
        // conditions keep the index in range, so the first has no left neighbour and the last no
        // right one.
        modes[i]->SetExplicitNavigation(nullptr, degree, i > 0 ? modes[i - 1] : nullptr,
                                        i + 1 < modes.size() ? modes[i + 1] : nullptr);
    }
    // Left and right stay empty because those keys change the difficulty here. Up goes to the
    // first mode, whichever one the player came from.
    degree->SetExplicitNavigation(modes[0], back, nullptr, nullptr);
    back->SetExplicitNavigation(degree, nullptr, nullptr, nullptr);
    MakePanel(panel, modes[0], back);
}

// Creates the race preview. Its buttons call SelectLevelPanel and not the menu controller, and the
// empty texts and images are handed to that component to fill.
void BuildLevelPanel(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* panel = nullptr;
    eng::Transform* card = Overlay(panel, "SelectLevelPanel", c, {1100.f, 700.f}, "NEXT RACE");
    panel->SetActive(false);
    // Added while the panel is off, so the component does not wake before its fields below are
    // assigned.
    auto* level = panel->AddComponent<SelectLevelPanel>();
    level->SceneSprites = {"scene_downtown", "scene_coastline"};
    eng::Image* sceneImage = Card("SceneImage", card, Place{Left, {50.f, 20.f}, {480.f, 300.f}}, Color{0.3f, 0.45f, 0.65f, 1.f});
    level->SceneImage = sceneImage;
    level->SceneName = Label("SceneName", sceneImage->transform(), Place{Bottom, {0.f, 10.f}, {460.f, 60.f}}, "", 40);
    eng::Image* carImage = Picture("CarImage", card, Place{Right, {-50.f, 60.f}, {460.f, 220.f}}, Color::white());
    carImage->SetPreserveAspect(true);
    carImage->SetRaycastTarget(false);
    level->CarImage = carImage;
    level->CarName = Label("CarName", card, Place{Right, {-50.f, -90.f}, {460.f, 60.f}}, "", 44);
    Label("LevelCaption", card, Place{Right, {-250.f, -160.f}, {200.f, 60.f}}, "LEVEL", 36, TextAnchor::MiddleRight);
    level->LevelCount = Label("LevelCount", card, Place{Right, {-50.f, -160.f}, {190.f, 60.f}}, "1", 48,
                              TextAnchor::MiddleLeft, Palette::Accent);
    eng::Button* go = Btn("LevelNextButton", card, Place{Bottom, {170.f, 30.f}, {320.f, 100.f}}, "RACE!", Palette::Reward, 48);
    eng::Button* close = Btn("LevelCloseButton", card, Place{Bottom, {-170.f, 30.f}, {320.f, 100.f}}, "BACK", kQuiet, 40);
    go->onClick.AddListener(level, [level] { level->OnClickBtnNext(); });
    close->onClick.AddListener(level, [level] { level->OnClickColse(); });
    // Two controller fields point at this one panel, so opening or hiding it through either name
    // affects the same screen.
    menu.sceneSelectionMenu = panel;
    menu.SelectModePanel = panel;
    MakePanel(panel, go, close);
}

// Builds two screens, the mode choice and the match screen on top of it, and links them through
// modes->MatchPanel at the end.
void BuildGameModePanel(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* panel = nullptr;
    eng::Transform* card = Overlay(panel, "SelectGameModePanel", c, {1100.f, 640.f}, "UNLOCK BY PLAYING");
    panel->SetActive(false);
    auto* modes = panel->AddComponent<SelectGameModePanel>();
    // Puts an accent bar on the button's lower edge as a child named "Mark". Both buttons get one,
    // and both bars are switched on when the panel is built.
    auto mark = [](eng::Button* b) {
        eng::Image* m = Picture("Mark", b->transform(), Place{Bottom, {0.f, -14.f}, {200.f, 10.f}}, Palette::Accent);
        m->SetRaycastTarget(false);
    };
    eng::Button* mission = Btn("MissionBtn", card, Place{Centre, {-220.f, 40.f}, {360.f, 180.f}}, "MISSION", Palette::Button, 48);
    eng::Button* racing = Btn("RacingBtn", card, Place{Centre, {220.f, 40.f}, {360.f, 180.f}}, "VERSUS", Palette::Button, 48);
    mark(mission);
    mark(racing);
    modes->MissionBtn = mission;
    modes->RacingBtn = racing;
    Label("LevelCaption", card, Place{Top, {-40.f, -120.f}, {200.f, 50.f}}, "LEVEL", 34, TextAnchor::MiddleRight);
    modes->LevelText = Label("ModeLevelText", card, Place{Top, {80.f, -120.f}, {200.f, 50.f}}, "1", 40,
                             TextAnchor::MiddleLeft, Palette::Accent);
    eng::Button* start = Btn("GameModeStartButton", card, Place{Bottom, {170.f, 30.f}, {320.f, 100.f}}, "START", Palette::Reward, 48);
    eng::Button* close = Btn("GameModeCloseButton", card, Place{Bottom, {-170.f, 30.f}, {320.f, 100.f}}, "BACK", kQuiet, 40);
    mission->onClick.AddListener(modes, [modes] { modes->OnClickMisssion(); });
    racing->onClick.AddListener(modes, [modes] { modes->OnClickRacing(); });
    // START is handled by the panel's component, which also holds the match screen; BACK merely
    // hides the panel.
    start->onClick.AddListener(modes, [modes] { modes->StartGame(); });
    close->onClick.AddListener(modes, [panel] { panel->SetActive(false); });
    menu.SelectGameModePanel = panel;
    MakePanel(panel, start, close);

    // The match screen over it.
    eng::GameObject* matchObj = nullptr;
    // Its parent is the mode panel and not the canvas, so it draws over that panel's card and
    // disappears with it when the panel is hidden.
    eng::Transform* m = Overlay(matchObj, "MatchPanel", panel->transform(), {1300.f, 700.f}, "FINDING AN OPPONENT");
    matchObj->SetActive(false);
    auto* match = matchObj->AddComponent<MatchPanel>();
    match->PKDIObj = Label("PKDIObj", m, Place{Top, {0.f, -120.f}, {600.f, 60.f}}, "SEARCHING...", 40)->gameObject();
    // The ring and the "VS" text share the centre of the card, so they are meant to be shown one
    // at a time. MatchPanel gets them as objects and not as graphics, so it can switch them on and
    // off.
    match->LeidaObj = Picture("LeidaObj", m, Place{Centre, {0.f, 0.f}, {260.f, 260.f}}, Palette::Reward, "ui_ring")->gameObject();
    match->VSObj = Label("VSObj", m, Place{Centre, {}, {260.f, 200.f}}, "VS", 140, TextAnchor::MiddleCenter, Palette::Danger)->gameObject();
    eng::Image* mine = Card("MyInfoObj", m, Place{Left, {60.f, 0.f}, {300.f, 300.f}}, Palette::Button);
    match->MyNameText = Label("MyNameText", mine->transform(), Place{Bottom, {0.f, 20.f}, {280.f, 60.f}}, "", 36);
    match->MyInfoObj = mine->gameObject();
    eng::Image* other = Card("OtherInfoObj", m, Place{Right, {-60.f, 0.f}, {300.f, 300.f}}, Palette::Danger);
    match->OtherNameText = Label("OtherNameText", other->transform(), Place{Bottom, {0.f, 20.f}, {280.f, 60.f}}, "RIVAL", 36);
    match->OtherInfoObj = other->gameObject();
    // "10s" is just the starting text; the component holds the reference that lets it count.
    match->PkTiem = Label("PkTiem", m, Place{Bottom, {0.f, 40.f}, {300.f, 80.f}}, "10s", 56, TextAnchor::MiddleCenter, Palette::Accent);
    modes->MatchPanel = matchObj;
}

// Needs the player card from BuildMainPage, so it must be called after it. With a null card the
// panel is still built, but nothing here opens it.
void BuildNamePanel(eng::Transform* c, PlayerInfoPanel* card) {
    eng::GameObject* panel = nullptr;
    eng::Transform* k = Overlay(panel, "ChangeNamePanel", c, {1000.f, 640.f}, "YOUR RIDER");
    panel->SetActive(false);
    // The player card opens it.
    if (auto* open = card ? card->GetComponent<eng::Button>() : nullptr) {
        // Connects the card's button, which BuildMainPage left without a listener. The local
        // pointer is captured by value because this function has returned by the time of a click.
        open->onClick.AddListener(panel, [panel] { panel->SetActive(true); });
    }
    auto* names = panel->AddComponent<ChangeNamePanel>();
    names->playerInfoPanel = card;
    eng::Image* box = Card("NameField", k, Place{Top, {0.f, -140.f}, {700.f, 100.f}}, Color{0.f, 0.f, 0.f, 0.6f});
    // The field lives on the box, while the typed text and the hint are separate labels in the
    // same rectangle, the hint at 0.4 opacity.
    auto* field = box->gameObject()->AddComponent<eng::InputField>();
    field->SetTargetGraphic(box);
    field->SetTextComponent(Label("Text", box->transform(), Place{Centre, {}, {660.f, 100.f}}, "", 46, TextAnchor::MiddleLeft));
    field->SetPlaceholder(Label("Placeholder", box->transform(), Place{Centre, {}, {660.f, 100.f}}, "Type a new name",
                                40, TextAnchor::MiddleLeft, Color{1.f, 1.f, 1.f, 0.4f}));
    names->nameField = field;
    auto avatarButton = [&](const char* name, float x, const char* caption, Color colour) {
        eng::Button* b = Btn(name, k, Place{Centre, {x, -40.f}, {240.f, 150.f}}, caption, colour, 36);
        eng::Image* mark = Picture("Mark", b->transform(), Place{Bottom, {0.f, -14.f}, {160.f, 10.f}}, Palette::Accent);
        mark->SetRaycastTarget(false);
        // Moves the mark ahead of the caption, so it becomes the button's first child and draws
        // beneath the text.
        mark->transform()->SetAsFirstSibling();
        return b;
    };
    eng::Button* man = avatarButton("ManBtn", -140.f, "RIDER A", Palette::Button);
    eng::Button* woman = avatarButton("WomenBtn", 140.f, "RIDER B", Color{0.75f, 0.3f, 0.6f, 1.f});
    names->ManBtn = man;
    names->WomenBtn = woman;
    man->onClick.AddListener(names, [names] { names->OnClickMan(); });
    woman->onClick.AddListener(names, [names] { names->OnClickWomen(); });
    eng::Button* done = Btn("NameDoneButton", k, Place{Bottom, {170.f, 30.f}, {300.f, 100.f}}, "DONE", Palette::Reward, 44);
    eng::Button* back = Btn("NameBackButton", k, Place{Bottom, {-170.f, 30.f}, {300.f, 100.f}}, "BACK", kQuiet, 40);
    done->onClick.AddListener(names, [names] { names->OnClickDone(); });
    back->onClick.AddListener(names, [panel] { panel->SetActive(false); });
    // Follows the layout: the field on top, the two riders side by side, BACK and DONE below. Both
    // riders lead down to DONE, and both bottom buttons lead up to the first rider.
    field->SetExplicitNavigation(nullptr, man, nullptr, nullptr);
    man->SetExplicitNavigation(field, done, nullptr, woman);
    woman->SetExplicitNavigation(field, done, man, nullptr);
    done->SetExplicitNavigation(man, nullptr, back, nullptr);
    back->SetExplicitNavigation(man, nullptr, nullptr, done);
    // The text field gets the focus first, so typing can begin as soon as the panel opens.
    MakePanel(panel, field, back);
}

void BuildOptions(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    eng::GameObject* panel = nullptr;
    eng::Transform* k = Overlay(panel, "OptionsPanel", c, {1000.f, 640.f}, "OPTIONS");
    panel->SetActive(false);
    menu.optionsMenu = panel;
    // Makes a caption and a slider bound to one preference key, so a further setting needs one
    // more call, plus a line in the handler if it has to take effect at once.
    auto slider = [&](const char* name, const char* caption, float y, std::string_view key, float fallback) {
        Label(std::string(name) + "Caption", k, Place{Centre, {-250.f, y}, {300.f, 70.f}}, caption, 38, TextAnchor::MiddleLeft);
        eng::Slider* s = MakeSlider(name, k, Place{Centre, {150.f, y}, {440.f, 36.f}}, true);
        // Set before the listener is added; the other way round, opening the menu would write the
        // loaded value straight back to the preferences.
        s->SetValue(eng::Prefs::GetFloat(key, fallback));
        // The handler keeps its own std::string because a string_view does not own its characters
        // and the handler outlives this call.
        s->onValueChanged.AddListener(&menu, [&menu, key = std::string(key)](float v) {
            eng::Prefs::SetFloat(key, v);
            // Each change is stored and also applied immediately: the master volume to the
            // listener, the music volume to the menu's soundtrack if there is one.
            if (key == PrefKeys::MasterVolume) eng::AudioListener::SetVolume(v);
            if (key == PrefKeys::MusicVolume) {
                if (eng::AudioSource* music = menu.menuSoundtrack()) music->SetVolume(v);
            }
        });
        return s;
    };
    eng::Slider* master = slider("MasterVolumeSlider", "VOLUME", 130.f, PrefKeys::MasterVolume, PrefKeys::MasterVolumeDefault);
    eng::Slider* music = slider("MusicVolumeSlider", "MUSIC", 30.f, PrefKeys::MusicVolume, PrefKeys::MusicVolumeDefault);
    eng::Image* row = Card("QualitySelector", k, Place{Centre, {0.f, -80.f}, {700.f, 90.f}}, kQuiet);
    auto* quality = row->gameObject()->AddComponent<MenuSelector>();
    quality->SetTargetGraphic(row);
    eng::Text* label = Label("QualityLabel", row->transform(), Place{Centre, {}, {660.f, 90.f}}, "", 38);
    // Static, because the handler below still reads these captions after this function has
    // returned.
    static const char* kLevels[] = {"QUALITY  LOW", "QUALITY  MEDIUM", "QUALITY  HIGH", "QUALITY  ULTRA"};
    // The clamp keeps the lookup inside the four captions: a level of 5 shows as ULTRA and -1 as
    // LOW.
    auto show = [label] { label->SetText(kLevels[std::clamp(VeloqOptions::CurrentQuality(), 0, 3)]); };
    // The label was created empty, so the current level has to be written once before any step.
    show();
    // `show` is copied into the handler, since the local one is gone when the function returns.
    // The caption is read back after the step, so it shows the level really in force.
    quality->onStep = [show](int by) {
        VeloqOptions::StepQuality(by);
        show();
    };
    eng::Button* back = Btn("OptionsBackButton", k, Place{Bottom, {0.f, 30.f}, {300.f, 100.f}}, "BACK", kQuiet, 40);
    back->onClick.AddListener(&menu, [panel] { panel->SetActive(false); });
    master->SetExplicitNavigation(nullptr, music, nullptr, nullptr);
    music->SetExplicitNavigation(master, quality, nullptr, nullptr);
    // Left and right stay unlinked, as on the sliders, because those keys change the value there.
    quality->SetExplicitNavigation(music, back, nullptr, nullptr);
    back->SetExplicitNavigation(quality, nullptr, nullptr, nullptr);
    MakePanel(panel, master, back);
}

// The root stays active and just the three cards are hidden, so the popup component is awake and
// able to show them.
void BuildPopup(eng::Transform* c) {
    eng::GameObject* root = Fill("InfoDisplayer", c);
    auto* popup = root->AddComponent<Veloq_UIInfoDisplayer>();
    // Creates one hidden card and stores it and its text through the two references. The cards
    // share one place, 200 above the centre, so two open at once would cover each other.
    auto make = [&](const char* name, const char* title, Color colour, eng::Ref<eng::GameObject>& panel,
                    eng::Ref<eng::Text>& text) -> eng::Transform* {
        eng::Image* card = Card(name, root->transform(), Place{Centre, {0.f, 200.f}, {900.f, 260.f}}, kCard);
        Label("Title", card->transform(), Place{Top, {0.f, -20.f}, {860.f, 70.f}}, title, 48, TextAnchor::MiddleCenter, colour)
            ->SetFontStyle(eng::FontStyle::Bold);
        text = Label(std::string(name) + "Text", card->transform(), Place{Centre, {0.f, -10.f}, {860.f, 80.f}}, "", 30);
        card->gameObject()->SetActive(false);
        panel = card->gameObject();
        return card->transform();
    };
    // The returned card is kept only here, because this is the one popup that gets an OK button.
    eng::Transform* money = make("NotEnoughMoney", "NOT ENOUGH MONEY", Palette::Danger, popup->notEnoughMoney,
                                 popup->notEnoughMoneyDescText);
    make("Reward", "REWARD", Palette::Reward, popup->reward, popup->rewardDescText);
    make("Info", "INFO", Palette::Accent, popup->info, popup->infoDescText);
    popup->close = Btn("InfoCloseButton", money, Place{Bottom, {0.f, 20.f}, {220.f, 70.f}}, "OK", Palette::Button, 36);
}

void BuildLoading(Veloq_MainMenuHandler& menu, eng::Transform* c) {
    // Fully opaque, unlike the overlays, so the menu behind it is hidden completely during the
    // load.
    eng::Image* screen = Backdrop("LoadingScreen", c, Color{0.03f, 0.04f, 0.07f, 1.f});
    screen->gameObject()->SetActive(false);
    Label("LoadingTitle", screen->transform(), Place{Centre, {0.f, 120.f}, {1200.f, 140.f}}, "LOADING", 110,
          TextAnchor::MiddleCenter, Palette::Accent)->SetFontStyle(eng::FontStyle::Bold);
    // The last argument is false where the option sliders pass true: this bar displays progress
    // and is not for dragging.
    menu.loadingBar = MakeSlider("LoadingBar", screen->transform(), Place{Centre, {0.f, -40.f}, {1000.f, 30.f}}, false);
    menu.loadText = Label("LoadText", screen->transform(), Place{Centre, {0.f, -120.f}, {400.f, 70.f}}, "0%", 48);
    menu.loadingScreen = screen->gameObject();
}

}  // namespace

void RegisterShopItemTemplate() {
    // Registers a builder and not a finished object, so it has to run before anything asks for
    // this template.
    eng::Templates::Register(kShopItemTemplate, [] { return BuildShopItem(); });
}

void BuildRefitCosmetics(Veloq_MainMenuHandler& menu, eng::GameObject* refitPanel);

// Builds every screen under one canvas and returns its root. The order of the calls is the drawing
// order, later ones on top, and some calls use what earlier ones made.
eng::GameObject* BuildMenuCanvas(Veloq_MainMenuHandler& menu) {
    eng::GameObject* root = eng::CreateRectObject("MenuCanvas");
    // Kept off until all screens are wired, so no component wakes and reads a controller field
    // that has not been assigned yet.
    root->SetActive(false);
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetScaleMode(eng::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1920.f, 1080.f});
    // The scale follows the height alone, so the fixed vertical positions fit any screen shape,
    // while a narrower screen shows less width.
    canvas->SetMatchWidthOrHeight(1.f);
    eng::Transform* c = root->transform();

    // Bottom-most: the invisible surface whose drags turn the showroom.
    eng::Image* drag = Backdrop("ShowroomDrag", c, Color{0.f, 0.f, 0.f, 0.f});
    drag->gameObject()->AddComponent<Veloq_UIMobileDrag>();

    PlayerInfoPanel* card = nullptr;
    BuildMainPage(menu, c, card);
    BuildShop(menu, c);
    BuildRefit(menu, c);
    // Has to follow BuildRefit, which is what fills menu.RefitPanel.
    BuildRefitCosmetics(menu, menu.RefitPanel.get());
    BuildUpgradePanel(menu, c);
    BuildModeSelect(menu, c);
    BuildLevelPanel(menu, c);
    BuildGameModePanel(menu, c);
    // Uses the card that BuildMainPage stored, so it cannot move ahead of that call.
    BuildNamePanel(c, card);
    BuildOptions(menu, c);
    BuildMenuRewards(menu, c);
    // After all the panels, so its messages appear over whichever screen is open.
    BuildPopup(c);
    // Last of all, so the loading screen covers everything, popups included.
    BuildLoading(menu, c);
    // Wakes the finished canvas; panels switched off above stay hidden, since they carry their own
    // inactive state.
    root->SetActive(true);
    return root;
}

}  // namespace menu_content
