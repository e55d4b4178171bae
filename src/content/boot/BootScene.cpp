/*
 * Assembles the start-up screen in code and hands its bar and percentage text to the component
 * that drives them. Canvas and loader are both built switched off, so nothing wakes half wired;
 * the ad manager is created in between, and then the canvas and the loader are switched on in that
 * order.
 */
#include "content/boot/BootScene.h"

#include "content/boot/LoadScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "race/hud/UiKit.h"
#include "rewards/AdsUtil.h"

namespace boot_content {

namespace {

using eng::Color;
using UiKit::Place;

constexpr Color kNight{0.03f, 0.04f, 0.08f, 1.f};
constexpr Color kRoad{0.09f, 0.1f, 0.14f, 1.f};
constexpr Color kStripe{1.f, 1.f, 1.f, 0.55f};
constexpr Color kEdge{1.f, 0.72f, 0.1f, 0.85f};
constexpr Color kMuted{0.7f, 0.74f, 0.82f, 1.f};

// A band of road across the lower half, with its dashed lane lines: the
// picture the game is about, drawn without any image file.
void BuildRoad(eng::Transform* canvas) {
    // Edges and dashes are children of this band, so their offsets are measured from it and they
    // move with it.
    eng::Transform* road = UiKit::Picture("Road", canvas, Place{UiKit::Centre, {0.f, -100.f}, {1920.f, 280.f}},
                                            kRoad)
                               ->transform();
    UiKit::Picture("EdgeTop", road, Place{UiKit::Top, {0.f, -10.f}, {1920.f, 8.f}}, kEdge);
    UiKit::Picture("EdgeBottom", road, Place{UiKit::Bottom, {0.f, 10.f}, {1920.f, 8.f}}, kEdge);
    for (int lane = 1; lane <= 2; ++lane) {
        // Two lines at -93 and -186 split the 280-high band into three nearly equal lanes.
        const float y = -static_cast<float>(lane) * 93.f;
        // Dashes start every 165 units, from 40 to 40 + 11 * 165 = 1855, so the row spans the 1920
        // width.
        for (int dash = 0; dash < 12; ++dash) {
            UiKit::Picture("Stripe", road,
                             Place{UiKit::TopLeft, {40.f + static_cast<float>(dash) * 165.f, y + 4.f}, {95.f, 8.f}},
                             kStripe);
        }
    }
}

}  // namespace

BootScreen BuildBootScene() {
    BootScreen made;
    eng::GameObject* root = eng::CreateRectObject("BootCanvas");
    root->SetActive(false);
    made.canvas = root;
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetScaleMode(eng::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1920.f, 1080.f});
    // Matching height alone keeps the layout 1080 units tall on any screen shape; just the visible
    // width changes.
    canvas->SetMatchWidthOrHeight(1.f);
    eng::Transform* c = root->transform();

    UiKit::Backdrop("Backdrop", c, kNight);
    BuildRoad(c);
    UiKit::Label("Title", c, Place{UiKit::Top, {0.f, -170.f}, {1400.f, 220.f}}, "VELOQ", 200,
                   eng::TextAnchor::MiddleCenter, UiKit::Palette::Accent);
    UiKit::Label("Tagline", c, Place{UiKit::Top, {0.f, -390.f}, {1400.f, 70.f}}, "HIGHWAY RIDER", 52,
                   eng::TextAnchor::MiddleCenter, kMuted);

    eng::Slider* bar = UiKit::MakeSlider("LoadingBar", c, Place{UiKit::Bottom, {0.f, 150.f}, {1200.f, 34.f}},
                                           false, UiKit::Palette::Accent);
    bar->SetMinValue(0.f);
    bar->SetMaxValue(1.f);
    bar->SetValueWithoutNotify(0.f);
    eng::Text* percent = UiKit::Label("LoadText", c, Place{UiKit::Bottom, {0.f, 215.f}, {600.f, 70.f}}, "0%", 56);
    UiKit::Label("Hint", c, Place{UiKit::Bottom, {0.f, 85.f}, {1200.f, 50.f}}, "Warming up the garage", 34,
                   eng::TextAnchor::MiddleCenter, kMuted);

    eng::GameObject* loaderObject = eng::GameObject::Create("LoadScene");
    // Switched off before LoadScene is added, so its Start cannot run until the bar and the text
    // are assigned.
    loaderObject->SetActive(false);
    made.loader = loaderObject->AddComponent<LoadScene>();
    made.loader->loadingBar = bar;
    made.loader->loadText = percent;

    // Made before the loader is switched on, because LoadScene polls AdsUtil::Instance() and would
    // count a missing manager as an ad that is not ready.
    AdsUtil::EnsureCreated();
    root->SetActive(true);
    loaderObject->SetActive(true);
    return made;
}

void RegisterBootScene() {
    // The returned BootScreen is dropped here; it serves callers that build the screen directly.
    eng::SceneManager::RegisterScene(kBootScene, "Boot", [] { BuildBootScene(); });
}

}  // namespace boot_content
