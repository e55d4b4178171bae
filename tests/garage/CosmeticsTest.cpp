// Cosmetics in the garage on the shipped bikes: keys and colour texts,
// ownership shared or per bike, the refit card's buttons, bad catalog
// entries, and the choices worn by the bike spawned for the next race.
#include <gtest/gtest.h>

#include "GarageTestSupport.h"
#include "content/vehicles/BikeTemplates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "garage/Veloq_UI_Cosmetics.h"
#include "garage/Veloq_VehicleUpgrade.h"
#include "profile/Veloq_API.h"
#include "vehicle/Drivo.h"

namespace {

// These tests press the refit card's buttons and then read back the stored preferences, the
// balances and the parts on the bike. The fixture replaces the light test bikes with the shipped
// ones, opens the menu and enters the garage, so each test starts with a bike on show. Preference
// keys for a bike's choices begin with its object name, which Root reads from the scene. Buying,
// choosing and previewing are checked separately, because a preview must not alter the stored
// choice. The last test loads a race scene to show that the choices reach a newly spawned bike
// through the stored profile.
class CosmeticsTest : public garagetest::GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        // The shipped catalog and bikes.
        eng::Resources::SetAssetRoot(VELOQ_ASSET_DIR);
        // The base fixture has registered its light bikes by now. They are dropped and the shipped
        // ones registered before OpenMenu, because the menu builds its showroom from the templates
        // present at that moment.
        eng::Templates::Clear();
        BikeTemplates::Register();
        OpenMenu();
        Click("GarageButton");
        Step(2);
    }
    template <typename T>
    T* Button(const std::string& name) {
        return Get<T>(name);
    }
    std::string Root() const {
        // The name is looked up on each call, so after a switch of bike the same expression gives
        // the new bike's key prefix. Without a car in the scene the prefix is empty.
        auto* car = eng::FindObjectOfType<Drivo_CarControllerV3>();
        return car ? car->gameObject()->name() : "";
    }
    void Rich() {
        Veloq_API::AddCurrency(100000);
        Veloq_API::AddDiamond(1000);
    }
};

TEST_F(CosmeticsTest, KeysAndColourTextsAreAsStored) {
    EXPECT_EQ(CosmeticKeys::ColorText({1.f, 0.f, 0.f, 1.f}), "RGBA(1.000, 0.000, 0.000, 1.000)");
    Rich();
    auto* red = Button<Veloq_UI_Color>("Paint0");
    ASSERT_NE(red, nullptr);
    red->Buy();
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "BodyColor" + "RGBA(1.000, 0.000, 0.000, 1.000)"), 1);
    auto* yellow = Button<Veloq_UI_Neon>("Neon3");
    ASSERT_NE(yellow, nullptr);
    yellow->Press();
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "Neon_Yellow"), 1);
    // Ownership is stored under the colour's name, so buying yellow must leave no key for white.
    // The selection is stored apart from it, as the index 3.
    EXPECT_FALSE(eng::Prefs::HasKey(Root() + "Neon_White"));
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "SelectedNeon"), 3);
}

