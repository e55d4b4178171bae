// The frame clock.
//
// The runtime advances it at the start of every frame from the real frame
// time it is given: unscaled time by the real frame time, game time by the
// frame time clamped to maximumDeltaTime() (1/3 s) and multiplied by the
// time scale. Fixed steps consume game time in steps of fixedDeltaTime();
// with a time scale of 0 there are none. Inside FixedUpdate (and the physics
// step) deltaTime() is the fixed step and time() the fixed-step clock.
// realtimeSinceStartup() is the sum of the real frame times given to the
// runtime, so headless runs are repeatable.
#pragma once

namespace eng {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    // Steps shorter than 0.0001 s are refused (logged).
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Negative scales are logged and clamped to 0.
    static void SetTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceLevelLoad();
    static int frameCount();
    static float realtimeSinceStartup();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // True while the fixed steps run.
    static bool inFixedTimeStep();

    // Full-precision clocks for the scheduler (seconds).
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
};

}  // namespace eng
