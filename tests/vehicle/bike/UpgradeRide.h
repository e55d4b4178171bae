// The ride figures a garage upgrade is judged by, measured on the flat test
// road with the bike a race spawns: 0-100 (seconds from the start signal at
// full throttle to a speed figure of 100), top speed (the highest figure in
// 40 s of full throttle), the braking distance from 100 (metres from the
// brake press at 100 until the bike stands) and the lane-change time
// (seconds of full steer, from riding straight at 120, until the bike has
// moved 3.5 m sideways: one lane). Levels are stored under the bike's keys
// before the scene loads, as the garage stores them.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "BikeTestSupport.h"
#include "engine/core/Transform.h"
#include "profile/PrefKeys.h"

namespace bike_test {

struct RideFigures {
    float zeroTo100 = -1.f;
    float topSpeed = 0.f;
    float brakeFrom100 = -1.f;
    float laneChange = -1.f;
};

class UpgradeRide : public BikeTest {
protected:
    // The catalog bike `index` with the levels (suffix -> level) stored first.
    BikeControl* Spawn(int index, const std::map<std::string, int>& levels) {
        const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
        if (catalog && catalog->Car(index)) {
            for (const auto& [suffix, level] : levels) {
                eng::Prefs::SetInt(catalog->Car(index)->playerCar.name + suffix, level);
            }
        }
        eng::Prefs::SetInt(PrefKeys::SelectedPlayerCarIndex, index);
        Drivo_MobileButtons::mobileInputs = {};
        BikeControl* bike = StartRace();
        Frames(5);
        return bike;
    }

    void Throttle(float t, float b = 0.f, float s = 0.f) {
        auto& in = Drivo_MobileButtons::mobileInputs;
        in.throttleInput = t;
        in.brakeInput = b;
        in.steerInput = s;
    }

    RideFigures Measure(int index, const std::map<std::string, int>& levels) {
        RideFigures f;
        BikeControl* bike = Spawn(index, levels);
        if (!bike) return f;
        Throttle(1.f);
        const int steps = static_cast<int>(40.f / kStep);
        for (int i = 1; i <= steps; ++i) {
            Frames(1);
            if (f.zeroTo100 < 0.f && bike->speed >= 100.f) f.zeroTo100 = static_cast<float>(i) * kStep;
            f.topSpeed = std::max(f.topSpeed, bike->speed);
        }

        bike = Spawn(index, levels);
        if (!bike) return f;
        if (AccelerateTo(*bike, 100.f, 20.f)) {
            Throttle(0.f, 1.f);
            const float z0 = bike->transform()->position().z;
            for (int i = 0; i < static_cast<int>(20.f / kStep) && bike->speed >= 1.f; ++i) Frames(1);
            f.brakeFrom100 = bike->transform()->position().z - z0;
        }

        bike = Spawn(index, levels);
        if (!bike) return f;
        if (AccelerateTo(*bike, 120.f, 20.f)) {
            Throttle(0.f);
            Frames(10);
            Throttle(0.3f, 0.f, 1.f);
            const float x0 = bike->transform()->position().x;
            for (int i = 1; i <= static_cast<int>(5.f / kStep); ++i) {
                Frames(1);
                if (std::abs(bike->transform()->position().x - x0) >= 3.5f) {
                    f.laneChange = static_cast<float>(i) * kStep;
                    break;
                }
            }
        }
        Throttle(0.f);
        return f;
    }

    static void Print(const std::string& what, const RideFigures& f) {
        std::printf("%-28s 0-100 %5.2f s   top %6.1f   brake 100-0 %6.1f m   lane change %5.2f s\n", what.c_str(),
                    f.zeroTo100, f.topSpeed, f.brakeFrom100, f.laneChange);
    }
};

}  // namespace bike_test
