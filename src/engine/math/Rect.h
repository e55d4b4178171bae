// An axis-aligned 2D rectangle (x, y = the minimum corner) for screen and UI
// layout. Contains includes the minimum edges and excludes the maximum ones,
// so rectangles tiling the screen never both claim a point.
#pragma once

#include "engine/math/Vector2.h"

namespace eng {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    static constexpr Rect zero() { return {0, 0, 0, 0}; }

    // With a negative width or height the min/max accessors still give the
    // smaller/larger edge.
    constexpr float xMin() const { return width < 0.f ? x + width : x; }
    constexpr float xMax() const { return width < 0.f ? x : x + width; }
    constexpr float yMin() const { return height < 0.f ? y + height : y; }
    constexpr float yMax() const { return height < 0.f ? y : y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // True when the interiors overlap (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool operator==(const Rect& o) const = default;
};

}  // namespace eng
