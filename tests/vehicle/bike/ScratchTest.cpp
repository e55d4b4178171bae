/*
 * Runs six set-ups of mass, engine power and speed limit at full throttle for 120 s each and
 * prints a line of times and speeds for comparison. Each round starts the race again, so the
 * settings go onto the bike before its run.
 */
#include <cstdio>
#include <cstdlib>
#include "BikeTestSupport.h"
using namespace bike_test;
TEST_F(BikeTest, Scratch) {
    struct C{float m,p,k,lim;}; for (C c : {C{450,200,1.3f,220}, C{450,220,1.3f,220}, C{450,250,1.3f,250}, C{450,280,1.3f,280}, C{450,320,1.3f,280}, C{600,220,1.3f,220}}) { float mass=c.m, power=c.p, stiff=c.k;
    BikeControl* bike = StartRace();
    ASSERT_TRUE(bike);
    auto* rb = bike->rigidBody();
    rb->SetMass(mass); bike->bikeSetting.bikePower = power; bike->bikeSetting.stiffness = stiff; bike->bikeSetting.LimitForwardSpeed = c.lim;
    // The friction is changed in a local value, so it has to be set back on the collider to take
    // effect.
    for (auto& w : bike->wheels()) { auto f = w.collider->sidewaysFriction(); f.stiffness = stiff; w.collider->SetSidewaysFriction(f); auto g = w.collider->forwardFriction(); g.stiffness = stiff; w.collider->SetForwardFriction(g);}
    Drivo_MobileButtons::mobileInputs.throttleInput = 1;
    float t100 = -1, t200 = -1, t220 = -1; float s30=0, s60=0; float maxs = 0;
    for (int i = 0; i < 120*50; ++i) {
        Frames(1);
        float t = (i+1)*0.02f;
        if (t100 < 0 && bike->speed >= 100) t100 = t;
        if (t200 < 0 && bike->speed >= 200) t200 = t;
        // The target follows the set-up's own limit, for example 249 for a limit of 250; -1 in the
        // output means never reached.
        if (t220 < 0 && bike->speed >= c.lim - 1) t220 = t;
        if (i == 30*50) s30 = bike->speed;
        if (i == 60*50) s60 = bike->speed;
        maxs = std::max(maxs, bike->speed);
    }
    printf("M=%4.0f P=%3.0f k=%.1f: t100=%5.1f t200=%5.1f t219=%5.1f s30=%5.1f s60=%5.1f max=%5.1f end=%5.1f\n", mass, power, stiff, t100, t200, t220, s30, s60, maxs, bike->speed);
    }
}
