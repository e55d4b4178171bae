// The bike's package wheels on the ground materials: the same hard brake
// from the same speed on asphalt and on a road-side surface (the coast's
// grass) gives a different grip, slip and stopping distance, and lays skid
// marks.
#include <gtest/gtest.h>

#include "BikeTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/TrailRenderer.h"
#include "vehicle/Drivo_GroundMaterials.h"
#include "vehicle/Drivo_WheelCollider.h"

namespace {

struct BrakeRun {
    float rearStiffness = 0.0f;  // the rear tyre's forward stiffness while braking
    float peakSlip = 0.0f;       // largest smoothed total slip of the rear wheel
    float distance = 0.0f;       // metres from the brake to rest
    bool skidmark = false;       // the rear wheel laid a skid mark
    int groundIndex = -1;
};

class GroundGripTest : public bike_test::BikeTest {
protected:
    // Every road slab of the track gets the surface material `ground`.
    static void Surface(const char* ground) {
        for (eng::Collider* c : eng::FindObjectsOfType<eng::Collider>()) {
            if (c->gameObject()->CompareTag(FlatTestTrack::RoadTag))
                c->SetSharedMaterial(std::make_shared<eng::PhysicMaterial>(ground));
        }
    }

    BrakeRun HardBrake(const char* ground) {
        BrakeRun run;
        Drivo_MobileButtons::mobileInputs = {};
        BikeControl* bike = StartRace();
        if (!bike) return run;
        // The same run-up on asphalt each time; the ground under test from
        // the brake on.
        Surface("Asphalt");
        EXPECT_TRUE(AccelerateTo(*bike, 60.0f, 20.0f));
        Surface(ground);
        Drivo_MobileButtons::mobileInputs.throttleInput = 0.0f;
        Drivo_MobileButtons::mobileInputs.brakeInput = 1.0f;
        Drivo_MobileButtons::mobileInputs.handbrakeInput = 1.0f;
        auto* rear = bike_test::WheelOf(*bike, 1).GetComponent<Drivo_WheelCollider>();
        EXPECT_NE(rear, nullptr);
        if (!rear) return run;
        const float startZ = bike->transform()->position().z;
        for (int i = 0; i < 400 && bike->speed > 0.5f; ++i) {
            Frames(1);
            run.peakSlip = std::max(run.peakSlip, rear->totalSlip);
            run.skidmark = run.skidmark || rear->activeSkidmark() != nullptr;
            run.rearStiffness = bike_test::WheelOf(*bike, 1).forwardFriction().stiffness;
            run.groundIndex = rear->groundIndex();
        }
        run.distance = bike->transform()->position().z - startZ;
        return run;
    }
};

TEST_F(GroundGripTest, GrassGripsLessThanAsphaltAndBothLaySkidMarks) {
    const Drivo_GroundMaterials* table = Drivo_GroundMaterials::Instance();
    ASSERT_NE(table, nullptr);
    const BrakeRun asphalt = HardBrake("Asphalt");
    const BrakeRun grass = HardBrake("Grass");
    std::printf("asphalt: stiffness %.3f, peak slip %.3f, stop %.1f m | grass: stiffness %.3f, peak slip %.3f, stop %.1f m\n",
                asphalt.rearStiffness, asphalt.peakSlip, asphalt.distance, grass.rearStiffness, grass.peakSlip,
                grass.distance);
    EXPECT_EQ(asphalt.groundIndex, table->IndexOf("Asphalt"));
    EXPECT_EQ(grass.groundIndex, table->IndexOf("Grass"));
    // The ground scales what the bike controller asks of the tyre.
    const float ratio = table->Entry(table->IndexOf("Grass")).forwardStiffness /
                        table->Entry(table->IndexOf("Asphalt")).forwardStiffness;
    EXPECT_NEAR(grass.rearStiffness / asphalt.rearStiffness, ratio, 0.02f);
    EXPECT_GT(grass.distance, asphalt.distance * 1.05f);
    EXPECT_NE(grass.peakSlip, asphalt.peakSlip);
    EXPECT_TRUE(asphalt.skidmark);
    EXPECT_TRUE(grass.skidmark);
}

TEST_F(GroundGripTest, AnUnknownSurfaceRidesAsEntryZero) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    Surface("Lava");
    Frames(5);
    auto* front = bike_test::WheelOf(*bike, 0).GetComponent<Drivo_WheelCollider>();
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(front->isGrounded());
    EXPECT_EQ(front->groundIndex(), 0);
}

TEST_F(GroundGripTest, AFlatTyreShrinksAndGripsHalfUntilPumpedUp) {
    BikeControl* bike = StartRace();
    ASSERT_NE(bike, nullptr);
    Frames(5);
    eng::WheelCollider& physics = bike_test::WheelOf(*bike, 0);
    auto* front = physics.GetComponent<Drivo_WheelCollider>();
    ASSERT_NE(front, nullptr);
    const float radius = physics.radius();
    const float grip = physics.sidewaysFriction().stiffness;
    front->Deflate();
    front->Deflate();  // a second time changes nothing
    Frames(2);
    EXPECT_FLOAT_EQ(physics.radius(), radius * 0.8f);
    EXPECT_NEAR(physics.sidewaysFriction().stiffness, grip * 0.5f, 1e-4f);
    front->Inflate();
    Frames(2);
    EXPECT_FLOAT_EQ(physics.radius(), radius);
    EXPECT_NEAR(physics.sidewaysFriction().stiffness, grip, 1e-4f);
}

}  // namespace
