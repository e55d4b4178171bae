// The game's global tuning: score thresholds, the coin rates of the bomb
// results, shared sounds and effects, and the physics layer of traffic cars.
//
// Authored in assets/Veloq_SkorvaneProperties.json and loaded once, on first
// use of Instance(); the game only reads it. Speeds are the bike controller's
// speedometer figure. Audio clips and sprites are clip and sprite names that
// the audio and UI layers resolve; effects are object template names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"
#include "engine/math/Color.h"

namespace eng {
class AssetReader;
}

class Veloq_SkorvaneProperties {
public:
    static constexpr std::string_view ResourceType = "Veloq_SkorvaneProperties";
    static constexpr std::string_view ResourceName = "Veloq_SkorvaneProperties";

    // At and above this speed driving scores; above it a passed car is a near miss.
    int _minimumSpeedForGainScore = 0;
    // At and above this speed high-speed time counts; half of it is the
    // minimum for opposite-direction time.
    int _minimumSpeedForHighSpeed = 0;
    // The first-person camera tilts with the vehicle.
    bool _tiltCamera = false;
    // Coins of the bomb results: per kilometre, per near miss, per second of
    // high speed, per second in the opposite lanes. Each is read within
    // 0..MaxMoneyMultiplier; a value outside is logged and left at 0.
    static constexpr int MaxMoneyMultiplier = 100000;
    int _totalDistanceMoneyMP = 0;
    int _totalNearMissMoneyMP = 0;
    int _totalOverspeedMoneyMP = 0;
    int _totalOppositeDirectionMP = 0;
    // Effect created where the bomb explodes.
    eng::TemplateRef explosionEffect;
    // Music: one clip of the list is picked at random per scene.
    std::vector<std::string> mainMenuClips;
    std::vector<std::string> gameplayClips;
    std::string labelSlideAudioClip;
    std::string countingPointsAudioClip;
    std::string bombTimerAudioClip;
    std::string hornClip;
    std::string sirenAudioClip;
    // Layer MASK of the traffic cars (one bit set: bit i is layer i).
    int trafficCarsLayer = 0;

    // Authored but read by no code today; kept so the asset format keeps them.
    int _minimumCollisionForGameOver = 0;
    eng::Color _defaultBodyColor{0.5f, 0.5f, 0.5f, 1.f};
    bool _1MMoneyForTesting = false;
    std::vector<eng::TemplateRef> selectablePlayerCars;
    std::vector<eng::TemplateRef> upgradableWheels;
    std::string buttonClickAudioClip;
    std::string nearMissAudioClip;

    // The shared instance, loaded on first call and again when the asset root
    // changes; nullptr when the resource is missing or broken (logged once; a
    // configuration fault, not retried).
    static const Veloq_SkorvaneProperties* Instance();
    // Loads the asset again from the resource store (a designer edited the
    // file); Instance() returns the new one from then on.
    static const Veloq_SkorvaneProperties* Reload();

    static std::unique_ptr<Veloq_SkorvaneProperties> FromJson(eng::AssetReader& reader);
};
