// Shared set-up for the OpenGL backend tests: an offscreen window with a GL
// context (SDL's offscreen driver, so no display is needed), a fresh
// renderer and render module per test, and helpers that read the frame
// back and look at its pixels.
//
// When no context can be made the tests skip with the reason; on the CI
// machines (Mesa llvmpipe) they run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/input/Screen.h"
#include "engine/render/Render.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/overlay/ScreenEffects.h"
#include "engine/window/Window.h"

namespace gltest {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A frame read back from the renderer, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // x from the left, y from the BOTTOM (the frame's pixel convention).
    Rgb At(int x, int y) const {
        const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    // Mean colour of the box [x0, x1) x [y0, y1), bottom-left origin.
    Rgb Mean(int x0, int y0, int x1, int y1) const {
        long r = 0, g = 0, b = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                r += c.r;
                g += c.g;
                b += c.b;
                ++n;
            }
        }
        if (n == 0) return {};
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }
    // Pixels that differ from `other` by more than tolerance in some channel.
    int CountDifferent(const Image& other, int tolerance = 8) const {
        int count = 0;
        for (size_t i = 0; i + 3 < rgba.size() && i + 3 < other.rgba.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(rgba[i + c] - other.rgba[i + c]) > tolerance) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
};

inline bool Near(const Rgb& c, int r, int g, int b, int tolerance) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// One offscreen window for the whole test program: making a context costs
// more than a test.
inline eng::Window* SharedWindow(std::string* why) {
    static std::unique_ptr<eng::Window> window;
    static std::string reason;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        eng::WindowSettings settings;
        settings.title = "render test";
        settings.width = 320;
        settings.height = 180;
        settings.resizable = false;
        settings.vsync = false;
        settings.offscreen = true;
        window = eng::Window::Open(settings, &reason);
    }
    if (why) *why = reason;
    if (window) window->MakeCurrent();
    return window.get();
}

class GlTest : public RuntimeTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;

    void SetUp() override {
        RuntimeTest::SetUp();
        std::string why;
        window_ = SharedWindow(&why);
        if (!window_) GTEST_SKIP() << "no offscreen GL context: " << why;
        eng::Screen::SetSize(kWidth, kHeight);
        auto renderer = std::make_unique<eng::GlRenderer>();
        renderer_ = renderer.get();
        ASSERT_TRUE(renderer_->ok()) << "the renderer did not start on " << window_->contextDescription();
        renderer_->SetOutputSize(kWidth, kHeight);
        module_ = std::make_unique<eng::RenderModule>(std::move(renderer));
    }
    void TearDown() override {
        module_.reset();
        RuntimeTest::TearDown();
    }

    // Draws one frame and reads it back.
    Image Frame() {
        module_->DrawFrame(1.f / 60.f, 1.f / 60.f);
        Image img;
        EXPECT_TRUE(renderer_->ReadPixels(img.rgba, img.width, img.height));
        return img;
    }
    const eng::RenderStats& stats() const { return module_->lastFrameStats(); }

    // --- scene builders --------------------------------------------------------
    static eng::Camera* MakeCamera(const eng::Vector3& position, const eng::Vector3& euler = {0, 0, 0}) {
        eng::GameObject* go = eng::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<eng::Camera>();
    }
    static std::shared_ptr<eng::Material> MakeMaterial(const eng::Color& color,
                                                       const eng::Color& emission = eng::Color::black(),
                                                       const std::string& shader = "Standard") {
        auto m = std::make_shared<eng::Material>(shader, "Test");
        m->color = color;
        m->emissionColor = emission;
        return m;
    }
    static eng::MeshRenderer* MakeObject(std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> material,
                                         const eng::Vector3& position, const eng::Vector3& euler = {0, 0, 0}) {
        eng::GameObject* go = eng::GameObject::Create("Object");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        go->AddComponent<eng::MeshFilter>(std::move(mesh));
        return go->AddComponent<eng::MeshRenderer>(std::move(material));
    }
    static eng::Light* MakeSun(const eng::Vector3& euler, float intensity = 1.f) {
        eng::GameObject* go = eng::GameObject::Create("Sun");
        go->transform()->SetEulerAngles(euler);
        eng::Light* sun = go->AddComponent<eng::Light>(eng::LightType::Directional);
        sun->intensity = intensity;
        eng::RenderSettings::SetSun(sun);
        return sun;
    }

    eng::Window* window_ = nullptr;
    eng::GlRenderer* renderer_ = nullptr;  // owned by module_
    std::unique_ptr<eng::RenderModule> module_;
};

}  // namespace gltest
