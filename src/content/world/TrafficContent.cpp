#include "content/world/TrafficContent.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"
#include "content/world/RoadMeshKit.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "world/traffic/Veloq_TrafficPooling.h"

namespace {

using eng::Color;
using eng::Vector3;

// The shape and tuning of one kind of traffic. Sizes in units (metres).
struct CarDesign {
    const char* name;
    Vector3 body;            // the whole envelope: width, height, length
    float clearance;         // gap between the road and the bottom of the body
    float cabinHeight;       // upper part of the envelope drawn as cabin/cargo
    float cabinLength;       // 0: the cabin spans the whole body
    float cabinOffsetZ;      // cabin centre along the body
    float frontCabLength;    // a driver's cab ahead of the cabin/cargo box (trucks); 0: none
    float wheelRadius;
    std::vector<float> axles;  // z of each axle
    float maximumSpeed;      // base cruising speed, units per second
    int normalMass;
    int nosMass;
    std::vector<Color> paints;
};

const std::vector<CarDesign>& Designs() {
    static const std::vector<CarDesign> designs = {
        {TrafficContent::CarTemplate, {1.8f, 1.45f, 4.4f}, 0.3f, 0.6f, 2.3f, -0.2f, 0.f, 0.33f,
         {-1.35f, 1.35f}, 14.f, 1500, 6000,
         {{0.75f, 0.08f, 0.08f}, {0.1f, 0.25f, 0.7f}, {0.85f, 0.85f, 0.82f}, {0.15f, 0.15f, 0.17f},
          {0.95f, 0.7f, 0.1f}}},
        {TrafficContent::VanTemplate, {2.0f, 2.1f, 5.2f}, 0.32f, 1.0f, 3.9f, -0.55f, 0.f, 0.36f,
         {-1.8f, 1.75f}, 12.f, 2500, 10000,
         {{0.92f, 0.92f, 0.9f}, {0.2f, 0.45f, 0.25f}, {0.55f, 0.6f, 0.65f}}},
        {TrafficContent::TruckTemplate, {2.5f, 3.3f, 9.0f}, 0.4f, 2.2f, 6.6f, -1.1f, 2.0f, 0.5f,
         {-3.4f, -2.1f, 3.0f}, 9.f, 9000, 36000,
         {{0.85f, 0.35f, 0.08f}, {0.2f, 0.3f, 0.6f}, {0.3f, 0.3f, 0.32f}}},
        {TrafficContent::BusTemplate, {2.5f, 3.1f, 11.5f}, 0.35f, 1.2f, 0.f, 0.f, 0.f, 0.5f,
         {-3.6f, 3.7f}, 10.f, 12000, 48000,
         {{0.95f, 0.8f, 0.1f}, {0.15f, 0.45f, 0.75f}, {0.8f, 0.15f, 0.15f}}},
    };
    return designs;
}

// Wheel centres sit this far either side of the car's middle.
float WheelX(const CarDesign& d) { return d.body.x * 0.5f - 0.12f; }

std::shared_ptr<eng::Material> MakeMaterial(const std::string& name, const Color& color,
                                            const Color& emission = Color::black()) {
    auto m = std::make_shared<eng::Material>("Standard", name);
    m->color = color;
    m->emissionColor = emission;
    return m;
}

eng::GameObject* AddPart(eng::GameObject* parent, const std::string& name, const Vector3& localPos) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(GameLayers::kTrafficCar);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetLocalPosition(localPos);
    return go;
}

void AddMesh(eng::GameObject* go, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material) {
    go->AddComponent<eng::MeshFilter>(std::move(mesh));
    go->AddComponent<eng::MeshRenderer>(std::move(material));
}

// Copies of shape at the given offsets as one mesh, tinted.
std::shared_ptr<eng::Mesh> Repeated(const eng::Mesh& shape, const std::vector<Vector3>& offsets,
                                    const Color& tint = Color::white()) {
    world_content::MeshBatch batch(shape.name);
    for (const Vector3& at : offsets) batch.Add(shape, at, eng::Quaternion::identity(), Vector3::one(), tint);
    return batch.Finish();
}

