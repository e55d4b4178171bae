/*
 * Draws the meshes under a root into an enlarged pixel buffer and averages it down to a UI image.
 * Render gathers the camera data and draw list, swaps the global render settings for the shot's
 * own during the draw, then passes the pixels to Downsample. Register is a separate step that
 * files the finished image under a sprite name, and it accepts the null that a failed draw
 * returns.
 */
#include "app/OffscreenPicture.h"

#include "engine/core/Core.h"
#include "engine/overlay/OverlayImage.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render_gl/GlRenderer.h"
#include "engine/ui_draw/SpriteStore.h"

namespace OffscreenPicture {
namespace {

// Averages each block of Supersample^2 pixels; key-coloured pixels count
// as transparent, so an outline gets soft edges. The result is stored
// bottom row first, as overlay images are.
std::shared_ptr<eng::OverlayImage> Downsample(const std::vector<uint8_t>& big, int width, int height,
                                              const std::optional<std::array<uint8_t, 3>>& key) {
    auto image = std::make_shared<eng::OverlayImage>(width, height);
    const int bigWidth = width * Supersample;
    for (int y = 0; y < height; ++y) {
        // The big buffer is read from its first row while the output fills from its last, which
        // turns the picture over into the overlay's row order.
        uint8_t* out = image->row(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            int sum[3] = {0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < Supersample; ++sy) {
                for (int sx = 0; sx < Supersample; ++sx) {
                    const size_t i = (static_cast<size_t>(y * Supersample + sy) * static_cast<size_t>(bigWidth) +
                                      static_cast<size_t>(x * Supersample + sx)) *
                                     4;
                    // The match is exact on the three colour channels and ignores alpha, so an
                    // object pixel of exactly the key colour also turns transparent.
                    if (key && big[i] == (*key)[0] && big[i + 1] == (*key)[1] && big[i + 2] == (*key)[2]) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += big[i + static_cast<size_t>(c)];
                    ++covered;
                }
            }
            uint8_t* px = out + static_cast<size_t>(x) * 4;
            // A block of nothing but key pixels has no colour to average; leaving here also avoids
            // a division by zero.
            if (covered == 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
                continue;
            }
            // Dividing by the covered pixels alone keeps the key colour out of the edges. With 3
            // of 4 pixels covered, each with red 200, red is 600 / 3 = 200 and alpha is 255 * 3 /
            // 4 = 191.
            for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(sum[c] / covered);
            px[3] = static_cast<uint8_t>(255 * covered / (Supersample * Supersample));
        }
    }
    image->MarkModified();
    return image;
}

}  // namespace

std::shared_ptr<eng::OverlayImage> Render(eng::GlRenderer& renderer, const Shot& shot, eng::GameObject& root,
                                          int width, int height) {
    const int bigWidth = width * Supersample, bigHeight = height * Supersample;
    eng::CameraRenderData data;
    data.camera = shot.camera;
    data.view = shot.camera->worldToCameraMatrix();
    data.projection = shot.camera->projectionMatrix();
    data.position = shot.eye;
    data.pixelWidth = bigWidth;
    data.pixelHeight = bigHeight;
    data.lights = shot.lights;
    for (eng::MeshRenderer* mr : root.GetComponentsInChildren<eng::MeshRenderer>(true)) {
        eng::Mesh* mesh = mr->mesh();
        // Only the object's own active flag is asked, since everything here lies under an inactive
        // stage and would otherwise be skipped.
        if (!mr->enabled() || !mesh || mesh->triangleCount() == 0 || !mr->gameObject()->activeSelf()) continue;
        if (shot.leaveOut && shot.leaveOut(*mr)) continue;
        data.meshes.push_back({mr, mesh, mr->transform()->localToWorldMatrix(),
                               eng::Vector3::Distance(mr->transform()->position(), shot.eye)});
    }

    // The picture's own light, whatever scene is loaded.
    const eng::Color ambient = eng::RenderSettings::ambientLight();
    const bool fog = eng::RenderSettings::fog();
    eng::Light* sun = eng::RenderSettings::sun();
    eng::RenderSettings::SetAmbientLight(shot.ambient);
    eng::RenderSettings::SetFog(false);
    eng::RenderSettings::SetSun(shot.sun);

    std::vector<uint8_t> pixels;
    const bool drawn = renderer.RenderToImage(data, bigWidth, bigHeight, pixels);

    eng::RenderSettings::SetAmbientLight(ambient);
    eng::RenderSettings::SetFog(fog);
    eng::RenderSettings::SetSun(sun);
    // Checked only after the settings are put back, so a failed draw leaves the scene's light and
    // fog as they were.
    if (!drawn) return nullptr;
    return Downsample(pixels, width, height, shot.key);
}

bool Register(const std::string& spriteName, std::shared_ptr<eng::OverlayImage> picture) {
    if (!picture) return false;
    eng::SpriteStore::Register(spriteName, eng::UiSprite{std::move(picture), 0.f});
    return true;
}

}  // namespace OffscreenPicture
