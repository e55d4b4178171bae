/*
 * Loads the vehicle catalog and hands out one shared, read-only instance. Instance and Reload use
 * the same cache and the same resource name, while FromJson builds a catalog from an asset reader,
 * one ReadCar call per record.
 */
#include "profile/Veloq_PlayerCars.h"

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"

namespace {

// The local static is built on first call, so the cache is usable even during the static
// initialisation of other files.
eng::LoadedAsset<Veloq_PlayerCars>& TheCache() {
    static eng::LoadedAsset<Veloq_PlayerCars> cache;
    return cache;
}

const eng::ResetRegistration kReset{"bike catalog", [] { TheCache().Clear(); }};

// The quoted names are the asset's field names: a member can be renamed freely, but changing a
// string means changing the asset with it.
Cars ReadCar(eng::AssetReader& r) {
    Cars c;
    r.String("vehicleName", c.vehicleName);
    r.Template("playerCar", c.playerCar);
    r.Bool("unlocked", c.unlocked);
    r.Int("price", c.price);
    r.Int("Lv", c.Lv);
    r.String("CarSprite", c.CarSprite);
    r.Int("MaxUpMaxSpeed", c.MaxUpMaxSpeed);
    r.Int("MaxUpEngine", c.MaxUpEngine);
    r.Int("MaxUpMaxHandling", c.MaxUpMaxHandling);
    r.Int("MaxUpMaxNOS", c.MaxUpMaxNOS);
    r.Int("StarCount", c.StarCount);
    r.Int("UpMaxSpeedPrice", c.UpMaxSpeedPrice);
    r.Int("UpEnginePrice", c.UpEnginePrice);
    r.Int("UpMaxHandlingPrice", c.UpMaxHandlingPrice);
    r.Int("payType", c.payType);
    r.Int("LockLevel", c.LockLevel);
    r.Float("maxSpeed", c.maxSpeed);
    r.Float("maxHandling", c.maxHandling);
    r.Float("maxBraking", c.maxBraking);
    r.Int("UpMaxNOSPrice", c.UpMaxNOSPrice);
    return c;
}

}  // namespace

const Cars* Veloq_PlayerCars::Car(int index) const {
    // With 5 entries, 0 to 4 pass and 5 is refused. The returned pointer leads into the vector, so
    // it must not outlive the catalog.
    if (index < 0 || index >= Count()) return nullptr;
    return &cars[static_cast<size_t>(index)];
}

const Veloq_PlayerCars* Veloq_PlayerCars::Instance() {
    return TheCache().Get([] { return eng::Resources::Load<Veloq_PlayerCars>(ResourceName); });
}

const Veloq_PlayerCars* Veloq_PlayerCars::Reload() {
    return TheCache().Reload([] { return eng::Resources::Load<Veloq_PlayerCars>(ResourceName); });
}

std::unique_ptr<Veloq_PlayerCars> Veloq_PlayerCars::FromJson(eng::AssetReader& r) {
    auto catalog = std::make_unique<Veloq_PlayerCars>();
    // Appended in the order the records arrive; that position is the index the profile stores.
    r.Records("cars", [&](eng::AssetReader& item) { catalog->cars.push_back(ReadCar(item)); });
    r.Template("bombedVehicleForBombMode", catalog->bombedVehicleForBombMode);
    return catalog;
}