// A lamp: a light, yaw turning its +z. The lens that glows with it sits on
// the light's object; `lenses` are the lens positions in the lamp's frame:
// a lamp that is always lit together with another carries the lens of both
// (one draw), the other none.
eng::Light* AddLamp(eng::GameObject* car, const std::string& name, const Vector3& pos, float yaw,
                    eng::LightType type, const Color& color, float range, const Vector3& lensSize,
                    const std::vector<Vector3>& lenses) {
    eng::GameObject* go = AddPart(car, name, pos);
    go->transform()->SetLocalRotation(eng::Quaternion::Euler(0.f, yaw, 0.f));
    auto* light = go->AddComponent<eng::Light>(type);
    light->color = color;
    light->range = range;
    light->spotAngle = 70.f;
    light->intensity = 0.f;
    if (!lenses.empty()) {
        AddMesh(go, Repeated(*eng::MeshBuilder::Box(lensSize), lenses),
                MakeMaterial(name + " Lens", (color * 0.35f).WithAlpha(1.f)));
    }
    return light;
}

// A looping engine hum: a low fundamental with a few harmonics and a slow
// throb. Whole-hertz partials over one second make the loop seamless.
std::shared_ptr<eng::AudioClip> MakeEngineClip() {
    constexpr int rate = 22050;
    std::vector<float> samples(static_cast<size_t>(rate));
    const float twoPi = 2.f * eng::Mathf::PI;
    for (int i = 0; i < rate; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float tone = 0.55f * std::sin(twoPi * 48.f * t) + 0.25f * std::sin(twoPi * 96.f * t) +
                           0.12f * std::sin(twoPi * 144.f * t) + 0.08f * std::sin(twoPi * 240.f * t);
        const float throb = 0.8f + 0.2f * std::sin(twoPi * 8.f * t);
        samples[static_cast<size_t>(i)] = 0.35f * tone * throb;
    }
    return std::make_shared<eng::AudioClip>(TrafficContent::EngineClipName, std::move(samples), rate, 1);
}

struct SharedMeshes {
    std::shared_ptr<eng::Mesh> lower, cabin, frontCab;
    // The two wheels of an axle, seen from the left one.
    std::shared_ptr<eng::Mesh> wheelPair;
};

