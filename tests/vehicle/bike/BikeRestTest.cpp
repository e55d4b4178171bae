// A bike standing still: in the showroom it stands braked on both wheels
// without jitter or creep and without a rider; in a race the rider is there.
#include "BikeTestSupport.h"
#include "engine/render/Light.h"

using namespace bike_test;
using eng::Vector3;

TEST_F(BikeTest, ShowroomBikeStandsOnBothWheelsWithoutJitterOrCreep) {
    BikeControl* bike = Load(kShowroomScene);
    ASSERT_NE(bike, nullptr);
    Seconds(2.0f);
    eng::Rigidbody* rb = bike->rigidBody();
    for (int slot : {0, 1}) EXPECT_TRUE(WheelOf(*bike, slot).isGrounded()) << "wheel " << slot;
    EXPECT_LT(std::abs(rb->velocity().y), 0.01f);
    EXPECT_FLOAT_EQ(WheelOf(*bike, 1).brakeTorque(), 3000.0f) << "menus hold the bike braked";

    const Vector3 start = bike->transform()->position();
    float maxVertical = 0.0f;
    for (int i = 0; i < static_cast<int>(10.0f / kStep); ++i) {
        Frames(1);
        maxVertical = std::max(maxVertical, std::abs(rb->velocity().y));
    }
    const Vector3 end = bike->transform()->position();
    EXPECT_LT(Vector3::Distance(start, end), 0.01f) << "creep";
    EXPECT_LT(maxVertical, 0.01f) << "jitter";
    EXPECT_NEAR(end.y, FlatTestTrack::RestHeight, 0.01f);
    for (int slot : {0, 1}) EXPECT_TRUE(WheelOf(*bike, slot).isGrounded()) << "wheel " << slot;
    // Standing still, the brake lights are lit.
    EXPECT_GT(Must(bike->bikeLights.brakeLights.at(0)).intensity, 7.9f);
}

TEST_F(BikeTest, TheRiderIsOnlyThereInRaceScenes) {
    struct Case {
        int scene;
        bool rider;
    };
    for (const Case c : {Case{kShowroomScene, false}, Case{kRaceScene, true}}) {
        BikeControl* bike = Load(c.scene);
        ASSERT_NE(bike, nullptr);
        EXPECT_EQ(Must(bike->bikeAnimation).gameObject()->activeInHierarchy(), c.rider) << "scene " << c.scene;
        EXPECT_EQ(bike->ControlMode, ::ControlMode::Mobile);
    }
}
