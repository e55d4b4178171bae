/*
 * Puts cosmetic choices on a vehicle and keeps them in the prefs, under keys built by
 * CosmeticKeys. Most managers gather their parts in Awake, hidden ones included; the spoiler,
 * siren and neon managers then read the stored index in OnEnable and show the part at that list
 * position, so the list must be filled first. Those indices are positions among the children, and
 * reordering the parts changes what a stored choice means. The upgrade calls change the look and
 * the prefs but charge nothing: payment is settled by the caller.
 */
#include "garage/Veloq_VehicleUpgrade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/TypedPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "profile/Veloq_Wheels.h"
#include "vehicle/Drivo_CarControllerV3.h"
#include "vehicle/Drivo_Customization.h"

namespace {

// The spoiler colour when no body colour has been stored for the vehicle.
const eng::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// A negative slot is ignored silently, while a slot beyond the renderer's materials is logged, for
// example slot 3 on a renderer with three.
void SetSlotColor(eng::MeshRenderer* renderer, int slot, const eng::Color& c) {
    if (!renderer || slot < 0) return;
    if (slot >= renderer->materialCount()) {
        eng::Debug::LogWarning(renderer->name() + " has no material slot " + std::to_string(slot) + " to paint");
        return;
    }
    if (auto m = renderer->GetMaterial(slot)) m->color = c;
}

// Paint parts and painted spoilers share this key, so a spoiler comes up in the stored body
// colour.
std::string StoredBodyKey(const eng::Component& part) { return CosmeticKeys::Root(part) + CosmeticKeys::BodyColor; }

template <typename T>
void ShowOnly(std::vector<eng::Ref<T>>& parts, int index) {
    // Compares each position with the index, so -1 or an index past the end hides every part. With
    // three parts and index 1, the second is shown and the others are hidden.
    for (size_t i = 0; i < parts.size(); ++i) {
        if (T* p = parts[i].get()) p->gameObject()->SetActive(static_cast<int>(i) == index);
    }
}

}  // namespace

// --- keys --------------------------------------------------------------------------------

std::string CosmeticKeys::ColorText(const eng::Color& c) {
    using eng::Format;
    // Half-strength green with full red gives "RGBA(1.000, 0.500, 0.000, 1.000)". The text is part
    // of stored keys, so changing its format would lose the paid marks already saved.
    return "RGBA(" + Format::F(c.r, 3) + ", " + Format::F(c.g, 3) + ", " + Format::F(c.b, 3) + ", " +
           Format::F(c.a, 3) + ")";
}

std::string CosmeticKeys::Root(const eng::Component& part) {
    // True includes inactive objects, so a hidden vehicle resolves to the same name. Renaming that
    // object cuts the vehicle off from its stored choices.
    if (const auto* car = part.GetComponentInParent<Drivo_CarControllerV3>(true)) return car->gameObject()->name();
    const eng::Transform* t = part.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject()->name();
}

std::string CosmeticKeys::PaidColorKey(const std::string& root, const eng::Color& c) {
    // For a root called "Bike" and opaque white this gives "BikeBodyColorRGBA(1.000, 1.000, 1.000,
    // 1.000)", which is distinct from the "BikeBodyColor" key that holds the current colour.
    return root + BodyColor + ColorText(c);
}

bool CosmeticKeys::OwnedWheelIndex(int index) {
    // A wheel is owned only when the stored value is 1; a missing key reads as 0.
    return eng::Prefs::GetInt(std::string(OwnedWheel) + std::to_string(index), 0) == 1;
}
void CosmeticKeys::MarkWheelOwned(int index) { eng::Prefs::SetInt(std::string(OwnedWheel) + std::to_string(index), 1); }
// Here the presence of the key decides, and its value is not read.
bool CosmeticKeys::OwnedDecal(int index) { return eng::Prefs::HasKey(std::string(Decal) + std::to_string(index)); }
void CosmeticKeys::MarkDecalOwned(int index) { eng::Prefs::SetInt(std::string(Decal) + std::to_string(index), 1); }

// --- paint --------------------------------------------------------------------------------

void Veloq_VehicleUpgrade_Paint::UpdatePaint(const eng::Color& c, bool IsPay) {
    isPaid = IsPay;
    // Only the material gets the darkened colour, for example red 0.8 becomes 0.6. The keys below
    // use c itself, which is also what the colour button builds its key from, so the two match.
    SetSlotColor(bodyRenderer.get(), index, c * 0.75f);
    const std::string root = CosmeticKeys::Root(*this);
    // A previewed colour is stored as well; OnEnable rejects it later if no paid mark goes with
    // it.
    eng::TypedPrefs::SetColor(root + CosmeticKeys::BodyColor, c);
    if (IsPay) eng::Prefs::SetInt(CosmeticKeys::PaidColorKey(root, c), 1);
}