eng::GameObject* BuildCar(const CarDesign& d, const SharedMeshes& meshes) {
    auto* root = eng::GameObject::Create(d.name);
    root->SetLayer(GameLayers::kTrafficCar);

    const float w = d.body.x, h = d.body.y, l = d.body.z;
    const float bottom = d.clearance;
    const float lowerHeight = h - d.cabinHeight;

    auto* rb = root->AddComponent<eng::Rigidbody>();
    rb->SetMass(static_cast<float>(d.normalMass));
    rb->SetInterpolation(eng::RigidbodyInterpolation::Interpolate);

    // The one solid collider: the whole envelope, clear of the road.
    eng::GameObject* body = AddPart(root, "Body", {0.f, bottom + h * 0.5f, 0.f});
    auto* collider = body->AddComponent<eng::BoxCollider>();
    collider->SetSize(d.body);

    // The body's parts share one white material and carry their colours in
    // their vertices, so the car's static batching draws them as one.
    const Color paint = d.paints[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(d.paints.size())))];
    const auto bodyLook = MakeMaterial("Traffic Body", Color::white());
    AddMesh(AddPart(root, "Chassis", {0.f, bottom + lowerHeight * 0.5f, 0.f}), Repeated(*meshes.lower, {{}}, paint),
            bodyLook);
    const bool bus = d.cabinLength <= 0.f;
    const Color upper = bus ? Color(0.12f, 0.16f, 0.2f) : (d.cabinHeight > 1.5f ? paint * 0.85f : Color(0.12f, 0.16f, 0.2f));
    AddMesh(AddPart(root, "Cabin", {0.f, bottom + lowerHeight + d.cabinHeight * 0.5f, d.cabinOffsetZ}),
            Repeated(*meshes.cabin, {{}}, upper.WithAlpha(1.f)), bodyLook);
    if (meshes.frontCab) {
        const float cabHeight = d.cabinHeight * 0.8f;
        const float cabZ = l * 0.5f - d.frontCabLength * 0.5f - 0.05f;
        AddMesh(AddPart(root, "Front Cab", {0.f, bottom + lowerHeight + cabHeight * 0.5f, cabZ}),
                Repeated(*meshes.frontCab, {{}}, paint), bodyLook);
    }

    auto* car = root->AddComponent<Veloq_TrafficCar>();
    car->bodyCollider = collider;
    car->maximumSpeed = d.maximumSpeed;
    car->NormalMass = d.normalMass;
    car->NosMass = d.nosMass;
    car->engineSound = eng::AudioClips::Find(TrafficContent::EngineClipName);

    // Both wheels of an axle turn about the same line, so the left one
    // carries the mesh of the pair: spinning it spins both (one draw an
    // axle). The right one is still spun, with nothing to show.
    auto tyre = MakeMaterial("Traffic Tyre", {0.05f, 0.05f, 0.05f});
    const float wheelX = WheelX(d);
    std::vector<const eng::GameObject*> moving;
    int wheelIndex = 0;
    for (float z : d.axles) {
        for (float side : {-1.f, 1.f}) {
            eng::GameObject* wheel =
                AddPart(root, "Wheel " + std::to_string(wheelIndex++), {side * wheelX, d.wheelRadius, z});
            if (side < 0.f) AddMesh(wheel, meshes.wheelPair, tyre);
            car->wheelModels.emplace_back(wheel->transform());
            moving.push_back(wheel);
        }
    }

    const float front = l * 0.5f + 0.02f, rear = -front;
    const float lampY = bottom + eng::Mathf::Min(0.45f, lowerHeight * 0.5f);
    const float lampX = w * 0.5f - 0.3f;
    const Color headColor{1.f, 0.95f, 0.8f}, brakeColor{1.f, 0.05f, 0.03f}, amber{1.f, 0.55f, 0.05f};
    // Head lights are switched together, and so are brake lights: the left
    // lamp of each pair shows both lenses (the rear lamps face backwards,
    // so there the other lens lies at -x).
    for (float side : {-1.f, 1.f}) {
        const char* s = side < 0.f ? "L" : "R";
        const std::vector<Vector3> headLenses =
            side < 0.f ? std::vector<Vector3>{{}, {2.f * lampX, 0.f, 0.f}} : std::vector<Vector3>{};
        const std::vector<Vector3> brakeLenses =
            side < 0.f ? std::vector<Vector3>{{}, {-2.f * lampX, 0.f, 0.f}} : std::vector<Vector3>{};
        car->headLights.emplace_back(AddLamp(root, std::string("Head Light ") + s, {side * lampX, lampY, front}, 0.f,
                                             eng::LightType::Spot, headColor, 30.f, {0.4f, 0.16f, 0.04f}, headLenses));
        car->brakeLights.emplace_back(AddLamp(root, std::string("Brake Light ") + s, {side * lampX, lampY, rear}, 180.f,
                                              eng::LightType::Point, brakeColor, 4.f, {0.35f, 0.14f, 0.04f},
                                              brakeLenses));
    }
    // The signals of one side blink together: the front one shows the rear
    // lens as well (the rear lamp faces backwards, so it lies at -z behind).
    const float signalX = w * 0.5f - 0.06f;
    for (float z : {front, rear}) {
        for (float side : {-1.f, 1.f}) {
            const std::string n = std::string("Signal ") + (z > 0.f ? "Front " : "Rear ") + (side < 0.f ? "L" : "R");
            const std::vector<Vector3> lenses =
                z > 0.f ? std::vector<Vector3>{{}, {0.f, 0.f, rear - front}} : std::vector<Vector3>{};
            car->signalLights.emplace_back(AddLamp(root, n, {side * signalX, lampY, z}, z > 0.f ? 0.f : 180.f,
                                                   eng::LightType::Point, amber, 3.f, {0.12f, 0.12f, 0.05f}, lenses));
        }
    }
    // The body's parts as one mesh; wheels and lamps (lights are behaviours)
    // stay as they are.
    eng::StaticBatching::Options batching;
    batching.keepSeparate = std::move(moving);
    batching.staticBehaviour = [](const eng::Component& c) { return dynamic_cast<const eng::Collider*>(&c) != nullptr; };
    eng::StaticBatching::Combine(root, batching);
    return root;
}

}  // namespace

