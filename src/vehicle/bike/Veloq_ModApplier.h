// The per-vehicle access point to its upgrade and cosmetic managers, on the
// root of every player vehicle. Each manager is searched among the
// vehicle's children (inactive ones included) on first access and cached; a
// vehicle without one returns none, and the garage then disables that
// category. carController is the car controller on the same object.
//
// The cosmetic managers are reached through Manager<T>(), which caches the
// same way; a named property per manager is one line over it.
#pragma once

#include <typeindex>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Drivo_CarControllerV3;
class Veloq_VehicleUpgrade_UpgradeManager;

class Veloq_ModApplier : public eng::Behaviour {
public:
    Veloq_VehicleUpgrade_UpgradeManager* upgradeManager();
    Drivo_CarControllerV3* carController();

    template <typename T>
    T* Manager() {
        auto it = managers_.find(std::type_index(typeid(T)));
        if (it != managers_.end()) {
            if (eng::Component* c = it->second.get()) return static_cast<T*>(c);
            // A cached manager that was destroyed is searched again.
        }
        T* found = GetComponentInChildren<T>(true);
        if (found) managers_[std::type_index(typeid(T))] = eng::Ref<eng::Component>(found);
        return found;
    }

private:
    std::unordered_map<std::type_index, eng::Ref<eng::Component>> managers_;
};
