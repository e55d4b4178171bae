#include "content/menu/MenuScene.h"

#include <memory>

#include "camera/Veloq_ShowroomCamera.h"
#include "content/race/RaceBikes.h"
#include "content/race/RaceScenes.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/EventSystem.h"
#include "garage/Veloq_MainMenuHandler.h"
#include "profile/Veloq_PlayerCars.h"
#include "rewards/AdsUtil.h"

namespace menu_content {

namespace {

using eng::Color;
using eng::Vector3;

constexpr Color kStageSky{0.05f, 0.06f, 0.09f, 1.f};

eng::GameObject* Piece(eng::Transform* parent, const char* name, std::shared_ptr<eng::Mesh> mesh,
                       const Vector3& position, const Color& color, const Color& glow = Color::black()) {
    auto* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<eng::MeshFilter>(std::move(mesh));
    auto material = std::make_shared<eng::Material>("Standard", name);
    material->color = color;
    material->emissionColor = glow;
    go->AddComponent<eng::MeshRenderer>(material);
    return go;
}

eng::Light* Lamp(eng::Transform* parent, const char* name, eng::LightType type, const Vector3& position,
                 const Vector3& angles, const Color& color, float intensity, float range) {
    auto* go = eng::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(eng::Quaternion::Euler(angles));
    auto* light = go->AddComponent<eng::Light>(type);
    light->color = color;
    light->intensity = intensity;
    light->range = range;
    light->spotAngle = 60.f;
    return light;
}

// The lit stage: a dark glossy floor with a lighter turntable disc under the
// bike, a curved backdrop of tall panels with glowing strips, a key light
// from the front, a cool rim light behind and two warm spots on the bike.
// The few large pieces keep it cheap on a software rasteriser; the point
// and spot lights add the pools of light at the higher quality levels.
void BuildStage() {
    eng::RenderSettings::ResetState();
    eng::RenderSettings::SetAmbientLight(Color{0.32f, 0.33f, 0.38f, 1.f});
    eng::RenderSettings::SetFog(false);

    auto* stage = eng::GameObject::Create("Showroom");
    eng::Transform* s = stage->transform();
    auto* floor = Piece(s, "Floor", eng::MeshBuilder::Box({60.f, 1.f, 60.f}, 4.f), {0.f, -0.5f, 0.f},
                        Color{0.13f, 0.14f, 0.17f, 1.f});
    floor->AddComponent<eng::BoxCollider>()->SetSize({60.f, 1.f, 60.f});
    Piece(s, "Turntable", eng::MeshBuilder::Cylinder(3.2f, 0.08f, 48), {0.f, 0.04f, 0.f},
          Color{0.32f, 0.34f, 0.4f, 1.f});
    Piece(s, "TurntableRim", eng::MeshBuilder::Cylinder(3.35f, 0.05f, 48), {0.f, 0.025f, 0.f},
          Color{0.9f, 0.55f, 0.1f, 1.f}, Color{0.9f, 0.45f, 0.05f, 1.f});

    // The backdrop: panels on an arc behind the stage, each with a glowing
    // strip at its foot and a dim one at the top.
    constexpr int kPanels = 9;
    for (int i = 0; i < kPanels; ++i) {
        const float a = (static_cast<float>(i) - (kPanels - 1) * 0.5f) * 16.f;
        auto* holder = eng::GameObject::Create("BackdropPanel");
        holder->transform()->SetParent(s, false);
        holder->transform()->SetLocalRotation(eng::Quaternion::Euler(0.f, a, 0.f));
        Piece(holder->transform(), "Backdrop", eng::MeshBuilder::Box({4.4f, 9.f, 0.4f}), {0.f, 4.5f, 14.f},
              Color{0.2f, 0.22f, 0.28f, 1.f});
        Piece(holder->transform(), "BackdropGlow", eng::MeshBuilder::Box({4.2f, 0.12f, 0.1f}), {0.f, 0.5f, 13.75f},
              Color{0.3f, 0.7f, 1.f, 1.f}, Color{0.25f, 0.6f, 1.f, 1.f});
        Piece(holder->transform(), "BackdropTop", eng::MeshBuilder::Box({4.2f, 0.08f, 0.1f}), {0.f, 7.6f, 13.75f},
              Color{1.f, 0.6f, 0.2f, 1.f}, Color{0.6f, 0.3f, 0.08f, 1.f});
    }

    auto* key = Lamp(s, "KeyLight", eng::LightType::Directional, {}, {38.f, 25.f, 0.f}, Color{1.f, 0.97f, 0.92f, 1.f},
                     1.05f, 0.f);
    key->shadows = eng::LightShadows::Soft;
    eng::RenderSettings::SetSun(key);
    Lamp(s, "RimLight", eng::LightType::Point, {0.f, 3.5f, 6.f}, {}, Color{0.45f, 0.65f, 1.f, 1.f}, 1.6f, 12.f);
    Lamp(s, "SpotLeft", eng::LightType::Spot, {-4.f, 5.f, -3.f}, {55.f, 50.f, 0.f}, Color{1.f, 0.8f, 0.55f, 1.f},
         2.2f, 14.f);
    Lamp(s, "SpotRight", eng::LightType::Spot, {4.f, 5.f, -3.f}, {55.f, -50.f, 0.f}, Color{1.f, 0.8f, 0.55f, 1.f},
         2.2f, 14.f);
}

Veloq_ShowroomCamera* BuildCamera(eng::Transform* target) {
    auto* go = eng::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0.f, 2.f, -6.f});
    auto* camera = go->AddComponent<eng::Camera>();
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = kStageSky;
    camera->farClipPlane = 120.f;
    camera->fieldOfView = 40.f;
    go->AddComponent<eng::AudioListener>();
    auto* orbit = go->AddComponent<Veloq_ShowroomCamera>();
    orbit->target = target;
    orbit->distance = 6.5f;
    orbit->orbitX = 215.f;  // a three-quarter view of the bike's front
    orbit->orbitY = 12.f;
    orbit->smooth = false;  // the first frame is already in place
    return orbit;
}

