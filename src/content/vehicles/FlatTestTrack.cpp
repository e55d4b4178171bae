/*
 * Builds a straight road out of box slabs under one root object, with barrier slabs beside each
 * road tile and a directional light. The options are first raised to usable minimums, then the
 * length is divided into equal tiles, so the track ends exactly at startZ plus the length.
 */
#include "content/vehicles/FlatTestTrack.h"

#include <memory>

#include "engine/core/Core.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using eng::Vector3;

namespace {

// Collider and mesh are built from the same size, so what is drawn is also what is hit.
eng::GameObject* Slab(eng::Transform* parent, const char* name, const Vector3& centre, const Vector3& size,
                      const std::shared_ptr<eng::Material>& material) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(centre);
    go->AddComponent<eng::BoxCollider>()->SetSize(size);
    go->AddComponent<eng::MeshFilter>(eng::MeshBuilder::Box(size));
    go->AddComponent<eng::MeshRenderer>(material);
    return go;
}

}  // namespace

eng::GameObject* BuildFlatTestTrack(const FlatTestTrackOptions& options) {
    const float length = eng::Mathf::Max(10.0f, options.length);
    const float width = eng::Mathf::Max(2.0f, options.width);

    eng::GameObject* track = eng::GameObject::Create("FlatTestTrack");
    eng::Transform* root = track->transform();

    auto asphalt = std::make_shared<eng::Material>("Standard", "Asphalt");
    asphalt->color = eng::Color{0.22f, 0.22f, 0.24f, 1.0f};
    auto concrete = std::make_shared<eng::Material>("Standard", "Barrier");
    concrete->color = eng::Color{0.7f, 0.7f, 0.68f, 1.0f};

    // The road is laid in tiles: ray casts against one very long box lose
    // precision (wheel rays would miss it in places). Each tile is one metre
    // thick with its top face at y = 0.
    const int tiles = eng::Mathf::Max(1, eng::Mathf::CeilToInt(length / FlatTestTrack::TileLength));
    // Tiles shrink to fit the length: 10000 m gives 200 tiles of 50 m, 120 m gives 3 tiles of 40
    // m.
    const float tile = length / static_cast<float>(tiles);
    // Half the barrier's 0.5 m thickness is added, so its inner face meets the road's edge: for a
    // width of 14 the centre is at 7.25 and the face at 7.
    const float barrierX = width * 0.5f + 0.25f;
    const float h = eng::Mathf::Max(0.1f, options.barrierHeight);
    for (int i = 0; i < tiles; ++i) {
        // The slab is placed by its centre: with startZ at -100 and 50 m tiles, the first centre
        // is -75.
        const float z = options.startZ + tile * (static_cast<float>(i) + 0.5f);
        Slab(root, "Road", {0.0f, -0.5f, z}, {width, 1.0f, tile}, asphalt)->SetTag(FlatTestTrack::RoadTag);
        Slab(root, "BarrierLeft", {-barrierX, h * 0.5f, z}, {0.5f, h, tile}, concrete);
        Slab(root, "BarrierRight", {barrierX, h * 0.5f, z}, {0.5f, h, tile}, concrete);
    }

    eng::GameObject* sun = eng::GameObject::Create("Sun");
    sun->transform()->SetParent(root, false);
    sun->transform()->SetLocalRotation(eng::Quaternion::Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<eng::Light>(eng::LightType::Directional)->intensity = 1.1f;
    return track;
}