TEST_F(CosmeticsTest, WheelsAndDecalsAreOwnedEverywhereSelectedPerBike) {
    Rich();
    Veloq_API::UnlockVehice(1);
    const std::string first = Root();
    auto* panel = eng::FindObjectOfType<CarRefitPanel>();
    ASSERT_NE(panel, nullptr);
    auto* wheel = Button<Veloq_UIModificationWheel>("Wheel2");
    ASSERT_NE(wheel, nullptr);
    const int diamonds = Veloq_API::GetDiamond();
    wheel->BuyWheel();
    EXPECT_EQ(Veloq_API::GetDiamond(), diamonds - wheel->wheelPrice());
    panel->OnClickSetWheel(2);
    EXPECT_EQ(eng::Prefs::GetInt(first + "SelectedWheel", -1), 2);
    auto* decal = Button<Veloq_UI_Decal>("Decal1");
    decal->Press();
    // Read after the first decal has been paid for, so the later comparison shows whether the
    // second bike is charged again.
    const int coins = Veloq_API::GetCurrency();

    menu->OnClickRefitCar(1);
    Step(2);
    const std::string second = Root();
    ASSERT_NE(second, first);
    // The button keeps its own purchased flag, so it is refreshed after the switch of bike before
    // the flag is read.
    wheel->UpdateUI();
    EXPECT_TRUE(wheel->purchased);
    // Owning the wheel carries over to the second bike, but the choice does not: its key appears
    // only after OnClickSetWheel, and the diamonds stay at one wheel's price below the start.
    EXPECT_FALSE(eng::Prefs::HasKey(second + "SelectedWheel"));
    panel->OnClickSetWheel(2);
    EXPECT_EQ(Veloq_API::GetDiamond(), diamonds - wheel->wheelPrice());
    EXPECT_EQ(eng::Prefs::GetInt(second + "SelectedWheel", -1), 2);
    // The decal: owned on this bike and in the other slot without paying again.
    auto* decals = eng::FindObjectOfType<Veloq_VehicleUpgrade_DecalManager>();
    ASSERT_NE(decals, nullptr);
    // Slot 1 is the right side of the tank. Pressing Decal1 stores 0 there, since the decal
    // buttons are numbered from 1 and the stored indices from 0.
    decals->selectedIndex = 1;
    decal->Press();
    EXPECT_EQ(Veloq_API::GetCurrency(), coins);
    EXPECT_EQ(eng::Prefs::GetInt(second + "Decal_TankRight", -1), 0);
}

TEST_F(CosmeticsTest, ASpoilerBoughtOnceIsNotPaidForAgainAfterAPreview) {
    Rich();
    auto* panel = eng::FindObjectOfType<CarRefitPanel>();
    auto* wing = Button<Veloq_UI_Spoiler>("Spoiler2");
    ASSERT_NE(wing, nullptr);
    const int start = Veloq_API::GetCurrency();
    wing->Buy();
    EXPECT_EQ(Veloq_API::GetCurrency(), start - wing->price);
    panel->OnClickSetSpoiler(3);  // the fin, only looked at
    // Spoiler2 is stored as index 1. Looking at spoiler 3 leaves that value alone, so the preview
    // and the saved choice can differ.
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "SelectedSpoiler"), 1);
    panel->OnClickSetSpoiler(2);
    wing->Buy();
    EXPECT_EQ(Veloq_API::GetCurrency(), start - wing->price);
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "SelectedSpoiler"), 1);
}

TEST_F(CosmeticsTest, NotEnoughMoneyTellsTheMissingAmountAndChangesNothing) {
    const int coins = Veloq_API::GetCurrency();
    auto* siren = Button<Veloq_UI_Siren>("Siren1");
    ASSERT_NE(siren, nullptr);
    // Setting the price from the current balance makes the shortfall exactly 250, however many
    // coins the profile starts with.
    siren->price = coins + 250;
    siren->Press();
    EXPECT_EQ(TextOf("NotEnoughMoneyText"), "You have to earn 250 more coins to purchase this siren");
    // The default of -1 tells a missing key from a stored index 0.
    EXPECT_EQ(eng::Prefs::GetInt(Root() + "SelectedSiren", -1), -1);
    EXPECT_EQ(Veloq_API::GetCurrency(), coins);
}

