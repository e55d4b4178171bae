// The autopilot's two decisions, lane and steering, on small made-up views
// of the road.
#include <gtest/gtest.h>

#include <vector>

#include "content/race/AutopilotRider.h"

namespace {

using Lane = AutopilotRider::LaneView;

// A lane `clearance` seconds clear; "beside" marks a car alongside the bike.
Lane L(float clearance, bool beside = false) {
    Lane v;
    v.clearance = beside ? 0.f : clearance;
    v.occupied = beside;
    return v;
}

}  // namespace

TEST(AutopilotTest, ChoosesTheClearestLaneItCanReach) {
    constexpr float kComfort = 3.f;
    constexpr float kOpen = AutopilotRider::kClearSeconds;
    struct Case {
        const char* name;
        std::vector<Lane> lanes;
        int current, target, expected;
    };
    const Case cases[] = {
        {"a comfortable lane is kept", {L(kOpen), L(kOpen), L(3.5f), L(kOpen)}, 2, 2, 2},
        {"a closing lane is left for the clearest", {L(2.f), L(4.f), L(1.2f), L(kOpen)}, 2, 2, 3},
        {"never across a car alongside", {L(kOpen), L(0.f, true), L(1.2f), L(2.5f)}, 2, 2, 3},
        {"never across a lane about to close", {L(kOpen), L(0.5f), L(1.2f), L(1.1f)}, 2, 2, 2},
        {"two lanes away when the way is open", {L(kOpen), L(2.f), L(0.8f), L(0.6f)}, 2, 2, 0},
        {"a nearer lane wins a tie", {L(kOpen), L(1.f), L(0.5f), L(kOpen)}, 2, 2, 3},
        {"a chosen lane nearly as good is kept", {L(5.f), L(1.2f), L(1.5f), L(4.8f)}, 2, 0, 0},
        {"nowhere to go: stay", {L(0.f, true), L(0.f, true), L(0.4f), L(0.f, true)}, 2, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutopilotRider::ChooseLane(c.lanes, c.current, c.target, kComfort), c.expected) << c.name;
    }
    EXPECT_EQ(AutopilotRider::ChooseLane({}, 0, 0, kComfort), -1);
}

TEST(AutopilotTest, SteersTowardsItsLineAndSettlesOnIt) {
    for (float speed : {8.f, 30.f, 75.f}) {
        SCOPED_TRACE(speed);
        // A line to the right pulls right, to the left pulls left.
        EXPECT_GT(AutopilotRider::SteerTowards(2.f, 0.f, 0.f, speed), 0.f);
        EXPECT_LT(AutopilotRider::SteerTowards(-2.f, 0.f, 0.f, speed), 0.f);
        // On the line, straight and still: no steering.
        EXPECT_FLOAT_EQ(AutopilotRider::SteerTowards(0.f, 0.f, 0.f, speed), 0.f);
        // On the line but drifting and turned right: steer back left.
        EXPECT_LT(AutopilotRider::SteerTowards(0.f, 2.f, 3.f, speed), 0.f);
        // Far off the line the demand stays within the handlebar's range.
        const float hard = AutopilotRider::SteerTowards(50.f, -10.f, -30.f, speed);
        EXPECT_LE(hard, 1.f);
        EXPECT_GT(hard, 0.f);
    }
}
