#include "app/BikePictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/vehicles/BikeTemplates.h"
#include "engine/core/Core.h"
#include "engine/core/Templates.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/OverlayImage.h"
#include "engine/ui_draw/SpriteStore.h"
#include "profile/Veloq_PlayerCars.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;

// The clear colour that marks the background; no lit bike pixel is this
// pure a magenta.
constexpr uint8_t kKeyR = 255, kKeyG = 0, kKeyB = 255;
constexpr int kSupersample = 2;

bool InSubtree(const eng::Transform* t, const eng::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root) return true;
    }
    return false;
}

// Averages each block of kSupersample^2 pixels; background pixels count as
// transparent, so the bike's outline gets soft edges. The result is stored
// bottom row first, as overlay images are.
std::shared_ptr<eng::OverlayImage> Downsample(const std::vector<uint8_t>& big, int width, int height) {
    auto image = std::make_shared<eng::OverlayImage>(width, height);
    const int bigWidth = width * kSupersample;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image->row(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0, covered = 0;
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t i = (static_cast<size_t>(y * kSupersample + sy) * static_cast<size_t>(bigWidth) +
                                      static_cast<size_t>(x * kSupersample + sx)) *
                                     4;
                    if (big[i] == kKeyR && big[i + 1] == kKeyG && big[i + 2] == kKeyB) continue;
                    r += big[i];
                    g += big[i + 1];
                    b += big[i + 2];
                    ++covered;
                }
            }
            uint8_t* px = out + static_cast<size_t>(x) * 4;
            if (covered == 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            px[0] = static_cast<uint8_t>(r / covered);
            px[1] = static_cast<uint8_t>(g / covered);
            px[2] = static_cast<uint8_t>(b / covered);
            px[3] = static_cast<uint8_t>(255 * covered / (kSupersample * kSupersample));
        }
    }
    image->MarkModified();
    return image;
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
    stage->SetActive(false);
    GameObject* bike = eng::Instantiate(eng::TemplateRef{std::string(templateName)}, stage->transform());
    if (!bike) {
        eng::DestroyImmediate(stage);
        return nullptr;
    }

    const int bigWidth = width * kSupersample, bigHeight = height * kSupersample;
    GameObject* cameraObject = GameObject::Create("BikePictureCamera");
    cameraObject->transform()->SetParent(stage->transform(), false);
    // Three-quarter view from the front right, a little above the tank.
    const Vector3 focus{0.0f, 0.18f, 0.02f};
    const Vector3 eye{2.75f, 1.1f, 2.2f};
    cameraObject->transform()->SetPosition(eye);
    cameraObject->transform()->LookAt(focus);
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 30.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 20.0f;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color{kKeyR / 255.0f, kKeyG / 255.0f, kKeyB / 255.0f, 1.0f};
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

    eng::CameraRenderData data;
    data.camera = camera;
    data.view = camera->worldToCameraMatrix();
    data.projection = camera->projectionMatrix();
    data.position = eye;
    data.pixelWidth = bigWidth;
    data.pixelHeight = bigHeight;
    data.lights = {key, fill};
    const eng::Transform* rider = nullptr;
    for (eng::Transform* t : bike->GetComponentsInChildren<eng::Transform>(true)) {
        if (t->gameObject()->name() == "Rider") rider = t;
    }
    for (eng::MeshRenderer* mr : bike->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        eng::Mesh* mesh = mr->mesh();
        if (!mr->enabled() || !mesh || mesh->triangleCount() == 0) continue;
        if (rider && InSubtree(mr->transform(), rider)) continue;
        if (!mr->gameObject()->activeSelf()) continue;
        data.meshes.push_back({mr, mesh, mr->transform()->localToWorldMatrix(),
                               Vector3::Distance(mr->transform()->position(), eye)});
    }

    // The picture's own light, whatever scene is loaded.
    const Color ambient = eng::RenderSettings::ambientLight();
    const bool fog = eng::RenderSettings::fog();
    eng::Light* sun = eng::RenderSettings::sun();
    eng::RenderSettings::SetAmbientLight(Color{0.42f, 0.44f, 0.5f, 1.0f});
    eng::RenderSettings::SetFog(false);
    eng::RenderSettings::SetSun(key);

    std::vector<uint8_t> pixels;
    const bool drawn = renderer.RenderToImage(data, bigWidth, bigHeight, pixels);

    eng::RenderSettings::SetAmbientLight(ambient);
    eng::RenderSettings::SetFog(fog);
    eng::RenderSettings::SetSun(sun);
    eng::DestroyImmediate(keyObject);
    eng::DestroyImmediate(fillObject);
    eng::DestroyImmediate(stage);
    if (!drawn) return nullptr;
    return Downsample(pixels, width, height);
}

int BikePictures::RegisterAll(eng::GlRenderer& renderer) {
    const Veloq_PlayerCars* catalog = Veloq_PlayerCars::Instance();
    if (!catalog) {
        eng::Debug::LogError("Bike pictures: the car catalog could not be read");
        return 0;
    }
    if (!eng::Templates::Has(BikeTemplates::StockBike)) BikeTemplates::Register();
    int made = 0;
    for (const Cars& car : catalog->cars) {
        if (car.CarSprite.empty() || car.playerCar.name.empty()) continue;
        std::shared_ptr<eng::OverlayImage> picture = Render(renderer, car.playerCar.name);
        if (!picture) continue;
        eng::SpriteStore::Register(car.CarSprite, eng::UiSprite{std::move(picture), 0.f});
        ++made;
    }
    eng::Debug::Log("Bike pictures: " + std::to_string(made) + " of " + std::to_string(catalog->cars.size()) +
                    " drawn");
    return made;
}