TEST_F(CosmeticsTest, ABadWheelEntryIsNeitherSoldNorFitted) {
    // Entry 1 names no template, entry 2 has a negative price.
    const std::string root = root_.string();
    eng::Resources::SetAssetRoot(root);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before Reload reads it.
    std::ofstream(root_ / "Veloq_Wheels.json")
        << R"({"type": "Veloq_Wheels", "wheels": [{"wheel": "Wheel_Classic", "price": 0},
             {"wheel": "Wheel_Missing", "price": 3}, {"wheel": "Wheel_Star", "price": -4}]})";
    const Veloq_Wheels* catalog = Veloq_Wheels::Reload();
    ASSERT_NE(catalog, nullptr);
    ASSERT_EQ(catalog->Count(), 3);
    Rich();
    const int diamonds = Veloq_API::GetDiamond();
    auto* manager = eng::FindObjectOfType<Veloq_VehicleUpgrade_WheelManager>();
    ASSERT_NE(manager, nullptr);
    for (int i : {1, 2}) {
        // The button is made without a scene object; its index is all the test gives it before
        // buying.
        Veloq_UIModificationWheel button;
        button.wheelIndex = i;
        button.BuyWheel();
        EXPECT_FALSE(CosmeticKeys::OwnedWheelIndex(i)) << i;
        manager->UpdateWheel(i);
        // A fitted wheel of -1 means that none is fitted, so UpdateWheel has refused the entry as
        // well as the purchase.
        EXPECT_EQ(manager->fittedWheel(), -1) << i;
    }
    // This also covers the negative price: taking -4 from the balance would have added 4 diamonds.
    EXPECT_EQ(Veloq_API::GetDiamond(), diamonds);
    EXPECT_FALSE(eng::Prefs::HasKey(Root() + "SelectedWheel"));
}

TEST_F(CosmeticsTest, TheRaceBikeWearsWhatTheGarageChose) {
    Rich();
    auto* panel = eng::FindObjectOfType<CarRefitPanel>();
    ASSERT_NE(panel, nullptr);
    Button<Veloq_UI_Color>("Paint1")->Buy();          // blue
    Button<Veloq_UI_Spoiler>("Spoiler2")->Buy();      // the wing
    Button<Veloq_UI_Siren>("Siren1")->Press();        // the light bar
    Button<Veloq_UI_Neon>("Neon1")->Press();          // green
    Button<Veloq_UI_Decal>("Decal1")->Press();        // flames on the left of the tank
    Button<Veloq_UIModificationWheel>("Wheel3")->BuyWheel();
    panel->OnClickSetWheel(3);
    // Taken while the garage bike still exists. The name serves both as the template to spawn in
    // the race and as the prefix under which the choices were saved.
    const std::string root = Root();

    // A race bike: the same template spawned afresh, as the race spawns it.
    eng::SceneManager::RegisterScene(2, "Race", [root] { Drivo::SpawnDrivo(eng::TemplateRef{root}, eng::Vector3{0.f, 5.f, 0.f}, eng::Quaternion::identity(), true, true, false); });
    eng::SceneManager::LoadScene(2);
    Step(3);
    auto* bike = eng::FindObjectOfType<Drivo_CarControllerV3>();
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->gameObject()->name(), root);
    auto shown = [&](const char* name) {
        // The search includes inactive objects, so a hidden part is found and reported as not
        // shown. A name that is not on the bike gives false too.
        for (auto* t : bike->GetComponentsInChildren<eng::Transform>(true))
            if (t->name() == name) return t->gameObject()->activeInHierarchy();
        return false;
    };
    EXPECT_TRUE(shown("Spoiler_Wing"));
    EXPECT_FALSE(shown("Spoiler_Fin"));
    EXPECT_TRUE(shown("Siren_LightBar"));
    EXPECT_TRUE(shown("Neon_Green"));
    EXPECT_FALSE(shown("Neon_Red"));
    auto* paint = bike->GetComponentInChildren<Veloq_VehicleUpgrade_Paint>(true);
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(paint->currentColor, (eng::Color{0.1f, 0.4f, 1.f, 1.f}));
    auto* decal = bike->GetComponentInChildren<Veloq_VehicleUpgrade_Decal>(true);
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->decalIndex, 0);
    EXPECT_EQ(bike->GetComponentInChildren<Veloq_VehicleUpgrade_WheelManager>(true)->fittedWheel(), 3);
    // The manager's index alone does not prove that a wheel is visible, so the bike is also
    // searched for an active object made from the star wheel's template.
    bool starWheel = false;
    for (auto* t : bike->GetComponentsInChildren<eng::Transform>(true))
        starWheel = starWheel || (t->gameObject()->templateName() == "Wheel_Star" && t->gameObject()->activeInHierarchy());
    EXPECT_TRUE(starWheel);
}

}  // namespace