std::vector<std::string> TrafficContent::TemplateNames() {
    std::vector<std::string> names;
    for (const CarDesign& d : Designs()) names.emplace_back(d.name);
    return names;
}

std::vector<float> TrafficContent::DefaultLaneX() { return {-5.25f, -1.75f, 1.75f, 5.25f}; }

bool TrafficContent::Register() {
    bool ok = true;
    if (eng::LayerMask::LayerToName(GameLayers::kTrafficCar) != GameLayers::kTrafficCarName &&
        !eng::LayerMask::SetLayerName(GameLayers::kTrafficCar, GameLayers::kTrafficCarName)) {
        ok = false;
    }
    if (eng::LayerMask::NameToLayer(GameLayers::kTrafficCarVolumeName) < 0) {
        // Any free user layer will do: the volumes are found by name.
        int free = eng::LayerMask::LayerToName(GameLayers::kTrafficCarVolume).empty() ? GameLayers::kTrafficCarVolume : -1;
        for (int layer = 13; layer < 32 && free < 0; ++layer) {
            if (eng::LayerMask::LayerToName(layer).empty()) free = layer;
        }
        if (free < 0 || !eng::LayerMask::SetLayerName(free, GameLayers::kTrafficCarVolumeName)) {
            eng::Debug::LogError("No free layer for the traffic look-ahead volumes");
            ok = false;
        }
    }

    if (!eng::AudioClips::Find(EngineClipName)) eng::AudioClips::Register(MakeEngineClip());

    for (const CarDesign& d : Designs()) {
        const float lowerHeight = d.body.y - d.cabinHeight;
        const float cabinLength = d.cabinLength > 0.f ? d.cabinLength : d.body.z - 0.2f;
        SharedMeshes meshes{
            eng::MeshBuilder::Box({d.body.x, lowerHeight, d.body.z}),
            eng::MeshBuilder::Box({d.body.x - 0.1f, d.cabinHeight, cabinLength}),
            d.frontCabLength > 0.f ? eng::MeshBuilder::Box({d.body.x - 0.1f, d.cabinHeight * 0.8f, d.frontCabLength})
                                   : nullptr,
            Repeated(*eng::MeshBuilder::Cylinder(d.wheelRadius, 0.28f, 16, eng::Axis::X),
                     {{}, {2.f * WheelX(d), 0.f, 0.f}}),
        };
        eng::Templates::Register(d.name, [&d, meshes] { return BuildCar(d, meshes); });
    }
    return ok;
}

Veloq_TrafficPooling* TrafficContent::BuildTrafficPool(const std::vector<eng::Ref<eng::Transform>>& lanes) {
    auto* go = eng::GameObject::Create("Traffic Pooling");
    auto* pool = go->AddComponent<Veloq_TrafficPooling>();
    if (!pool) return nullptr;
    pool->lines = lanes;
    const int copies = Veloq_TrafficPooling::CopiesPerTemplate();
    for (const CarDesign& d : Designs()) {
        pool->trafficCars.push_back({eng::TemplateRef{d.name}, copies});
    }
    return pool;
}

Veloq_TrafficPooling* TrafficContent::BuildTrafficPool(const std::vector<float>& laneX, float laneY) {
    Veloq_TrafficPooling* pool = BuildTrafficPool(std::vector<eng::Ref<eng::Transform>>{});
    if (!pool) return nullptr;
    for (size_t i = 0; i < laneX.size(); ++i) {
        auto* marker = eng::GameObject::Create("Line " + std::to_string(i));
        marker->transform()->SetParent(pool->transform(), false);
        marker->transform()->SetLocalPosition({laneX[i], laneY, 0.f});
        pool->lines.emplace_back(marker->transform());
    }
    return pool;
}