// The bikes are the race's own templates; a run that starts at the menu
// registers them here. When some are registered already (a race was built,
// or a test brought its own), they are left as they are.
void RegisterBikesIfMissing() {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) return;
    for (const Cars& car : catalog->cars) {
        if (!car.playerCar.empty() && eng::Templates::Has(car.playerCar.name)) return;
    }
    race_content::RegisterRaceBikes();
}

}  // namespace

void RegisterMenuScene() {
    eng::SceneManager::RegisterScene(kMenuScene, "Main Menu", [] { BuildMenuScene(); });
}

Veloq_MainMenuHandler* BuildMenuScene() {
    RegisterBikesIfMissing();
    RegisterShopItemTemplate();
    BuildStage();

    auto* spawn = eng::GameObject::Create(kSpawnName);
    spawn->transform()->SetPosition({0.f, 0.75f, 0.f});
    auto* target = eng::GameObject::Create(kOrbitTargetName);
    target->transform()->SetPosition({0.f, 0.7f, 0.f});
    Veloq_ShowroomCamera* orbit = BuildCamera(target->transform());

    AdsUtil::EnsureCreated();

    // The controller wakes last, with every reference set.
    auto* menuObject = eng::GameObject::Create("MainMenuHandler");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<Veloq_MainMenuHandler>();
    menu->carSpawnLocation = spawn->transform();
    menu->CarUIBtnItemTemplate = eng::TemplateRef{kShopItemTemplate};
    // The event system first: the main page takes the focus as it opens.
    // The menu is built in the background from the boot screen: an event
    // system of the scene on screen does not count.
    if (!eng::FindObjectOfType<eng::EventSystem>(true)) {
        eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    } else {
        race_content::EnsureOwnEventSystem(*menuObject);
    }
    BuildMenuCanvas(*menu);
    menuObject->SetActive(true);
    orbit->smooth = true;
    eng::Debug::Log("Main menu: built");
    return menu;
}

}  // namespace menu_content