void Veloq_VehicleUpgrade_Paint::OnEnable() {
    eng::MeshRenderer* renderer = bodyRenderer.get();
    if (!renderer) return;
    const std::string key = StoredBodyKey(*this);
    const std::string root = CosmeticKeys::Root(*this);
    eng::Color fallback = DefaultColor;
    // With no stored colour, the renderer's first material supplies the fallback, or DefaultColor
    // if it has none.
    if (auto first = renderer->sharedMaterial()) fallback = first->color;
    // The stored colour is refused only when it exists, has no paid mark and this part was not
    // last painted as paid. The mark is found by colour text, so the colour has to read back equal
    // to three decimals.
    if (!isPaid && eng::Prefs::HasKey(key) &&
        !eng::Prefs::HasKey(CosmeticKeys::PaidColorKey(root, eng::TypedPrefs::GetColor(key, fallback)))) {
        // A colour that was only looked at, never paid for.
        currentColor = DefaultColor;
    } else {
        currentColor = eng::TypedPrefs::GetColor(key, fallback);
    }
    SetSlotColor(renderer, index, currentColor);
}

void Veloq_VehicleUpgrade_PaintManager::Awake() {
    // Rebuilt from the children, so entries already in the list are replaced.
    paints.clear();
    for (auto* p : GetComponentsInChildren<Veloq_VehicleUpgrade_Paint>(true)) paints.emplace_back(p);
}

void Veloq_VehicleUpgrade_PaintManager::SetUp() {
    // Looks at the children and not at `paints`, so it gives the right answer even before Awake
    // has filled the list.
    if (!GetComponentsInChildren<Veloq_VehicleUpgrade_Paint>(true).empty()) return;
    eng::GameObject* go = eng::GameObject::Create("Paint_1");
    go->transform()->SetParent(transform(), false);
    paints.emplace_back(go->AddComponent<Veloq_VehicleUpgrade_Paint>());
}

void Veloq_VehicleUpgrade_PaintManager::Paint(const eng::Color& newColor, bool IsPay) {
    // The parts write the same per-vehicle keys with the same values. With no paint part in the
    // list, neither the look nor the stored colour changes.
    for (auto& ref : paints) {
        if (auto* p = ref.get()) p->UpdatePaint(newColor, IsPay);
    }
}

// --- wheels --------------------------------------------------------------------------------

Drivo_CarControllerV3* Veloq_VehicleUpgrade_WheelManager::carController() const {
    return GetComponentInParent<Drivo_CarControllerV3>(true);
}

// Changes the vehicle without touching the prefs, so that UpdateWheel can store afterwards and
// CheckWheel can restore without storing.
bool Veloq_VehicleUpgrade_WheelManager::Fit(int wheelIndex) {
    const Veloq_Wheels* catalog = Veloq_Wheels::Instance();
    const Wheels* wheel = catalog ? catalog->UsableWheel(wheelIndex) : nullptr;
    Drivo_CarControllerV3* car = carController();
    if (!wheel || !car) {
        if (!car) eng::Debug::LogWarning("Wheel manager " + name() + " has no car controller above it");
        return false;
    }
    Drivo_Customization::ChangeWheels(car, wheel->wheel, true);
    // Set only after the change went through; a refused index leaves the earlier value.
    fitted_ = wheelIndex;
    return true;
}

void Veloq_VehicleUpgrade_WheelManager::UpdateWheel(int wheelIndex) {
    // Storing comes after a successful fit, so a refused wheel never replaces the stored choice.
    if (!Fit(wheelIndex)) return;
    eng::Prefs::SetInt(CosmeticKeys::Root(*this) + CosmeticKeys::SelectedWheel, wheelIndex);
}

eng::Coroutine Veloq_VehicleUpgrade_WheelManager::CheckWheel() {
    co_await eng::WaitForFixedUpdate{};
    // Read after the wait, so a wheel picked in the meantime is the one found here.
    const int stored = eng::Prefs::GetInt(CosmeticKeys::Root(*this) + CosmeticKeys::SelectedWheel, -1);
    // -1 leaves the template's wheels on, and a wheel that is already fitted is not fitted again
    // when the vehicle is re-enabled.
    if (stored != -1 && stored != fitted_) Fit(stored);
}

void Veloq_VehicleUpgrade_WheelManager::OnEnable() { StartCoroutine(CheckWheel()); }

// --- spoilers -------------------------------------------------------------------------------

void Veloq_VehicleUpgrade_Spoiler::OnEnable() {
    // `index` is a material slot here, not the spoiler's position in the manager's list.
    if (index == -1) return;
    color = eng::TypedPrefs::GetColor(StoredBodyKey(*this), kGrey);
    SetSlotColor(bodyRenderer.get(), index, color);
}

