// The bike templates: every catalog bike is built with its own tuning, a
// missing or broken tuning file falls back to the stock bike, and the
// body's static parts draw as batches.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "BikeTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "vehicle/Drivo_CarControllerV3.h"

using namespace bike_test;

TEST_F(BikeTest, EveryCatalogBikeIsATemplateWithItsOwnTuning) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    ASSERT_NE(catalog, nullptr);
    ASSERT_FALSE(catalog->cars.empty());
    float slowest = 1e9f, fastest = 0.0f;
    for (const Cars& car : catalog->cars) {
        SCOPED_TRACE(car.playerCar.name);
        ASSERT_TRUE(eng::Templates::Has(car.playerCar.name));
        eng::GameObject* go = eng::Instantiate(car.playerCar);
        ASSERT_NE(go, nullptr);
        BikeControl* bike = go->GetComponent<BikeControl>();
        ASSERT_NE(bike, nullptr);
        // The catalog's top speed is the bike's forward limiter.
        EXPECT_FLOAT_EQ(bike->bikeSetting.LimitForwardSpeed, car.maxSpeed);
        for (const WheelComponent& w : bike->wheels()) EXPECT_TRUE(w.collider);
        EXPECT_NE(go->GetComponent<Drivo_CarControllerV3>(), nullptr);
        slowest = std::min(slowest, bike->bikeSetting.LimitForwardSpeed);
        fastest = std::max(fastest, bike->bikeSetting.LimitForwardSpeed);
        eng::DestroyImmediate(go);
    }
    EXPECT_LT(slowest, fastest);
}

TEST_F(BikeTest, MissingOrBrokenTuningFallsBackToTheStockBike) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("veloq_bike_tuning_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "vehicles");
    std::ofstream(root / "vehicles" / "Bike_Broken.json") << R"({"type": "BikeTuning", "gears": "fast"})";
    std::ofstream(root / "vehicles" / "Bike_Tuned.json")
        << R"({"type": "BikeTuning", "LimitForwardSpeed": 199, "gears": [-8, 7, 5], "shiftCentre": [0, -0.4, 0.1]})";
    eng::Resources::SetAssetRoot(root.string());

    eng::LogCapture log;
    const BikeTuning& missing = BikeTuning::For("Bike_Missing");
    const BikeTuning& broken = BikeTuning::For("Bike_Broken");
    const BikeSetting stock;
    for (const BikeTuning* t : {&missing, &broken}) {
        EXPECT_FLOAT_EQ(t->setting.LimitForwardSpeed, stock.LimitForwardSpeed);
        EXPECT_EQ(t->setting.gears, stock.gears);
        ASSERT_FALSE(t->grounds.empty());
        EXPECT_EQ(t->grounds[0].tag, "street");
    }
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Bike_Missing"));
    EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Warning, "Bike_Broken"));

    const BikeTuning& tuned = BikeTuning::For("Bike_Tuned");
    EXPECT_FLOAT_EQ(tuned.setting.LimitForwardSpeed, 199.0f);
    EXPECT_EQ(tuned.setting.gears, (std::vector<float>{-8.0f, 7.0f, 5.0f}));
    EXPECT_EQ(tuned.setting.shiftCentre, eng::Vector3(0.0f, -0.4f, 0.1f));
    EXPECT_EQ(&tuned, &BikeTuning::For("Bike_Tuned")) << "loaded once";

    std::filesystem::remove_all(root);
}

// Tuning figures outside their range (a mass of 1e-30 launches the bike, one
// of 1e38 or a centre of mass at 1e30 fills the physics with NaN) are named
// with the file and the field and keep their stock values; the rest of the
// file still applies.
TEST_F(BikeTest, TuningOutOfRangeIsNamedAndKeepsTheStockFigure) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("veloq_bike_range_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "vehicles");
    const BikeTuning stock = BikeTuning::Stock();
    // Each case: the field, its value, and the stock figure it must keep.
    const struct {
        const char* field;
        const char* json;
        std::function<bool(const BikeTuning&)> isStock;
    } cases[] = {
        {"mass", "1e-30", [&](const BikeTuning& t) { return t.mass == stock.mass; }},
        {"mass", "1e38", [&](const BikeTuning& t) { return t.mass == stock.mass; }},
        {"mass", "-3", [&](const BikeTuning& t) { return t.mass == stock.mass; }},
        {"shiftCentre", "[0, 1e30, 0]",
         [&](const BikeTuning& t) { return t.setting.shiftCentre == stock.setting.shiftCentre; }},
        {"springs", "1e30", [&](const BikeTuning& t) { return t.setting.springs == stock.setting.springs; }},
        {"wheelRadius", "0", [&](const BikeTuning& t) { return t.wheel.Radius == stock.wheel.Radius; }},
        {"gears", "[-10, 1e20, 2]", [&](const BikeTuning& t) { return t.setting.gears == stock.setting.gears; }},
        {"LimitForwardSpeed", "1e9",
         [&](const BikeTuning& t) { return t.setting.LimitForwardSpeed == stock.setting.LimitForwardSpeed; }},
    };
    eng::Resources::SetAssetRoot(root.string());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.json);
        std::ofstream(root / "vehicles" / "Bike_Odd.json", std::ios::trunc)
            << R"({"type": "BikeTuning", "bikePower": 222, ")" << c.field << "\": " << c.json << "}";
        eng::Resources::SetAssetRoot(root.string());  // a new root revision: the tuning loads again
        eng::LogCapture log;
        const BikeTuning& t = BikeTuning::For("Bike_Odd");
        EXPECT_TRUE(c.isStock(t));
        EXPECT_FLOAT_EQ(t.setting.bikePower, 222.0f) << "the rest of the file still applies";
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, "Bike_Odd.json"));
        EXPECT_TRUE(log.ContainsPart(eng::LogLevel::Error, std::string("'") + c.field + "'"));
    }
    std::filesystem::remove_all(root);
}

