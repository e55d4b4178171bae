// Shared set-up for the render tests: a fresh runtime and fresh render
// settings for every test, and small builders for the objects they draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/Screen.h"
#include "engine/render/Render.h"

namespace rendertest {

class RenderTest : public RuntimeTest {
protected:
    // A camera at position looking along +z (or along `forward`).
    static eng::Camera* MakeCamera(const eng::Vector3& position = eng::Vector3::zero(),
                                   const std::string& tag = "MainCamera",
                                   const eng::Vector3& forward = eng::Vector3::forward()) {
        eng::GameObject* go = eng::GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform()->SetPosition(position);
        go->transform()->SetForward(forward);
        return go->AddComponent<eng::Camera>();
    }

    // A unit box with one material at position.
    static eng::MeshRenderer* MakeBox(const eng::Vector3& position,
                                      const eng::Vector3& size = eng::Vector3::one()) {
        eng::GameObject* go = eng::GameObject::Create("Box");
        go->transform()->SetPosition(position);
        go->AddComponent<eng::MeshFilter>(eng::MeshBuilder::Box(size));
        return go->AddComponent<eng::MeshRenderer>(std::make_shared<eng::Material>());
    }
};

}  // namespace rendertest
