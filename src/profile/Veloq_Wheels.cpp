#include "profile/Veloq_Wheels.h"

#include "engine/assets/Resources.h"

namespace {

struct Cache {
    bool loaded = false;  // also true after a failed load: the failure is not retried
    std::unique_ptr<Veloq_Wheels> asset;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

const Wheels* Veloq_Wheels::Wheel(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &wheels[static_cast<size_t>(index)];
}

const Veloq_Wheels* Veloq_Wheels::Instance() {
    Cache& c = TheCache();
    if (!c.loaded) {
        c.loaded = true;
        c.asset = eng::Resources::Load<Veloq_Wheels>(ResourceName);
    }
    return c.asset.get();
}

void Veloq_Wheels::ResetForTests() { TheCache() = Cache{}; }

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
