#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "content/world/RoadContent.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/platform/Format.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/WorldBendController.h"
#include "content/world/RoadMeshKit.h"
#include "content/world/RoadScenery.h"
#include "world/Veloq_BarrierCollisionProtector.h"
#include "world/Veloq_FixFloatingOrigin.h"
#include "world/Veloq_RoadPooling.h"

namespace world_content {

namespace {

constexpr float kAsphaltThickness = 0.2f;
constexpr float kMarkingHeight = 0.02f;
constexpr float kDashLength = 3.f;
constexpr float kDashPeriod = 10.f;  // both piece lengths are whole periods
constexpr float kTriggerWidth = 0.7f;
constexpr float kTriggerHeight = 1.6f;

// FNV-1a: a seed that is the same on every run and platform.
uint32_t Hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void AddMarkings(eng::Transform* piece, float length, const std::shared_ptr<eng::Material>& surface) {
    static const eng::Color kWhitePaint{0.92f, 0.92f, 0.9f}, kYellowPaint{0.95f, 0.75f, 0.1f};
    MeshBatch white("Lane Markings");
    MeshBatch yellow("Centre Line");
    const float y = kMarkingHeight * 0.5f + 0.001f;
    // Dashed lines between the two lanes of each carriageway.
    for (float x : {-kLaneWidth, kLaneWidth}) {
        for (float z = 1.f; z + kDashLength <= length + 1e-3f; z += kDashPeriod) {
            white.AddBox({x, y, z + kDashLength * 0.5f}, {0.15f, kMarkingHeight, kDashLength}, kWhitePaint);
        }
    }
    // Solid edge lines and the double line between the carriageways.
    // They run the piece's length: split along it, like the asphalt, so
    // the lamps light them where they light the road beside them.
    for (float x : {-(kAsphaltHalfWidth - 0.3f), kAsphaltHalfWidth - 0.3f}) {
        white.AddGridBox({x, y, length * 0.5f}, {0.2f, kMarkingHeight, length}, kRoadCell, kWhitePaint);
    }
    for (float x : {-0.15f, 0.15f}) {
        yellow.AddGridBox({x, y, length * 0.5f}, {0.12f, kMarkingHeight, length}, kRoadCell, kYellowPaint);
    }

    AddDrawnPart(piece, "Lane Markings", white.Finish(), surface, GameLayers::kAsphalt);
    AddDrawnPart(piece, "Centre Line", yellow.Finish(), surface, GameLayers::kAsphalt);
}

void AddBarrier(eng::Transform* piece, float length, CollisionSide side, const std::shared_ptr<eng::Material>& look) {
    const float sign = side == CollisionSide::Right ? 1.f : -1.f;
    const char* sideName = side == CollisionSide::Right ? "Right" : "Left";

    auto mesh = eng::MeshBuilder::Box({kBarrierWidth, kBarrierHeight, length}, kRoadCell);
    const float x = sign * (kBarrierInnerX + kBarrierWidth * 0.5f);
    eng::GameObject* barrier = AddDrawnPart(piece, std::string("Barrier ") + sideName, std::move(mesh), look,
                                            GameLayers::kBarrier, {x, kBarrierHeight * 0.5f, length * 0.5f});
    AddBox(barrier, {kBarrierWidth, kBarrierHeight, length});

    // The trigger reaches a little into the barrier so a car pressed
    // against it is always inside.
    auto* trigger = eng::GameObject::Create(std::string("Barrier Trigger ") + sideName);
    trigger->SetLayer(GameLayers::kBarrier);
    trigger->transform()->SetParent(piece, false);
    const float innerEdge = kBarrierInnerX + 0.15f;
    trigger->transform()->SetLocalPosition(
        {sign * (innerEdge - kTriggerWidth * 0.5f), kTriggerHeight * 0.5f, length * 0.5f});
    AddBox(trigger, {kTriggerWidth, kTriggerHeight, length}, eng::Vector3::zero(), true);
    trigger->AddComponent<Veloq_BarrierCollisionProtector>()->collisionSide = side;
}

eng::GameObject* BuildPiece(RoadTheme theme, float length, uint32_t seed) {
    auto* root = eng::GameObject::Create(RoadTemplateName(theme, length));
    eng::Transform* piece = root->transform();

    // The asphalt first: it is the piece's first renderer, which starts the
    // road pool's measurement. Asphalt and paint share one material and
    // take their colours from their vertices, so they draw as one. The
    // asphalt is split into cells along and across its lanes (see kRoadCell).
    const auto surface = MakeMaterial("Road Surface", eng::Color::white());
    eng::GameObject* asphalt = AddDrawnPart(
        piece, "Asphalt",
        TintedBox({2.f * kAsphaltHalfWidth, kAsphaltThickness, length}, {0.17f, 0.17f, 0.19f}, kRoadCell),
        surface, GameLayers::kAsphalt, {0.f, -kAsphaltThickness * 0.5f, length * 0.5f});
    // The wheels read their grip from the surface's ground material.
    AddBox(asphalt, {2.f * kAsphaltHalfWidth, kAsphaltThickness, length})
        ->SetSharedMaterial(std::make_shared<eng::PhysicMaterial>("Asphalt"));
    AddMarkings(piece, length, surface);

    const SceneryStyle style = theme == RoadTheme::City ? CityStyle() : CoastStyle();
    const auto barrierLook = MakeMaterial("Barrier", style.barrier);
    AddBarrier(piece, length, CollisionSide::Left, barrierLook);
    AddBarrier(piece, length, CollisionSide::Right, barrierLook);

    const std::vector<const eng::GameObject*> held =
        theme == RoadTheme::City ? BuildCityScenery(piece, length, seed) : BuildCoastScenery(piece, length, seed);
    // One draw per material and layer for the whole piece. The batches are
    // in the piece's space, so they travel with it when the pool moves it.
    BatchStaticParts(root, held);
    return root;
}

}  // namespace

const char* ThemeName(RoadTheme theme) { return theme == RoadTheme::City ? "City" : "Coast"; }

std::string RoadTemplateName(RoadTheme theme, float length) {
    return std::string("Road_") + ThemeName(theme) + "_" + eng::Format::F(length, 0);
}

void RegisterRoadLayers() {
    eng::LayerMask::SetLayerName(GameLayers::kAsphalt, GameLayers::kAsphaltName);
    eng::LayerMask::SetLayerName(GameLayers::kBarrier, GameLayers::kBarrierName);
    eng::LayerMask::SetLayerName(GameLayers::kScenery, GameLayers::kSceneryName);
}

void RegisterRoadTemplates() {
    RegisterRoadLayers();
    for (RoadTheme theme : {RoadTheme::City, RoadTheme::Coast}) {
        for (float length : kPieceLengths) {
            const std::string name = RoadTemplateName(theme, length);
            if (eng::Templates::Has(name)) continue;
            // Each build (each copy the pool makes) gets the next seed, so the
            // props differ between copies while the road itself is the same.
            auto serial = std::make_shared<uint32_t>(0);
            eng::Templates::Register(name, [theme, length, serial, base = Hash(name)] {
                const uint32_t seed = base ^ ((*serial)++ * 0x9E3779B9u);
                return BuildPiece(theme, length, seed);
            });
        }
    }
}

std::vector<eng::Ref<eng::Transform>> BuildLaneMarkers(eng::Transform* parent) {
    auto* lanes = eng::GameObject::Create("Lanes");
    if (parent) lanes->transform()->SetParent(parent, false);
    std::vector<eng::Ref<eng::Transform>> out;
    for (int i = 0; i < kLaneCount; ++i) {
        auto* marker = eng::GameObject::Create("Lane " + std::to_string(i));
        marker->transform()->SetParent(lanes->transform(), false);
        marker->transform()->SetLocalPosition({kLaneCenters[static_cast<size_t>(i)], 0.f, 0.f});
        out.emplace_back(marker->transform());
    }
    return out;
}

RoadSceneParts BuildRoadPool(RoadTheme theme, int roadAmountInPool) {
    RegisterRoadTemplates();
    RoadSceneParts parts;

    eng::WorldBendController* bend = eng::FindObjectOfType<eng::WorldBendController>(true);
    if (!bend) bend = eng::GameObject::Create("World Bend")->AddComponent<eng::WorldBendController>();
    parts.bend = bend;

    auto* poolObject = eng::GameObject::Create("Road Pool");
    auto* pool = poolObject->AddComponent<Veloq_RoadPooling>();
    pool->roadAmountInPool = roadAmountInPool;
    pool->automaticRoadLength = true;
    pool->asphaltLayer = eng::LayerMask(1 << GameLayers::kAsphalt);
    pool->bendController = bend;
    for (float length : kPieceLengths) {
        eng::GameObject* templ = eng::Instantiate(eng::TemplateRef{RoadTemplateName(theme, length)},
                                                  eng::Vector3::zero(), eng::Quaternion::identity(),
                                                  poolObject->transform());
        if (templ) pool->roadObjects.push_back(RoadObjects{templ});
    }
    parts.pool = pool;
    parts.lanes = BuildLaneMarkers();
    return parts;
}

Veloq_FixFloatingOrigin* BuildFloatingOrigin(float zLimit) {
    auto* origin = eng::GameObject::Create("Floating Origin")->AddComponent<Veloq_FixFloatingOrigin>();
    origin->zLimit = zLimit;
    return origin;
}

}  // namespace world_content
