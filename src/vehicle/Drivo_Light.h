// A vehicle light of the package: sits next to an eng::Light on a vehicle
// and follows the car controller's switches. Head lights shine while the low
// or high beams are on, high-beam head lights only with the high beams;
// brake, reverse and indicator lights stay with the driving model (off here),
// external lights are left to whoever placed them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Light;
}

class Drivo_CarControllerV3;

class Drivo_Light : public eng::Behaviour {
public:
    enum class LightType { HeadLight, BrakeLight, ReverseLight, Indicator, ParkLight, HighBeamHeadLight, External };

    LightType lightType = LightType::HeadLight;
    // Intensity while lit.
    float defaultIntensity = 1.0f;

    eng::Light* light() const;
    Drivo_CarControllerV3* carController() const;
    // Whether the switches of the car controller light this light now.
    bool ShouldShine() const;

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Ref<eng::Light> light_;
    eng::Ref<Drivo_CarControllerV3> carController_;
};
