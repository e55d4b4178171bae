// Drives the garage's modification view: its eight category tabs (made
// interactable exactly when the bike on show has the matching manager), the
// upgrade level texts and the four statistic bars of the bike on show, and
// the showroom orbit controls. Each bar is f(x) = 0.1 for x < 0, else
// 0.1 + 0.9 x min(x, 1): engine x = maxEngineTorque / 1000, handling x =
// steerHelperAngularVelStrength, brake x = brakeTorque / 6000, speed x =
// maxspeed / 400 (all of the car controller).
#pragma once

#include <array>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace eng
class Veloq_ModApplier;

class Veloq_ModHandler : public eng::Behaviour {
public:
    static Veloq_ModHandler* Instance();

    eng::Ref<eng::GameObject> colorClass, wheelClass, modificationClass, upgradesClass, decalsClass, neonsClass,
        spoilerClass, sirenClass;
    eng::Ref<eng::Button> bodyPaintButton, rimButton, customizationButton, upgradeButton, decalsButton, neonsButton,
        spoilersButton, sirensButton;
    eng::Ref<eng::Text> engineUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel, nosUpgradeLevel,
        speedUpgradeLevel;
    eng::Ref<eng::Slider> engine, handling, brake, speed;

    // Whether the bike has a cosmetic category's manager, per tab: paint,
    // wheels, decals, spoilers, sirens, neons. The cosmetics fill these in;
    // a tab without a test stays disabled.
    enum Tab { Paint, Rim, Decals, Spoilers, Sirens, Neons, kTabs };
    std::array<std::function<bool(Veloq_ModApplier&)>, kTabs> hasCategory;

    void ChooseClass(eng::GameObject* activeClass);
    void CheckButtonColors(eng::Button* activeButton);
    void SetDecalIndex(int index);
    void SetHorizontal(float hor);
    void SetVertical(float ver);
    void ToggleAutoRotation(bool state);

    static float StatBar(float x) { return x < 0.f ? 0.1f : 0.1f + 0.9f * (x < 1.f ? x : 1.f); }
    // Set by SetDecalIndex for the decal manager of the bike on show.
    std::function<void(Veloq_ModApplier&, int)> decalIndexSetter;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::array<eng::Button*, 8> Tabs() const;
    eng::Ref<Veloq_ModApplier> applier_;
    eng::Color defaultButtonColor_ = eng::Color::white();
    static inline eng::Ref<Veloq_ModHandler> instance_;
};
