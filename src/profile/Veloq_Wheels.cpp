#include "profile/Veloq_Wheels.h"

#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"

namespace {

eng::LoadedAsset<Veloq_Wheels>& TheCache() {
    static eng::LoadedAsset<Veloq_Wheels> cache;
    return cache;
}

const eng::ResetRegistration kReset{"wheel catalog", [] { TheCache().Clear(); }};

}  // namespace

const Wheels* Veloq_Wheels::Wheel(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}

const Veloq_Wheels* Veloq_Wheels::Instance() {
    return TheCache().Get([] { return eng::Resources::Load<Veloq_Wheels>(ResourceName); });
}

const Veloq_Wheels* Veloq_Wheels::Reload() {
    return TheCache().Reload([] { return eng::Resources::Load<Veloq_Wheels>(ResourceName); });
}

std::unique_ptr<Veloq_Wheels> Veloq_Wheels::FromJson(eng::AssetReader& r) {
    auto catalog = std::make_unique<Veloq_Wheels>();
    r.Records("wheels", [&](eng::AssetReader& item) {
        Wheels w;
        item.Template("wheel", w.wheel);
        item.Bool("unlocked", w.unlocked);
        item.Int("price", w.price);
        catalog->wheels.push_back(std::move(w));
    });
    return catalog;
}
