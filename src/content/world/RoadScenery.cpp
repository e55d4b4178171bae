#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "content/world/RoadScenery.h"

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "race/Veloq_GamePlayHandler.h"
#include "content/world/RoadMeshKit.h"
#include "world/Veloq_LightBox.h"
#include "content/world/RoadContent.h"

namespace world_content {

namespace {

constexpr float kVergeInnerX = kBarrierInnerX + kBarrierWidth;  // outer face of the barriers
constexpr float kLampSpacing = 30.f;
// Bright enough for a clear pool on the asphalt under the lamp head, wide
// enough to reach across all four lanes. These are a night race's only
// street lamps: the renderer lights the few nearest the view per pixel.
constexpr float kLampIntensity = 12.f;
constexpr float kLampRange = 22.f;

class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine_); }
    bool Chance(float p) { return Range(0.f, 1.f) < p; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) {
        return items[std::uniform_int_distribution<size_t>(0, N - 1)(engine_)];
    }

private:
    std::mt19937 engine_;
};

// A flat slab beside the road with a static collider, its top at topY,
// spanning x from innerX to outerX (either side) over the whole piece, its
// faces split into cells of cellSize (none: whole faces).
// `ground` names the ground material a wheel finds on the verge ("" for
// none: the wheels treat it as road).
void AddVerge(eng::Transform* piece, const std::string& name, float innerX, float outerX, float topY,
              float thickness, const eng::Color& color, float length, const std::shared_ptr<eng::Material>& look,
              float cellSize, const char* ground = "") {
    const float width = std::abs(outerX - innerX);
    const float centreX = (innerX + outerX) * 0.5f;
    eng::GameObject* slab = AddDrawnPart(piece, name, TintedBox({width, thickness, length}, color, cellSize), look,
                                         GameLayers::kScenery, {centreX, topY - thickness * 0.5f, length * 0.5f});
    eng::BoxCollider* box = AddBox(slab, {width, thickness, length});
    if (box && *ground) box->SetSharedMaterial(std::make_shared<eng::PhysicMaterial>(ground));
}

// Puts a piece's street lamps out in a day race: by daylight they light
// nothing anyone would see, yet every lit lamp costs each pixel near it.
// Without a race session (a bare road) they stay on.
class LampsOutByDay final : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::Light>> lamps;

protected:
    void Start() override {
        const Veloq_GamePlayHandler* race = Veloq_GamePlayHandler::Instance();
        if (!race || race->dayOrNight != DayOrNight::Day) return;
        for (const eng::Ref<eng::Light>& lamp : lamps) {
            if (eng::Light* light = lamp.get()) light->intensity = 0.f;
        }
    }
};

// Street lamps every kLampSpacing metres on the chosen sides: a pole on the
// verge and an arm reaching over the outer lane, with a lamp head that
// carries a light and glows in its colour. The heads of a piece are one
// glow mesh: their lights are alike, so the first lamp's light box tints
// them all (dark by day, when the lamps are out). Returns the glow's object
// (nullptr without lamps).
const eng::GameObject* AddLamps(eng::Transform* piece, float length, bool left, bool right,
                                const eng::Color& lightColor, const std::shared_ptr<eng::Material>& look) {
    static const eng::Color kMetal{0.35f, 0.36f, 0.38f};
    MeshBatch metal("Lamp Posts");
    const auto pole = eng::MeshBuilder::Cylinder(0.12f, 8.f, 10);
    std::vector<eng::Vector3> heads;
    for (float z = kLampSpacing * 0.5f; z < length; z += kLampSpacing) {
        for (float sign : {-1.f, 1.f}) {
            if ((sign < 0.f && !left) || (sign > 0.f && !right)) continue;
            const float poleX = sign * (kVergeInnerX + 0.5f);
            metal.Add(*pole, {poleX, 4.f, z}, eng::Quaternion::identity(), eng::Vector3::one(), kMetal);
            const float armInner = sign * (kAsphaltHalfWidth - 0.4f);
            metal.AddBox({(poleX + armInner) * 0.5f, 8.f, z}, {std::abs(poleX - armInner) + 0.15f, 0.15f, 0.15f},
                         kMetal);
            heads.push_back({armInner, 7.85f, z});
        }
    }
    if (metal.empty()) return nullptr;
    AddDrawnPart(piece, "Lamp Posts", metal.Finish(), look, GameLayers::kScenery);

    MeshBatch glow("Lamp Heads");
    for (const eng::Vector3& at : heads) glow.AddBox(at, {0.6f, 0.2f, 0.35f});
    eng::GameObject* glowPart = AddDrawnPart(piece, "Lamp Heads", glow.Finish(),
                                             MakeMaterial("Lamp Glow", lightColor, lightColor), GameLayers::kScenery);
    auto* glowRenderer = glowPart->GetComponent<eng::MeshRenderer>();
    LampsOutByDay* daylight = nullptr;
    for (size_t i = 0; i < heads.size(); ++i) {
        eng::GameObject* head = eng::GameObject::Create("Lamp Head " + std::to_string(i));
        head->SetLayer(GameLayers::kScenery);
        head->transform()->SetParent(piece, false);
        head->transform()->SetLocalPosition(heads[i]);
        auto* light = head->AddComponent<eng::Light>(eng::LightType::Point);
        light->color = lightColor;
        light->intensity = kLampIntensity;
        light->range = kLampRange;
        if (i == 0) {
            head->AddComponent<Veloq_LightBox>()->glowRenderer = glowRenderer;
            daylight = head->AddComponent<LampsOutByDay>();
        }
        if (daylight) daylight->lamps.emplace_back(light);
    }
    return glowPart;
}

