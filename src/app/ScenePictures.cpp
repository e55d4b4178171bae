#include "app/ScenePictures.h"

#include <string>
#include <vector>

#include "content/race/RaceScenes.h"
#include "engine/core/Core.h"
#include "engine/core/Templates.h"
#include "engine/overlay/OverlayImage.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/ui_draw/SpriteStore.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;
using world_content::RoadTheme;

constexpr int kSupersample = 2;
constexpr int kPieces = 4;

// The first daytime race scene of the theme: its sky and light.
const race_content::RaceSceneSetup* DaySetup(RoadTheme theme) {
    for (const race_content::RaceSceneSetup& s : race_content::RaceSceneSetups()) {
        if (s.theme == theme && s.dayOrNight == DayOrNight::Day) return &s;
    }
    return nullptr;
}

// Averages each block of kSupersample^2 pixels; stored bottom row first,
// as overlay images are.
std::shared_ptr<eng::OverlayImage> Downsample(const std::vector<uint8_t>& big, int width, int height) {
    auto image = std::make_shared<eng::OverlayImage>(width, height);
    const int bigWidth = width * kSupersample;
    for (int y = 0; y < height; ++y) {
        uint8_t* out = image->row(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const size_t i = (static_cast<size_t>(y * kSupersample + sy) * static_cast<size_t>(bigWidth) +
                                      static_cast<size_t>(x * kSupersample + sx)) *
                                     4;
                    for (int c = 0; c < 3; ++c) sum[c] += big[i + static_cast<size_t>(c)];
                }
            }
            uint8_t* px = out + static_cast<size_t>(x) * 4;
            for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(sum[c] / (kSupersample * kSupersample));
            px[3] = 255;
        }
    }
    image->MarkModified();
    return image;
}

}  // namespace

std::string_view ScenePictures::SpriteName(RoadTheme theme) {
    return theme == RoadTheme::Coast ? "scene_coastline" : "scene_downtown";
}

std::shared_ptr<eng::OverlayImage> ScenePictures::Render(eng::GlRenderer& renderer, RoadTheme theme, int width,
                                                         int height) {
    const race_content::RaceSceneSetup* setup = DaySetup(theme);
    world_content::RegisterRoadTemplates();
    const std::string pieceName = world_content::RoadTemplateName(theme, world_content::kLongPieceLength);
    if (!setup || !eng::Templates::Has(pieceName)) {
        eng::Debug::LogError("Scene pictures: no road piece for the " +
                             std::string(world_content::ThemeName(theme)) + " scenes");
        return nullptr;
    }
    GameObject* stage = GameObject::Create("ScenePictureStage");
    stage->SetActive(false);
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = eng::Instantiate(eng::TemplateRef{pieceName}, stage->transform());
        if (piece) piece->transform()->SetPosition({0.f, 0.f, world_content::kLongPieceLength * static_cast<float>(i)});
    }

    const int bigWidth = width * kSupersample, bigHeight = height * kSupersample;
    // Above the right-hand lanes, looking down the highway.
    const Vector3 eye{3.5f, 6.5f, 4.f};
    GameObject* cameraObject = GameObject::Create("ScenePictureCamera");
    cameraObject->transform()->SetParent(stage->transform(), false);
    cameraObject->transform()->SetPosition(eye);
    cameraObject->transform()->LookAt({-1.f, 2.f, 70.f});
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->fieldOfView = 55.f;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = world_content::kLongPieceLength * kPieces;
    camera->clearFlags = eng::CameraClearFlags::SolidColor;
    camera->backgroundColor = setup->sky;
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));

    GameObject* sunObject = GameObject::Create("ScenePictureSun");
    sunObject->transform()->SetEulerAngles(setup->sunAngles);
    auto* sun = sunObject->AddComponent<eng::Light>(eng::LightType::Directional);
    sun->intensity = setup->sunIntensity;
    sun->color = setup->sunColor;

    eng::CameraRenderData data;
    data.camera = camera;
    data.view = camera->worldToCameraMatrix();
    data.projection = camera->projectionMatrix();
    data.position = eye;
    data.pixelWidth = bigWidth;
    data.pixelHeight = bigHeight;
    data.lights = {sun};
    for (eng::MeshRenderer* mr : stage->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        eng::Mesh* mesh = mr->mesh();
        if (!mr->enabled() || !mesh || mesh->triangleCount() == 0 || !mr->gameObject()->activeSelf()) continue;
        data.meshes.push_back({mr, mesh, mr->transform()->localToWorldMatrix(),
                               Vector3::Distance(mr->transform()->position(), eye)});
    }

    const Color ambient = eng::RenderSettings::ambientLight();
    const bool fog = eng::RenderSettings::fog();
    eng::Light* oldSun = eng::RenderSettings::sun();
    eng::RenderSettings::SetAmbientLight(setup->ambient);
    eng::RenderSettings::SetFog(false);
    eng::RenderSettings::SetSun(sun);

    std::vector<uint8_t> pixels;
    const bool drawn = renderer.RenderToImage(data, bigWidth, bigHeight, pixels);

    eng::RenderSettings::SetAmbientLight(ambient);
    eng::RenderSettings::SetFog(fog);
    eng::RenderSettings::SetSun(oldSun);
    eng::DestroyImmediate(sunObject);
    eng::DestroyImmediate(stage);
    if (!drawn) return nullptr;
    return Downsample(pixels, width, height);
}

int ScenePictures::RegisterAll(eng::GlRenderer& renderer) {
    int made = 0;
    for (RoadTheme theme : {RoadTheme::City, RoadTheme::Coast}) {
        std::shared_ptr<eng::OverlayImage> picture = Render(renderer, theme);
        if (!picture) continue;
        eng::SpriteStore::Register(std::string(SpriteName(theme)), eng::UiSprite{std::move(picture), 0.f});
        ++made;
    }
    eng::Debug::Log("Scene pictures: " + std::to_string(made) + " of 2 drawn");
    return made;
}
