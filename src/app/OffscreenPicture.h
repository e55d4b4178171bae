// Drawing a small picture offscreen for the UI: the common half of the
// bike and scene pictures made at start-up.
//
// The caller builds its objects (dormant, under an inactive stage), a
// camera and its lights; Render draws what lies under a root at twice the
// size with the caller's ambient light and sun, fog off, puts the scene's
// render settings back, and filters the image down for smooth edges. The
// caller destroys its objects afterwards. Main thread, GL context current,
// outside a frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {
class Camera;
class GameObject;
class GlRenderer;
class Light;
class MeshRenderer;
class OverlayImage;
}  // namespace eng

namespace OffscreenPicture {

// The picture is drawn this many times larger in each direction.
inline constexpr int Supersample = 2;

struct Shot {
    eng::Camera* camera = nullptr;
    eng::Vector3 eye;
    std::vector<eng::Light*> lights;
    // The render settings in force for the moment of the draw.
    eng::Light* sun = nullptr;
    eng::Color ambient;
    // A clear colour that marks the background: its pixels come out
    // transparent. Without one, the picture is opaque.
    std::optional<std::array<uint8_t, 3>> key;
    // Renderers under the root this rejects are left out.
    std::function<bool(const eng::MeshRenderer&)> leaveOut;
};

// The picture of what is under `root`, width x height; nullptr when the
// renderer cannot draw offscreen.
std::shared_ptr<eng::OverlayImage> Render(eng::GlRenderer& renderer, const Shot& shot, eng::GameObject& root,
                                          int width, int height);

// Registers a picture in the UI's sprite store; false for none.
bool Register(const std::string& spriteName, std::shared_ptr<eng::OverlayImage> picture);

}  // namespace OffscreenPicture
