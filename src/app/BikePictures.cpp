/*
 * Draws a bike template to an image by building a short-lived scene: the bike and a camera under
 * an inactive object, two lights beside it, all described to OffscreenPicture as one shot and
 * destroyed after the draw. RegisterAll goes through the car catalog, passes each usable entry's
 * template name to Render and hands the picture on for registration. Templates must be registered
 * before Render is called, or it returns null.
 */
#include "app/BikePictures.h"

#include <array>
#include <cstdint>
#include <string>

#include "app/OffscreenPicture.h"
#include "content/vehicles/BikeTemplates.h"
#include "engine/core/Core.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/overlay/OverlayImage.h"
#include "profile/Veloq_PlayerCars.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

// The clear colour that marks the background; no lit bike pixel is this
// pure a magenta.
constexpr uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255;

// Climbs the parent links from t, so root itself counts as inside, and a null t gives false.
bool InSubtree(const eng::Transform* t, const eng::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root) return true;
    }
    return false;
}

}  // namespace

std::shared_ptr<eng::OverlayImage> BikePictures::Render(eng::GlRenderer& renderer, std::string_view templateName,
                                                        int width, int height) {
    if (!eng::Templates::Has(templateName)) {
        eng::Debug::LogError("Bike pictures: no template " + std::string(templateName));
        return nullptr;
    }
    // Everything hangs under an inactive stage: the bike never wakes.
    GameObject* stage = GameObject::Create("BikePictureStage");
    // Must come before Instantiate: a bike created under an active stage could wake before the
    // stage was switched off.
    stage->SetActive(false);
    GameObject* bike = eng::Instantiate(eng::TemplateRef{std::string(templateName)}, stage->transform());
    if (!bike) {
        eng::DestroyImmediate(stage);
        return nullptr;
    }

    GameObject* cameraObject = GameObject::Create("BikePictureCamera");
    cameraObject->transform()->SetParent(stage->transform(), false);
    // Three-quarter view from the front right, a little above the tank.
    const Vector3 focus{0.0f, 0.18f, 0.02f};
    // About 3.6 units from the focus (offsets 2.75, 0.92 and 2.18), well inside the clip range of
    // 0.1 to 20 set below.
    const Vector3 eye{2.75f, 1.1f, 2.2f};
    cameraObject->transform()->SetPosition(eye);
    cameraObject->transform()->LookAt(focus);
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 20.0f;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    // The same constants fill shot.key below. The bytes 255, 0, 255 become exactly 1, 0, 1, so the
    // cleared background and the key colour agree.
    camera->backgroundColor = Color{kKeyR / 255.0f, kKeyG / 255.0f, kKeyB / 255.0f, 1.0f};
    // Height must not be zero. The default 256 by 160 gives 1.6.
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));

    // Lights must be lit to count, so they stand outside the stage for the
    // moment of the render.
    GameObject* keyObject = GameObject::Create("BikePictureKey");
    keyObject->transform()->SetEulerAngles({40.0f, -130.0f, 0.0f});
    auto* key = keyObject->AddComponent<eng::Light>(eng::LightType::Directional);
    key->intensity = 1.15f;
    key->color = Color{1.0f, 0.97f, 0.92f, 1.0f};
    GameObject* fillObject = GameObject::Create("BikePictureFill");
    fillObject->transform()->SetPosition({-1.5f, 1.2f, -1.8f});
    auto* fill = fillObject->AddComponent<eng::Light>(eng::LightType::Point);
    fill->intensity = 1.6f;
    fill->range = 6.0f;
    fill->color = Color{0.65f, 0.75f, 1.0f, 1.0f};

    const eng::Transform* rider = nullptr;
    // If several objects carry the name, the last one found is used; if none does, rider stays
    // null and leaveOut drops nothing.
    for (eng::Transform* t : bike->GetComponentsInChildren<eng::Transform>(true)) {
        if (t->gameObject()->name() == "Rider") rider = t;
    }
    OffscreenPicture::Shot shot;
    shot.camera = camera;
    shot.eye = eye;
    shot.lights = {key, fill};
    shot.sun = key;
    shot.ambient = Color{0.42f, 0.44f, 0.5f, 1.0f};
    shot.key = std::array<uint8_t, 3>{kKeyR, kKeyG, kKeyB};
    shot.leaveOut = [rider](const eng::MeshRenderer& mr) { return rider && InSubtree(mr.transform(), rider); };
    std::shared_ptr<eng::OverlayImage> picture = OffscreenPicture::Render(renderer, shot, *bike, width, height);

    // The lights have no parent, so destroying the stage would leave them in the scene. The stage
    // takes the bike and the camera with it.
    eng::DestroyImmediate(keyObject);
    eng::DestroyImmediate(fillObject);
    eng::DestroyImmediate(stage);
    return picture;
}

int BikePictures::RegisterAll(eng::GlRenderer& renderer) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) {
        eng::Debug::LogError("Bike pictures: the car catalog could not be read");
        return 0;
    }
    // One template stands for the whole set: if it is present, registration is skipped.
    if (!eng::Templates::Has(BikeTemplates::StockBike)) BikeTemplates::Register();
    int made = 0;
    for (const Cars& car : catalog->cars) {
        if (car.CarSprite.empty() || car.playerCar.name.empty()) continue;
        // The result of Register alone decides the count, so a bike that fails does not stop the
        // ones after it.
        if (OffscreenPicture::Register(car.CarSprite, Render(renderer, car.playerCar.name))) ++made;
    }
    // The total includes skipped entries: ten cars, two of them without a sprite name, give at
    // most "8 of 10".
    eng::Debug::Log("Bike pictures: " + std::to_string(made) + " of " + std::to_string(catalog->cars.size()) +
                    " drawn");
    return made;
}
