#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "world/Veloq_BarrierCollisionProtector.h"
#include "world/Veloq_LightBox.h"

namespace {

using world_test::WorldTest;
using eng::Vector3;

class BarrierTest : public WorldTest {
protected:
    // A static trigger strip along z at x = centreX, 0.7 wide, guarding `side`.
    static void MakeBarrierTrigger(float centreX, CollisionSide side) {
        auto* go = eng::GameObject::Create("Barrier Trigger");
        go->transform()->SetPosition({centreX, 0, 0});
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize({0.7f, 1.6f, 200});
        box->SetIsTrigger(true);
        go->AddComponent<Veloq_BarrierCollisionProtector>()->collisionSide = side;
    }
};

// A car pressed against a barrier has its sideways speed cancelled and its
// yaw and roll spin stopped every step, and drifts back towards the road by
// 50 units/s^2 x dt^2 per step, while it touches.
TEST_F(BarrierTest, ACarTouchingABarrierIsPushedBackTowardsTheRoad) {
    struct Case {
        CollisionSide side;
        float triggerX;
        float carX;  // car half-width 1: its side reaches 0.15 into the trigger
        float direction;
    };
    for (const Case c : {Case{CollisionSide::Right, 7.4f, 6.2f, -1.f}, Case{CollisionSide::Left, -7.4f, -6.2f, 1.f}}) {
        SCOPED_TRACE(c.side == CollisionSide::Right ? "right barrier" : "left barrier");
        eng::Runtime::Get().Reset();
        MakeBarrierTrigger(c.triggerX, c.side);
        Drivo_CarControllerV3* car = MakeCar({c.carX, 0, 0});
        ASSERT_NE(car, nullptr);
        eng::Rigidbody* body = car->rigid();
        body->SetVelocity({-c.direction * 3.f, 0, 10});
        body->SetAngularVelocity({0.5f, 1.f, 0.7f});

        // The first step reports the touch; from the next one on it stays.
        driver.StepFrames(2);
        EXPECT_FLOAT_EQ(body->velocity().x, 0.f) << "sideways speed cancelled";
        EXPECT_NEAR(body->velocity().z, 10.f, 1e-3f) << "forward speed kept";
        EXPECT_FLOAT_EQ(body->angularVelocity().y, 0.f);
        EXPECT_FLOAT_EQ(body->angularVelocity().z, 0.f);
        EXPECT_GT(std::abs(body->angularVelocity().x), 0.1f) << "pitch spin continues";

        const float dt = eng::Time::fixedDeltaTime();
        const float x0 = car->transform()->position().x;
        driver.StepFrames(4);
        const float perStep = (car->transform()->position().x - x0) / 4.f;
        EXPECT_NEAR(perStep, c.direction * 50.f * dt * dt, 0.1f * 50.f * dt * dt);
        EXPECT_FLOAT_EQ(body->velocity().x, 0.f);
    }
}

TEST_F(BarrierTest, ObjectsWithoutACarControllerOnTheirRootAreLeftAlone) {
    MakeBarrierTrigger(7.4f, CollisionSide::Right);
    MakeCar({6.2f, 0, 0}, false);
    auto* crate = eng::GameObject::Find("Crate")->GetComponent<eng::Rigidbody>();
    crate->SetVelocity({1, 0, 10});
    crate->SetAngularVelocity({0, 1, 0});
    driver.StepFrames(3);
    EXPECT_NEAR(crate->velocity().x, 1.f, 1e-3f);
    EXPECT_NEAR(crate->angularVelocity().y, 1.f, 0.05f);
}

class LightBoxTest : public WorldTest {};

TEST_F(LightBoxTest, TheMeshGlowsInTheLightsColourTimesIntensity) {
    auto shared = std::make_shared<eng::Material>("Standard", "Lens");
    auto* lamp = eng::GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<eng::Light>();
    light->color = {1.f, 0.5f, 0.25f, 0.8f};
    light->intensity = 2.f;
    // The glow mesh is a child, and the component is added before it: the
    // default renderer is still found.
    auto* box = lamp->AddComponent<Veloq_LightBox>();
    auto* lens = world_test::AddBoxPart(lamp, "Lens", {0, 0, 0}, {1, 1, 1}, 0);
    auto* renderer = lens->GetComponent<eng::MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    auto* other = world_test::AddBoxPart(eng::GameObject::Create("Other"), "Lens", {0, 0, 0}, {1, 1, 1}, 0);
    other->GetComponent<eng::MeshRenderer>()->SetSharedMaterial(shared);

    driver.StepFrames(1);
    const eng::Color expected{2.f, 1.f, 0.5f, 1.6f};
    auto own = renderer->material();
    EXPECT_EQ(own->GetColor("_BaseColor"), expected);
    EXPECT_EQ(own->GetColor("_EmissionColor"), expected);
    EXPECT_EQ(shared->GetColor("_EmissionColor"), eng::Color::black()) << "other users of the material keep theirs";

    light->intensity = 0.f;
    driver.StepFrames(1);
    EXPECT_EQ(renderer->material()->GetColor("_EmissionColor"), eng::Color(0, 0, 0, 0));

    // Losing the light leaves the last glow in place.
    eng::DestroyImmediate(light);
    driver.StepFrames(1);
    EXPECT_TRUE(box->isActiveAndEnabled());
    EXPECT_EQ(renderer->material()->GetColor("_EmissionColor"), eng::Color(0, 0, 0, 0));
}

}  // namespace
