/*
 * Makes the menu pictures of the two road themes by setting up a short stretch of highway and
 * drawing it offscreen. For each theme, Render takes sky and light from a daytime race setup,
 * places road pieces, a camera and a sun, draws them and destroys them again. RegisterAll stores
 * each result under the theme's sprite name and counts those that worked.
 */
#include "app/ScenePictures.h"

#include <string>

#include "app/OffscreenPicture.h"
#include "content/race/RaceScenes.h"
#include "engine/core/Core.h"
#include "engine/core/Templates.h"
#include "engine/overlay/OverlayImage.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vector3;
using world_content::RoadTheme;

// Sets both the length of road laid out and the camera's far plane, which therefore grow together.
constexpr int kPieces = 4;

// The first daytime race scene of the theme: its sky and light.
const race_content::RaceSceneSetup* DaySetup(RoadTheme theme) {
    for (const race_content::RaceSceneSetup& s : race_content::RaceSceneSetups()) {
        if (s.theme == theme && s.dayOrNight == DayOrNight::Day) return &s;
    }
    return nullptr;
}

}  // namespace

std::string_view ScenePictures::SpriteName(RoadTheme theme) {
    // Every theme other than Coast gets the downtown name.
    return theme == RoadTheme::Coast ? "scene_coastline" : "scene_downtown";
}

std::shared_ptr<eng::OverlayImage> ScenePictures::Render(eng::GlRenderer& renderer, RoadTheme theme, int width,
                                                         int height) {
    const race_content::RaceSceneSetup* setup = DaySetup(theme);
    world_content::RegisterRoadTemplates();
    const std::string pieceName = world_content::RoadTemplateName(theme, world_content::kLongPieceLength);
    // Tested before any object is made, so this early return has nothing to destroy. The templates
    // must be registered first for the lookup to succeed.
    if (!setup || !eng::Templates::Has(pieceName)) {
        eng::Debug::LogError("Scene pictures: no road piece for the " +
                             std::string(world_content::ThemeName(theme)) + " scenes");
        return nullptr;
    }
    GameObject* stage = GameObject::Create("ScenePictureStage");
    stage->SetActive(false);
    for (int i = 0; i < kPieces; ++i) {
        GameObject* piece = eng::Instantiate(eng::TemplateRef{pieceName}, stage->transform());
        // Pieces are laid end to end along z, at 0, 1, 2 and 3 piece lengths.
        if (piece) piece->transform()->SetPosition({0.f, 0.f, world_content::kLongPieceLength * static_cast<float>(i)});
    }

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
    // Taken from the final size; supersampling scales both sides alike, so the ratio still holds
    // for the enlarged draw.
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));

    GameObject* sunObject = GameObject::Create("ScenePictureSun");
    sunObject->transform()->SetEulerAngles(setup->sunAngles);
    auto* sun = sunObject->AddComponent<eng::Light>(eng::LightType::Directional);
    sun->intensity = setup->sunIntensity;
    sun->color = setup->sunColor;

    OffscreenPicture::Shot shot;
    shot.camera = camera;
    shot.eye = eye;
    // No key is set, so the sky colour stays in the picture and the result is opaque.
    shot.lights = {sun};
    shot.sun = sun;
    shot.ambient = setup->ambient;
    std::shared_ptr<eng::OverlayImage> picture = OffscreenPicture::Render(renderer, shot, *stage, width, height);

    // The sun was never parented to the stage, so it needs its own destroy; the camera and road
    // pieces go with the stage. Both calls must follow the draw, as the shot holds plain pointers
    // to the camera and sun.
    eng::DestroyImmediate(sunObject);
    eng::DestroyImmediate(stage);
    return picture;
}

int ScenePictures::RegisterAll(eng::GlRenderer& renderer) {
    int made = 0;
    for (RoadTheme theme : {RoadTheme::City, RoadTheme::Coast}) {
        // A failed Render yields null, which Register refuses, so that theme is just not counted
        // and the other is still tried.
        if (OffscreenPicture::Register(std::string(SpriteName(theme)), Render(renderer, theme))) ++made;
    }
    eng::Debug::Log("Scene pictures: " + std::to_string(made) + " of 2 drawn");
    return made;
}
