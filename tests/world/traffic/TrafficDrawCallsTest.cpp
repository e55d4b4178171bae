// What a traffic car costs to draw: its body in one draw, an axle's wheels
// in one, lamps that light together sharing a lens mesh, and all of it
// still turning, glowing and moving as the car does.
#include <string>

#include "TrafficTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"

namespace traffic_test {
namespace {

class TrafficDrawCallsTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        eng::Runtime::Get().AddModule(&module);
    }
    void TearDown() override {
        eng::Runtime::Get().RemoveModule(&module);
        TrafficTest::TearDown();
    }
    eng::RenderModule module;
};

TEST_F(TrafficDrawCallsTest, ACarDrawsItsBodyOnceAnAxleOnceAndPairedLensesWithTheirLamp) {
    session->dayOrNight = DayOrNight::Night;  // head lights on
    MakePool();
    camera->transform()->SetPosition({0.f, 3.f, -40.f});
    for (Veloq_TrafficCar* car : Cars()) car->gameObject()->SetActive(false);

    for (size_t index : {0u, 5u, 10u, 15u}) {
        Veloq_TrafficCar* car = Car(index);
        SCOPED_TRACE(car->gameObject()->name());
        Place(car, pool, 1, 0.f);
        driver.StepFrames(10);

        const int axles = static_cast<int>(car->wheelModels.size() / 2);
        // Body, one per axle, the head lights' pair, the brake lights' pair
        // and a pair of signal lenses on each side.
        EXPECT_EQ(module.lastFrameStats().drawCalls, 1 + axles + 1 + 1 + 2);

        // The left head lamp shows both lenses, lit with the lamps.
        eng::Light* headLeft = Must(car->headLights[0]);
        eng::Light* headRight = Must(car->headLights[1]);
        auto* lens = headLeft->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(lens, nullptr);
        EXPECT_TRUE(lens->bounds().Contains(headRight->transform()->position()));
        EXPECT_TRUE(lens->material()->emissionColor == headLeft->finalColor().WithAlpha(1.f));
        EXPECT_GT(headRight->intensity, 0.f);

        // The wheels have turned; the left one's pair mesh is still centred
        // on the axle between the two wheels.
        eng::Transform* left = Must(car->wheelModels[0]);
        eng::Transform* right = Must(car->wheelModels[1]);
        EXPECT_NE(left->localRotation(), eng::Quaternion::identity()) << "the car is rolling";
        auto* pair = left->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(right->GetComponent<eng::MeshRenderer>(), nullptr);
        const eng::Vector3 axle = (left->position() + right->position()) * 0.5f;
        EXPECT_LT(eng::Vector3::Distance(pair->bounds().center, axle), 1e-3f);

        // The merged body is where the car is.
        car->transform()->SetPosition(car->transform()->position() + eng::Vector3{0.f, 0.f, 25.f});
        const eng::Bounds body = BodyBounds(car);
        bool found = false;
        for (eng::MeshRenderer* r : car->GetComponentsInChildren<eng::MeshRenderer>()) {
            if (!r->enabled() || r->gameObject()->name().rfind("Static Batch", 0) != 0) continue;
            found = true;
            EXPECT_TRUE(body.Contains(r->bounds().center));
        }
        EXPECT_TRUE(found) << "the body was merged";
        car->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace traffic_test