void Veloq_VehicleUpgrade_Spoiler::UpdatePaint(const eng::Color& c) {
    if (index == -1) return;
    color = c;
    SetSlotColor(bodyRenderer.get(), index, c);
    // Writes the vehicle's shared body colour, not one of the spoiler's own, and stores no paid
    // mark.
    eng::TypedPrefs::SetColor(StoredBodyKey(*this), c);
}

void Veloq_VehicleUpgrade_SpoilerManager::Awake() {
    spoilers.clear();
    for (auto* s : GetComponentsInChildren<Veloq_VehicleUpgrade_Spoiler>(true)) spoilers.emplace_back(s);
}

void Veloq_VehicleUpgrade_SpoilerManager::OnEnable() { CheckUpgrades(); }

void Veloq_VehicleUpgrade_SpoilerManager::CheckUpgrades() {
    // Going back to the stored index drops a spoiler that was only previewed.
    selectedSpoiler = eng::Prefs::GetInt(CosmeticKeys::Root(*this) + CosmeticKeys::SelectedSpoiler, -1);
    ShowOnly(spoilers, selectedSpoiler);
}

void Veloq_VehicleUpgrade_SpoilerManager::Upgrade(int index, bool IsPay) {
    selectedSpoiler = index;
    ShowOnly(spoilers, index);
    // A preview ends here with the prefs untouched, so the next CheckUpgrades brings the stored
    // spoiler back.
    if (!IsPay) return;
    const std::string root = CosmeticKeys::Root(*this);
    eng::Prefs::SetInt(root + CosmeticKeys::SelectedSpoiler, index);
    // The choice -1 is stored above but needs no bought mark, since Owned accepts it anyway.
    if (index >= 0) eng::Prefs::SetInt(root + CosmeticKeys::OwnedSpoiler + std::to_string(index), 1);
}

bool Veloq_VehicleUpgrade_SpoilerManager::Owned(int index) const {
    if (index == -1) return true;
    const std::string root = CosmeticKeys::Root(*this);
    // The stored choice counts as owned even without its mark, because Upgrade stores a choice
    // only when it is paid. The mark keeps the other bought spoilers owned after the choice moves
    // on.
    return eng::Prefs::GetInt(root + CosmeticKeys::SelectedSpoiler, -1) == index ||
           eng::Prefs::GetInt(root + CosmeticKeys::OwnedSpoiler + std::to_string(index), 0) == 1;
}

void Veloq_VehicleUpgrade_SpoilerManager::Paint(const eng::Color& newColor) {
    for (auto& ref : spoilers) {
        if (auto* s = ref.get()) s->UpdatePaint(newColor);
    }
}

// --- sirens -----------------------------------------------------------------------------------

void Veloq_VehicleUpgrade_Siren::Awake() { gameObject()->SetTag(CosmeticKeys::SirenTag); }

void Veloq_VehicleUpgrade_SirenManager::Awake() {
    sirens.clear();
    for (auto* s : GetComponentsInChildren<Veloq_VehicleUpgrade_Siren>(true)) sirens.emplace_back(s);
}

void Veloq_VehicleUpgrade_SirenManager::OnEnable() { CheckUpgrades(); }

void Veloq_VehicleUpgrade_SirenManager::CheckUpgrades() {
    // No stored choice reads as -1, which hides all sirens.
    selectedSiren = eng::Prefs::GetInt(CosmeticKeys::Root(*this) + CosmeticKeys::SelectedSiren, -1);
    ShowOnly(sirens, selectedSiren);
}

// There is no preview here: each call stores the choice and marks the siren as bought, so
// ownership or payment has to be settled before the call.
void Veloq_VehicleUpgrade_SirenManager::Upgrade(int index) {
    selectedSiren = index;
    ShowOnly(sirens, index);
    const std::string root = CosmeticKeys::Root(*this);
    eng::Prefs::SetInt(root + CosmeticKeys::SelectedSiren, index);
    if (index >= 0) eng::Prefs::SetInt(root + CosmeticKeys::OwnedSiren + std::to_string(index), 1);
}

bool Veloq_VehicleUpgrade_SirenManager::Owned(int index) const {
    if (index == -1) return true;
    const std::string root = CosmeticKeys::Root(*this);
    // Either the current choice or the bought mark is enough. After a change from siren 0 to siren
    // 1, siren 0 stays owned through its mark.
    return eng::Prefs::GetInt(root + CosmeticKeys::SelectedSiren, -1) == index ||
           eng::Prefs::GetInt(root + CosmeticKeys::OwnedSiren + std::to_string(index), 0) == 1;
}

// --- neons --------------------------------------------------------------------------------------

