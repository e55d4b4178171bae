// A per-stat upgrade button of the modification tab, with a fixed limit of
// five steps and a price set in the scene. Every frame it shows the price,
// or "UPGRADED" (and hides the price background) once the stat is fully
// upgraded: its mirror level above 4, or for NOS while nosState is set (the
// bike has NOS level 0). OnClick buys only with coins enough and the stat
// not full; BuyUpgrade itself says how many coins are missing, and at the
// limit charges nothing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class Veloq_ModApplier;

enum class UpgradeClass { Engine = 0, Handling = 1, Brake = 2, NOS = 3, Speed = 4 };

class Veloq_UIModificationUpgrade : public eng::Behaviour {
public:
    static constexpr int kFullLevel = 4;  // above this the stat is full
    static constexpr const char* kUpgradedText = "UPGRADED";

    UpgradeClass upgradeClass = UpgradeClass::Engine;
    int upgradePrice = 0;
    eng::Ref<eng::Text> priceLabel;

    void OnClick();
    void BuyUpgrade();
    bool fullyUpgraded() const { return fullyUpgraded_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool FullyUpgraded() const;
    eng::Ref<Veloq_ModApplier> applier_;
    bool fullyUpgraded_ = false;
    eng::Ref<eng::Image> priceBackground_;
};
