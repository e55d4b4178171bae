// The bike's sounds, synthesised at start-up and registered in the sound
// bank (eng::AudioClips) under the names below: three engine loops (idle, low
// and high revs), the nitro hiss, the gear click, the crash, and the tyre
// skid and rolling loops the wheel effects use.
#pragma once

#include <string_view>

namespace BikeClips {

inline constexpr std::string_view EngineIdle = "BikeEngineIdle";
inline constexpr std::string_view EngineLow = "BikeEngineLow";
inline constexpr std::string_view EngineHigh = "BikeEngineHigh";
inline constexpr std::string_view Nitro = "BikeNitro";
inline constexpr std::string_view Shift = "BikeShift";
inline constexpr std::string_view Crash = "BikeCrash";
inline constexpr std::string_view Skid = "BikeSkid";
inline constexpr std::string_view Roll = "BikeRoll";

// Registers every clip that the bank does not hold yet (cheap when all are there).
void Register();

}  // namespace BikeClips
