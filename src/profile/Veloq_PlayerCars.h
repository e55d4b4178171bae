// The player vehicle catalog: what the shop sells, at what price and under
// which unlock rule, and how far each vehicle can be upgraded.
//
// Authored in assets/Veloq_PlayerCars.json, loaded once on first use of
// Instance() and only read. The index into `cars` is a vehicle's identity in
// the profile ("SelectedPlayerCarIndex", the "Owned" keys): append new
// vehicles at the end, never reorder.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TemplateRef.h"

namespace eng {
class AssetReader;
}

// One catalog entry.
struct Cars {
    // Display name; also the key of the rewarded-ad counter of ad-priced vehicles.
    std::string vehicleName;
    // The player vehicle template; its name + "Owned" marks ownership.
    eng::TemplateRef playerCar;
    // Owned from the start (marked owned when the shop first shows it).
    bool unlocked = false;
    // In the currency of payType; 0 or less makes the vehicle free.
    int price = 0;
    // Index of the level badge picture on the list item.
    int Lv = 0;
    // Sprite name of the vehicle's picture in lists and on the level screen.
    std::string CarSprite;
    // Highest upgrade level of speed, engine, handling and NOS.
    int MaxUpMaxSpeed = 0;
    int MaxUpEngine = 0;
    int MaxUpMaxHandling = 0;
    int MaxUpMaxNOS = 0;
    // Stars lit on the info panel.
    int StarCount = 0;
    // Coin price of one upgrade step.
    int UpMaxSpeedPrice = 0;
    int UpEnginePrice = 0;
    int UpMaxHandlingPrice = 0;
    // 0 coins, 1 diamonds, 2 rewarded ads (price = number of ads), 3 unlocked by play.
    int payType = 0;
    // Buyable only when the player's "Level" is at least this.
    int LockLevel = 0;

    // Authored but read by no code today; kept so the asset format keeps them.
    float maxSpeed = 0.f;
    float maxHandling = 0.f;
    float maxBraking = 0.f;
    int UpMaxNOSPrice = 0;
};

class Veloq_PlayerCars {
public:
    static constexpr std::string_view ResourceType = "Veloq_PlayerCars";
    static constexpr std::string_view ResourceName = "Veloq_PlayerCars";

    // payType values.
    static constexpr int PayCoins = 0;
    static constexpr int PayDiamonds = 1;
    static constexpr int PayRewardedAds = 2;
    static constexpr int PayByPlaying = 3;

    std::vector<Cars> cars;
    // Authored but read by no code today.
    eng::TemplateRef bombedVehicleForBombMode;

    // The entry at index, or nullptr outside the catalog.
    const Cars* Car(int index) const;
    int Count() const { return static_cast<int>(cars.size()); }

    // The shared catalog, loaded on first call and again when the asset root
    // changes; nullptr when the resource is missing or broken (logged once; a
    // configuration fault, not retried).
    static const Veloq_PlayerCars* Instance();
    // Loads the asset again from the resource store (a designer edited the
    // file); Instance() returns the new one from then on.
    static const Veloq_PlayerCars* Reload();

    static std::unique_ptr<Veloq_PlayerCars> FromJson(eng::AssetReader& reader);
};
