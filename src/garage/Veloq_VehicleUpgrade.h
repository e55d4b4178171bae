// The cosmetic parts a player vehicle carries, and their managers: body
// paint, wheels, spoilers, sirens, neons and decals. A manager sits below the
// vehicle's root with its parts below it; each restores the stored choice
// when it is enabled (in the showroom and in the race), so a bike spawned for
// a race wears what the garage last stored for it.
//
// Every per-vehicle key starts with the vehicle's root name (the object that
// carries the car controller; the same template name in the showroom and in
// a race). Wheel and decal ownership is shared by all vehicles ("OwnedWheel"
// + index, "Decal_" + index). Spoilers and sirens keep their stored choice
// under root + "SelectedSpoiler" / "SelectedSiren" and, beside it, a mark per
// bought part (root + "OwnedSpoiler" / "OwnedSiren" + index) so that looking
// at another one and coming back never charges for the same part twice.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Material;
class MeshRenderer;
}  // namespace eng

class Drivo_CarControllerV3;

namespace CosmeticKeys {
inline constexpr const char* BodyColor = "BodyColor";
inline constexpr const char* SelectedWheel = "SelectedWheel";
inline constexpr const char* OwnedWheel = "OwnedWheel";
inline constexpr const char* SelectedSpoiler = "SelectedSpoiler";
inline constexpr const char* SelectedSiren = "SelectedSiren";
inline constexpr const char* SelectedNeon = "SelectedNeon";
inline constexpr const char* OwnedSpoiler = "OwnedSpoiler";
inline constexpr const char* OwnedSiren = "OwnedSiren";
inline constexpr const char* Decal = "Decal_";
// Tag of a siren part's object; the race's horn looks for it by tag.
inline constexpr const char* SirenTag = "Siren";

// "RGBA(r, g, b, a)", each component with three decimals and a point.
std::string ColorText(const eng::Color& c);
// The name of the vehicle root above `part` (the object with the car
// controller; the topmost object without one).
std::string Root(const eng::Component& part);
// root + "BodyColor" + the colour text: the mark of a paid colour.
std::string PaidColorKey(const std::string& root, const eng::Color& c);
bool OwnedWheelIndex(int index);
void MarkWheelOwned(int index);
bool OwnedDecal(int index);
void MarkDecalOwned(int index);
}  // namespace CosmeticKeys

// --- paint -------------------------------------------------------------------------------

class Veloq_VehicleUpgrade_Paint : public eng::Behaviour {
public:
    eng::Ref<eng::MeshRenderer> bodyRenderer;
    int index = 0;  // material slot
    eng::Color DefaultColor = eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color currentColor = eng::Color{0.5f, 0.5f, 0.5f, 1.0f};
    bool isPaid = false;

    // Slot `index` takes c x 0.75; c becomes the stored body colour, and
    // with IsPay its paid mark is stored too.
    void UpdatePaint(const eng::Color& c, bool IsPay);

protected:
    void OnEnable() override;
};

class Veloq_VehicleUpgrade_PaintManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_VehicleUpgrade_Paint>> paints;
    void Paint(const eng::Color& newColor, bool IsPay);
    // Makes a child "Paint_1" with a paint part when none is below.
    void SetUp();

protected:
    void Awake() override;
};

// --- wheels --------------------------------------------------------------------------------

class Veloq_VehicleUpgrade_WheelManager : public eng::Behaviour {
public:
    Drivo_CarControllerV3* carController() const;
    // Stores i as this vehicle's wheel and fits catalog wheel i. A wheel the
    // catalog cannot offer (see Veloq_Wheels::UsableWheel) changes nothing.
    void UpdateWheel(int wheelIndex);
    // The stored wheel (none: -1), fitted one physics step after enabling.
    eng::Coroutine CheckWheel();
    // The catalog index fitted last, -1 for the template's own wheels.
    int fittedWheel() const { return fitted_; }

protected:
    void OnEnable() override;

private:
    bool Fit(int wheelIndex);
    int fitted_ = -1;
};

// --- spoilers -------------------------------------------------------------------------------

class Veloq_VehicleUpgrade_Spoiler : public eng::Behaviour {
public:
    eng::Ref<eng::MeshRenderer> bodyRenderer;
    int index = -1;  // material slot painted in the body colour; -1: not painted
    eng::Color color = eng::Color{0.5f, 0.5f, 0.5f, 1.0f};
    void UpdatePaint(const eng::Color& c);

protected:
    void OnEnable() override;
};

class Veloq_VehicleUpgrade_SpoilerManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_VehicleUpgrade_Spoiler>> spoilers;
    int selectedSpoiler = -1;
    bool paintSpoilers = true;
    // Shows spoiler i (-1: none); with IsPay stores it as the choice and
    // marks it bought.
    void Upgrade(int index, bool IsPay);
    void CheckUpgrades();
    void Paint(const eng::Color& newColor);
    // Spoiler i was bought for this vehicle (-1 always counts).
    bool Owned(int index) const;

protected:
    void Awake() override;
    void OnEnable() override;
};

// --- sirens and neons --------------------------------------------------------------------------

// A siren part: its object is shown or hidden (and tagged for the horn).
class Veloq_VehicleUpgrade_Siren : public eng::Behaviour {
protected:
    void Awake() override;
};

class Veloq_VehicleUpgrade_SirenManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_VehicleUpgrade_Siren>> sirens;
    int selectedSiren = -1;
    // Selects, shows and stores siren i (-1: none) and marks it bought.
    void Upgrade(int index);
    void CheckUpgrades();
    bool Owned(int index) const;

protected:
    void Awake() override;
    void OnEnable() override;
};

class Veloq_VehicleUpgrade_Neon : public eng::Behaviour {};

class Veloq_VehicleUpgrade_NeonManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_VehicleUpgrade_Neon>> neons;
    int selectedNeon = -1;
    std::string red = "Neon_Red";
    std::string green = "Neon_Green";
    std::string blue = "Neon_Blue";
    std::string white = "Neon_White";
    std::string orange = "Neon_Orange";
    std::string yellow = "Neon_Yellow";
    // The key of neon index i (0 red, 1 green, 2 blue, 3 yellow, 4 orange,
    // 5 white); empty for any other index.
    std::string KeyOf(int index) const;
    void Upgrade(int index);
    void CheckUpgrades();

protected:
    void Awake() override;
    void OnEnable() override;
};

// --- decals ----------------------------------------------------------------------------------

class Veloq_VehicleUpgrade_DecalManager;

class Veloq_VehicleUpgrade_Decal : public eng::Behaviour {
public:
    int decalIndex = -1;
    Veloq_VehicleUpgrade_DecalManager* manager() const;
    eng::MeshRenderer* decalRenderer() const;
    // Shows m and stores decalIndex under root + this slot's name.
    void UpdateDecal(const std::shared_ptr<eng::Material>& m);
    void ClearDecal();

protected:
    void Awake() override;
};

class Veloq_VehicleUpgrade_DecalManager : public eng::Behaviour {
public:
    std::vector<eng::Ref<Veloq_VehicleUpgrade_Decal>> decals;
    std::vector<std::shared_ptr<eng::Material>> materials;
    std::shared_ptr<eng::Material> nullMaterial;
    int selectedIndex = 0;  // the slot being edited
    // The edited slot shows decal i (-1 clears it); an index without a
    // material is logged and changes nothing.
    void SetDecalMaterial(int index);

protected:
    void Awake() override;
};