std::string Veloq_VehicleUpgrade_NeonManager::KeyOf(int index) const {
    // This order fixes the meaning of stored neon indices, so a new colour belongs after 5, and
    // the range test in Upgrade must grow with it.
    switch (index) {
        case 0: return red;
        case 1: return green;
        case 2: return blue;
        case 3: return yellow;
        case 4: return orange;
        case 5: return white;
        default: return {};
    }
}

void Veloq_VehicleUpgrade_NeonManager::Awake() {
    neons.clear();
    for (auto* n : GetComponentsInChildren<Veloq_VehicleUpgrade_Neon>(true)) neons.emplace_back(n);
}

void Veloq_VehicleUpgrade_NeonManager::OnEnable() { CheckUpgrades(); }

void Veloq_VehicleUpgrade_NeonManager::CheckUpgrades() {
    selectedNeon = eng::Prefs::GetInt(CosmeticKeys::Root(*this) + CosmeticKeys::SelectedNeon, -1);
    ShowOnly(neons, selectedNeon);
}

void Veloq_VehicleUpgrade_NeonManager::Upgrade(int index) {
    selectedNeon = index;
    ShowOnly(neons, index);
    const std::string root = CosmeticKeys::Root(*this);
    // The range matches the cases of KeyOf; without it an index such as -1 would write to the bare
    // root name. With root "Bike" and the default names, index 2 sets "BikeNeon_Blue" to 1 and
    // "BikeSelectedNeon" to 2.
    if (index >= 0 && index <= 5) eng::Prefs::SetInt(root + KeyOf(index), 1);
    eng::Prefs::SetInt(root + CosmeticKeys::SelectedNeon, index);
}

// --- decals ---------------------------------------------------------------------------------------

Veloq_VehicleUpgrade_DecalManager* Veloq_VehicleUpgrade_Decal::manager() const {
    return GetComponentInParent<Veloq_VehicleUpgrade_DecalManager>(true);
}

eng::MeshRenderer* Veloq_VehicleUpgrade_Decal::decalRenderer() const {
    return GetComponentInChildren<eng::MeshRenderer>(true);
}

void Veloq_VehicleUpgrade_Decal::Awake() {
    // The key ends in this object's name, so the decal slots of one vehicle need distinct names to
    // keep separate choices.
    decalIndex = eng::Prefs::GetInt(CosmeticKeys::Root(*this) + name(), -1);
    Veloq_VehicleUpgrade_DecalManager* m = manager();
    // A stored index beyond the manager's materials falls through to the empty material instead of
    // reading outside the list.
    if (decalIndex >= 0 && m && decalIndex < static_cast<int>(m->materials.size())) {
        UpdateDecal(m->materials[static_cast<size_t>(decalIndex)]);
    } else if (eng::MeshRenderer* r = decalRenderer()) {
        if (m) r->SetSharedMaterial(m->nullMaterial);
    }
}

// Stores decalIndex as it stands, so the caller has to set it before the call.
void Veloq_VehicleUpgrade_Decal::UpdateDecal(const std::shared_ptr<eng::Material>& m) {
    if (eng::MeshRenderer* r = decalRenderer()) r->SetSharedMaterial(m);
    eng::Prefs::SetInt(CosmeticKeys::Root(*this) + name(), decalIndex);
}

void Veloq_VehicleUpgrade_Decal::ClearDecal() {
    decalIndex = -1;
    // Storing -1 makes the next Awake take the empty-material branch. The choice is cleared even
    // when no renderer or manager is found.
    eng::Prefs::SetInt(CosmeticKeys::Root(*this) + name(), -1);
    Veloq_VehicleUpgrade_DecalManager* m = manager();
    if (eng::MeshRenderer* r = decalRenderer(); r && m) r->SetSharedMaterial(m->nullMaterial);
}

void Veloq_VehicleUpgrade_DecalManager::Awake() {
    decals.clear();
    for (auto* d : GetComponentsInChildren<Veloq_VehicleUpgrade_Decal>(true)) decals.emplace_back(d);
}

void Veloq_VehicleUpgrade_DecalManager::SetDecalMaterial(int index) {
    // selectedIndex is a position in `decals`; outside the list there is no slot to edit and
    // nothing changes.
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(decals.size())) return;
    Veloq_VehicleUpgrade_Decal* slot = decals[static_cast<size_t>(selectedIndex)].get();
    if (!slot) return;
    // Handled before the range test, which would otherwise log -1 as an unknown decal.
    if (index == -1) {
        slot->ClearDecal();
        return;
    }
    if (index < 0 || index >= static_cast<int>(materials.size())) {
        eng::Debug::LogWarning("Decal manager " + name() + " has no decal " + std::to_string(index));
        return;
    }
    // Must precede UpdateDecal, which writes this field to the prefs; the other way round the
    // previous index would be stored.
    slot->decalIndex = index;
    slot->UpdateDecal(materials[static_cast<size_t>(index)]);
}
