// The pictures of the race scenes on the level screen, rendered at start-up
// from the scenes' own road pieces: a few pieces of the theme's highway
// with their scenery, seen from above the carriageway, under the sky, sun
// and ambient light of the theme's first daytime race scene.
//
// Registered in the UI's sprite store as "scene_downtown" (the city) and
// "scene_coastline" (the coast), the names the level panel shows. Only a
// game with a renderer makes them. Like the bike pictures, the pieces are
// built under an inactive stage (nothing wakes), drawn offscreen and
// destroyed. Main thread, GL context current, outside a frame.
#pragma once

#include <memory>
#include <string_view>

#include "content/world/RoadContent.h"

namespace eng {
class GlRenderer;
class OverlayImage;
}  // namespace eng

namespace ScenePictures {

inline constexpr int Width = 320;
inline constexpr int Height = 180;

// The sprite name the level panel uses for a theme.
std::string_view SpriteName(world_content::RoadTheme theme);

// The picture of one theme; nullptr (logged) when it cannot be drawn.
std::shared_ptr<eng::OverlayImage> Render(eng::GlRenderer& renderer, world_content::RoadTheme theme,
                                          int width = Width, int height = Height);

// Renders and registers both themes' pictures; returns how many.
int RegisterAll(eng::GlRenderer& renderer);

}  // namespace ScenePictures