namespace {

// Renderers that draw, at or below `root`, outside the subtrees listed.
std::vector<eng::MeshRenderer*> Drawn(eng::Transform* root, const std::vector<eng::Transform*>& skip) {
    std::vector<eng::MeshRenderer*> out;
    for (eng::MeshRenderer* r : root->gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        if (!r->enabled()) continue;
        bool skipped = false;
        for (const eng::Transform* s : skip) skipped = skipped || r->transform()->IsChildOf(s);
        if (!skipped) out.push_back(r);
    }
    return out;
}

}  // namespace

// The body's static parts draw once per material, and the handlebar's
// batch turns with the handlebar; wheels, lamps and the rider stay apart.
TEST_F(BikeTest, TheBodysStaticPartsDrawOncePerMaterial) {
    eng::GameObject* go = eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)});
    ASSERT_NE(go, nullptr);
    BikeControl* bike = go->GetComponent<BikeControl>();
    ASSERT_NE(bike, nullptr);
    eng::Transform* body = bike->bikeSetting.MainBody.get();
    eng::Transform* bar = bike->bikeSetting.bikeSteer.get();
    ASSERT_TRUE(body && bar);
    eng::Transform* rider = bike->bikeSetting.bikerMan.get();
    eng::Transform* front = bike->bikeWheels.wheels.AxleFront.get();
    eng::Transform* back = bike->bikeWheels.wheels.AxleBack.get();
    ASSERT_TRUE(rider && front && back);

    for (eng::Transform* root : {body, bar}) {
        SCOPED_TRACE(root->gameObject()->name());
        std::vector<eng::Transform*> skip{rider, front, back};
        if (root == body) skip.push_back(bar);
        std::set<const eng::Material*> materials;
        int drawn = 0;
        for (eng::MeshRenderer* r : Drawn(root, skip)) {
            if (r->GetComponent<eng::Light>()) continue;  // lamps glow on their own
            ++drawn;
            materials.insert(r->material().get());
        }
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(drawn, static_cast<int>(materials.size())) << "a material drawn twice";
    }
    EXPECT_FALSE(Drawn(front, {}).empty()) << "the front wheel still draws, and spins, on its own";
    EXPECT_FALSE(Drawn(rider, {}).empty());

    // Steering turns the handlebar's batch with the bar.
    eng::MeshRenderer* batch = nullptr;
    for (eng::MeshRenderer* r : Drawn(bar, {front})) {
        if (!r->GetComponent<eng::Light>() && r->transform()->parent() == bar) batch = r;
    }
    ASSERT_NE(batch, nullptr);
    const eng::Vector3 before = batch->bounds().center;
    bar->SetLocalRotation(eng::Quaternion::Euler(0.f, 30.f, 0.f));
    EXPECT_GT((batch->bounds().center - before).magnitude(), 0.01f);
    eng::DestroyImmediate(go);
}

// The headlight is lit per pixel from the medium level up and per vertex at
// the lowest, following the level as it changes.
TEST_F(BikeTest, TheHeadlightsDetailFollowsTheQualityLevel) {
    eng::QualitySettings::SetQualityLevel(0);
    eng::GameObject* go = eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)});
    ASSERT_NE(go, nullptr);
    eng::Light* headlight = nullptr;
    for (eng::Light* l : go->GetComponentsInChildren<eng::Light>(true)) {
        if (l->type == eng::LightType::Spot) headlight = l;
    }
    ASSERT_NE(headlight, nullptr);
    EXPECT_EQ(headlight->renderMode, eng::LightRenderMode::Auto);
    for (int level : {1, 2, 3}) {
        eng::QualitySettings::SetQualityLevel(level);
        EXPECT_EQ(headlight->renderMode, eng::LightRenderMode::ForcePixel) << level;
    }
    eng::QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(headlight->renderMode, eng::LightRenderMode::Auto);
    eng::DestroyImmediate(go);
    eng::QualitySettings::ResetState();
}
