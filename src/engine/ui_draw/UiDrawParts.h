// The UI drawer's pieces, shared by its source files. Not a public header.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"

namespace eng {

class OverlayCanvas;
class RectTransform;
class Text;
struct UiSprite;

namespace uidraw {

// A rectangle as placed on screen (rotation and scale included): the
// bottom-left corner and the two edge vectors, so (u, v) in the unit square
// maps to origin + u s + v t.
struct Frame {
    Vector2 origin, s, t;
    Vector2 At(float u, float v) const { return {origin.x + s.x * u + t.x * v, origin.y + s.y * u + t.y * v}; }
    float width() const;
    float height() const;
};
Frame FrameOf(RectTransform& rt);

// The part of the unit square a radial fill covers, as a fan: the centre
// first, then the boundary points in the fill's direction (corners
// included). Empty for an amount of 0; the whole square is not special-
// cased (a full fill gives the fan around the whole square).
std::vector<Vector2> RadialFillFan(Image::FillMethod method, int origin, bool clockwise, float amount);

// A sprite over an upright screen rectangle, nine-sliced when it has a
// border (corners of border x pixelsPerUnit pixels).
void DrawSprite(OverlayCanvas& out, const Rect& rect, const UiSprite& sprite, const Color& color, float pixelsPerUnit);

void DrawImage(OverlayCanvas& out, const Image& image, RectTransform& rt, const Color& color, const UiSprite* sprite);
// False when nothing could be drawn (no text, no size).
bool DrawLabel(OverlayCanvas& out, const Text& text, RectTransform& rt, const Color& color);

}  // namespace uidraw
}  // namespace eng
