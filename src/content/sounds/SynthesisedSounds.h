// The game's sound bank. Every sound is synthesised at start-up (there are no
// sound files) and registered in eng::AudioClips under the name the data
// assets and the game code look it up by:
//  - the bike: three engine loops (idle, low and high revs) whose pitch the
//    bike raises with engine speed, the nitro whoosh, the gear click, the
//    crash, and the tyre skid and rolling loops of the wheel effects;
//  - the traffic cars' engine hum; the vehicle package's three crash sounds;
//  - the horn and the siren that replaces it (both loops: they sound while
//    the button is held), the bomb's beep, the near-miss whoosh;
//  - the interface: button click, the sliding labels' whoosh and the tick
//    loop of the counting numbers;
//  - music: two menu loops and three race loops, a few bars each of bass,
//    lead and (in the races) drums, composed from fixed seeds.
//
// Building is deterministic: the same samples on every run. Loops hold whole
// periods of their tones and run their filters round the loop, so they
// repeat without a click at the seam.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
}

namespace content {

namespace SoundNames {
// The bike (the names its template looks up).
inline constexpr std::string_view BikeEngineIdle = "BikeEngineIdle";
inline constexpr std::string_view BikeEngineLow = "BikeEngineLow";
inline constexpr std::string_view BikeEngineHigh = "BikeEngineHigh";
inline constexpr std::string_view BikeNitro = "BikeNitro";
inline constexpr std::string_view BikeShift = "BikeShift";
inline constexpr std::string_view BikeCrash = "BikeCrash";
inline constexpr std::string_view BikeSkid = "BikeSkid";
inline constexpr std::string_view BikeRoll = "BikeRoll";
// Traffic and the vehicle package.
inline constexpr std::string_view TrafficEngine = "Veloq_TrafficEngine";
inline constexpr std::string_view Crash1 = "Drivo_Crash_1";
inline constexpr std::string_view Crash2 = "Drivo_Crash_2";
inline constexpr std::string_view Crash3 = "Drivo_Crash_3";
// The game properties' clips.
inline constexpr std::string_view Horn = "horn";
inline constexpr std::string_view Siren = "siren";
inline constexpr std::string_view BombTimer = "bomb_timer";
inline constexpr std::string_view NearMiss = "near_miss";
inline constexpr std::string_view ButtonClick = "button_click";
inline constexpr std::string_view LabelSlide = "label_slide";
inline constexpr std::string_view CountingPoints = "counting_points";
inline constexpr std::string_view MenuMusic1 = "menu_music_1";
inline constexpr std::string_view MenuMusic2 = "menu_music_2";
inline constexpr std::string_view GameplayMusic1 = "gameplay_music_1";
inline constexpr std::string_view GameplayMusic2 = "gameplay_music_2";
inline constexpr std::string_view GameplayMusic3 = "gameplay_music_3";
}  // namespace SoundNames

// Fundamentals of the engine loops at pitch 1, in Hz. The bike plays them at
// pitches of 1 (idle) to about 2.6 (the rev limiter), the traffic at 1.5.
inline constexpr float kEngineIdleHz = 35.0f;
inline constexpr float kEngineLowHz = 45.0f;
inline constexpr float kEngineHighHz = 63.0f;
inline constexpr float kTrafficEngineHz = 42.0f;

struct SoundInfo {
    std::string_view name;
    bool loop;  // meant to be played looping (and so built to loop seamlessly)
};

// Every sound of the bank, in a fixed order.
const std::vector<SoundInfo>& SynthesisedSoundList();

// Builds every clip afresh, in the order of SynthesisedSoundList().
std::vector<std::shared_ptr<eng::AudioClip>> SynthesiseSounds();

// Registers the bank in eng::AudioClips, replacing clips of the same names.
// Run it at start-up before content that looks clips up (vehicle templates,
// traffic). The clips are built on the first call and shared afterwards, so
// calling it again (after AudioClips::Clear, say) costs nothing.
void RegisterSynthesisedSounds();

}  // namespace content