// Blocks of buildings along one side, their road-facing windows lit.
void AddBuildings(MeshBatch& blocks, MeshBatch& windows, Dice& dice, float sign, float length) {
    static const eng::Color palette[] = {{0.62f, 0.58f, 0.52f}, {0.45f, 0.47f, 0.52f}, {0.7f, 0.66f, 0.6f},
                                         {0.35f, 0.37f, 0.42f}, {0.55f, 0.42f, 0.36f}, {0.78f, 0.78f, 0.76f}};
    const float frontX = 14.f;
    float z = dice.Range(0.5f, 3.f);
    while (z < length - 5.f) {
        const float width = std::min(dice.Range(8.f, 16.f), length - 0.5f - z);
        if (width < 5.f) break;
        const float depth = dice.Range(10.f, 22.f);
        const float height = dice.Range(12.f, 45.f);
        const float centreZ = z + width * 0.5f;
        blocks.AddBox({sign * (frontX + depth * 0.5f), height * 0.5f, centreZ}, {depth, height, width},
                      dice.Pick(palette));
        for (float y = 3.f; y < height - 2.f; y += 3.5f) {
            if (dice.Chance(0.3f)) continue;  // some floors are dark
            windows.AddBox({sign * (frontX - 0.05f), y, centreZ}, {0.12f, 1.2f, width - 1.5f});
        }
        z += width + dice.Range(2.f, 5.f);
    }
}

void AddPalm(MeshBatch& trunks, MeshBatch& leaves, Dice& dice, const eng::Vector3& base) {
    const auto segment = eng::MeshBuilder::Cylinder(0.22f, 1.6f, 8);
    const float leanX = dice.Range(-0.25f, 0.25f);
    const float leanZ = dice.Range(-0.15f, 0.15f);
    const int segments = static_cast<int>(dice.Range(4.f, 6.99f));
    eng::Vector3 p = base;
    for (int i = 0; i < segments; ++i) {
        p = p + eng::Vector3{leanX * static_cast<float>(i) * 0.3f, 1.5f, leanZ * static_cast<float>(i) * 0.3f};
        trunks.Add(*segment, p - eng::Vector3{0.f, 0.75f, 0.f}, eng::Quaternion::identity(),
                   {1.f - 0.06f * static_cast<float>(i), 1.f, 1.f - 0.06f * static_cast<float>(i)},
                   {0.45f, 0.33f, 0.22f});
    }
    const auto frond = eng::MeshBuilder::Box({0.5f, 0.06f, 2.6f});
    const float turn = dice.Range(0.f, 60.f);
    for (int i = 0; i < 7; ++i) {
        const eng::Quaternion rot =
            eng::Quaternion::Euler(0.f, turn + static_cast<float>(i) * (360.f / 7.f), 0.f) *
            eng::Quaternion::Euler(25.f, 0.f, 0.f);
        const eng::Vector3 out = rot * eng::Vector3{0.f, 0.f, 1.2f};
        leaves.Add(*frond, p + out, rot, eng::Vector3::one(), {0.2f, 0.5f + 0.05f * static_cast<float>(i % 3), 0.18f});
    }
}

