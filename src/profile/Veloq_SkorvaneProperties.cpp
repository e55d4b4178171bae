/*
 * Loads the game's tuning values from a JSON asset and keeps one shared copy that callers can only
 * read. Instance() and Reload() pass the same loader to a single cache, so both work on the same
 * stored object. FromJson() fills a new object key by key, limits the four coin rates to their
 * range, and checks the traffic layer mask last, once its value has been read. The reset
 * registration empties the cache.
 */
#include "profile/Veloq_SkorvaneProperties.h"

#include "engine/assets/AssetReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"

namespace {

// The cache is a function-local static, built on the first call, so code that runs during static
// initialisation in another source file can use it whatever the initialisation order.
eng::LoadedAsset<Veloq_SkorvaneProperties>& TheCache() {
    static eng::LoadedAsset<Veloq_SkorvaneProperties> cache;
    return cache;
}

const eng::ResetRegistration kReset{"traffic properties", [] { TheCache().Clear(); }};

}  // namespace

const Veloq_SkorvaneProperties* Veloq_SkorvaneProperties::Instance() {
    return TheCache().Get([] { return eng::Resources::Load<Veloq_SkorvaneProperties>(ResourceName); });
}

const Veloq_SkorvaneProperties* Veloq_SkorvaneProperties::Reload() {
    return TheCache().Reload([] { return eng::Resources::Load<Veloq_SkorvaneProperties>(ResourceName); });
}

std::unique_ptr<Veloq_SkorvaneProperties> Veloq_SkorvaneProperties::FromJson(eng::AssetReader& r) {
    auto p = std::make_unique<Veloq_SkorvaneProperties>();
    r.Int("_minimumSpeedForGainScore", p->_minimumSpeedForGainScore);
    r.Int("_minimumSpeedForHighSpeed", p->_minimumSpeedForHighSpeed);
    r.Bool("_tiltCamera", p->_tiltCamera);
    // A coin rate outside its range is an authoring slip: it costs that rate
    // only (0 coins from that source), never the player's balance.
    r.IntInRange("_totalDistanceMoneyMP", p->_totalDistanceMoneyMP, 0, MaxMoneyMultiplier);
    r.IntInRange("_totalNearMissMoneyMP", p->_totalNearMissMoneyMP, 0, MaxMoneyMultiplier);
    r.IntInRange("_totalOverspeedMoneyMP", p->_totalOverspeedMoneyMP, 0, MaxMoneyMultiplier);
    r.IntInRange("_totalOppositeDirectionMP", p->_totalOppositeDirectionMP, 0, MaxMoneyMultiplier);
    r.Template("explosionEffect", p->explosionEffect);
    r.Strings("mainMenuClips", p->mainMenuClips);
    r.Strings("gameplayClips", p->gameplayClips);
    r.String("labelSlideAudioClip", p->labelSlideAudioClip);
    r.String("countingPointsAudioClip", p->countingPointsAudioClip);
    r.String("bombTimerAudioClip", p->bombTimerAudioClip);
    r.String("hornClip", p->hornClip);
    r.String("sirenAudioClip", p->sirenAudioClip);
    r.Int("trafficCarsLayer", p->trafficCarsLayer);
    r.Int("_minimumCollisionForGameOver", p->_minimumCollisionForGameOver);
    r.ColorValue("_defaultBodyColor", p->_defaultBodyColor);
    r.Bool("_1MMoneyForTesting", p->_1MMoneyForTesting);
    r.Templates("selectablePlayerCars", p->selectablePlayerCars);
    r.Templates("upgradableWheels", p->upgradableWheels);
    r.String("buttonClickAudioClip", p->buttonClickAudioClip);
    r.String("nearMissAudioClip", p->nearMissAudioClip);

    // Traffic code takes the layer number as log2 of the mask; anything but a
    // single bit would put traffic on the wrong layer without a word.
    const unsigned mask = static_cast<unsigned>(p->trafficCarsLayer);
    // mask & (mask - 1) clears the lowest set bit, so a remainder means a second bit: 256 & 255 is
    // 0 and passes, 768 & 767 is 512 and fails. Zero needs its own test, since it would pass the
    // bit trick. An asset without the key skips the check and keeps the default of 0.
    if (r.Has("trafficCarsLayer") && (mask == 0 || (mask & (mask - 1)) != 0)) {
        r.Fail("trafficCarsLayer", "must be a layer mask with exactly one layer set (e.g. 256 for layer 8)");
    }
    return p;
}
