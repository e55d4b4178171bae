// The pictures of the bikes on the shop's list items, rendered from each
// bike's own template at start-up: a three-quarter view from the front
// right, lit by a key and a fill light, on a transparent background.
//
// Each picture is registered in the UI's sprite store under the bike's
// `CarSprite` name, so an image naming that sprite shows the bike. Only a
// game with a renderer makes them; in a headless run no sprite has pixels.
//
// The bike is built dormant (its controllers never wake, nothing is
// registered, no sound plays) and without its rider, drawn into an
// offscreen image at twice the size and filtered down for smooth edges,
// then destroyed: the scene is as it was. Main thread, GL context current,
// outside a frame.
#pragma once

#include <memory>
#include <string_view>

namespace eng {
class GlRenderer;
class OverlayImage;
}  // namespace eng

namespace BikePictures {

inline constexpr int Width = 256;
inline constexpr int Height = 160;

// The picture of one bike template; nullptr (logged) for an unknown
// template or when the renderer cannot draw offscreen.
std::shared_ptr<eng::OverlayImage> Render(eng::GlRenderer& renderer, std::string_view templateName,
                                          int width = Width, int height = Height);

// Renders every bike of the catalog and registers its picture under its
// CarSprite (entries without a sprite name are skipped). Registers the
// bike templates first when needed. Returns how many were registered.
int RegisterAll(eng::GlRenderer& renderer);

}  // namespace BikePictures