void AddRock(MeshBatch& rocks, Dice& dice, const eng::Vector3& at, float sizeScale) {
    static const auto sphere = eng::MeshBuilder::Sphere(0.5f, 8, 6);
    const eng::Vector3 size{dice.Range(0.8f, 2.4f) * sizeScale, dice.Range(0.5f, 1.4f) * sizeScale,
                            dice.Range(0.8f, 2.2f) * sizeScale};
    const float grey = dice.Range(0.4f, 0.6f);
    rocks.Add(*sphere, at + eng::Vector3{0.f, size.y * 0.3f, 0.f}, eng::Quaternion::Euler(0.f, dice.Range(0.f, 180.f), 0.f),
              size, {grey, grey * 0.97f, grey * 0.92f});
}

}  // namespace

SceneryStyle CityStyle() { return {{0.66f, 0.66f, 0.64f}}; }
SceneryStyle CoastStyle() { return {{0.78f, 0.8f, 0.82f}}; }

std::vector<const eng::GameObject*> BuildCityScenery(eng::Transform* piece, float length, uint32_t seed) {
    Dice dice(seed);
    const auto look = MakeMaterial("City Scenery", eng::Color::white());
    for (float sign : {-1.f, 1.f}) {
        const char* side = sign < 0.f ? " Left" : " Right";
        AddVerge(piece, std::string("Sidewalk") + side, sign * kVergeInnerX, sign * 14.f, 0.15f, 0.35f,
                 {0.58f, 0.58f, 0.56f}, length, look, kRoadCell, "Kerb");
        AddVerge(piece, std::string("Ground") + side, sign * 14.f, sign * 70.f, 0.f, 0.3f, {0.3f, 0.3f, 0.3f},
                 length, look, kGroundCell, "Kerb");
    }

    MeshBatch blocks("Buildings");
    MeshBatch windows("Windows");
    AddBuildings(blocks, windows, dice, -1.f, length);
    AddBuildings(blocks, windows, dice, 1.f, length);
    AddDrawnPart(piece, "Buildings", blocks.Finish(), look, GameLayers::kScenery);
    if (!windows.empty()) {
        AddDrawnPart(piece, "Windows", windows.Finish(),
                     MakeMaterial("Window Light", {0.95f, 0.85f, 0.6f}, {0.55f, 0.48f, 0.3f}), GameLayers::kScenery);
    }
    std::vector<const eng::GameObject*> held;
    if (const eng::GameObject* glow = AddLamps(piece, length, true, true, {1.f, 0.86f, 0.62f}, look)) held.push_back(glow);
    return held;
}

std::vector<const eng::GameObject*> BuildCoastScenery(eng::Transform* piece, float length, uint32_t seed) {
    Dice dice(seed);
    const auto look = MakeMaterial("Coast Scenery", eng::Color::white());
    // Left: a beach down to the sea.
    AddVerge(piece, "Beach", -kVergeInnerX, -24.f, -0.05f, 0.4f, {0.86f, 0.78f, 0.58f}, length, look, kGroundCell, "Sand");
    AddVerge(piece, "Sea", -24.f, -260.f, -1.2f, 0.5f, {0.12f, 0.38f, 0.58f}, length, look, 0.f);
    // Right: a grass verge with palms and boulders.
    AddVerge(piece, "Grass", kVergeInnerX, 70.f, -0.02f, 0.3f, {0.32f, 0.5f, 0.24f}, length, look, kGroundCell, "Grass");

    MeshBatch rocks("Rocks");
    for (float z = dice.Range(2.f, 8.f); z < length - 1.f; z += dice.Range(7.f, 16.f)) {
        AddRock(rocks, dice, {-dice.Range(10.f, 22.f), -0.05f, z}, 1.f);
    }
    MeshBatch trunks("Palm Trunks");
    MeshBatch leaves("Palm Leaves");
    for (float z = dice.Range(3.f, 9.f); z < length - 2.f; z += dice.Range(10.f, 18.f)) {
        AddPalm(trunks, leaves, dice, {dice.Range(10.5f, 16.f), 0.f, z});
        if (dice.Chance(0.5f)) AddRock(rocks, dice, {dice.Range(18.f, 30.f), 0.f, z + dice.Range(-3.f, 3.f)}, 1.6f);
    }
    if (!rocks.empty()) AddDrawnPart(piece, "Rocks", rocks.Finish(), look, GameLayers::kScenery);
    if (!trunks.empty()) {
        AddDrawnPart(piece, "Palm Trunks", trunks.Finish(), look, GameLayers::kScenery);
        AddDrawnPart(piece, "Palm Leaves", leaves.Finish(), look, GameLayers::kScenery);
    }
    std::vector<const eng::GameObject*> held;
    if (const eng::GameObject* glow = AddLamps(piece, length, false, true, {0.95f, 0.9f, 0.75f}, look)) held.push_back(glow);
    return held;
}

}  // namespace world_content
