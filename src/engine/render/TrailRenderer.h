// A ribbon left behind a moving object (tail-light streaks, nitro trails).
//
// While `emitting`, the render module adds a point at the object's
// position whenever it has moved at least minVertexDistance from the last
// point; each point lives `time` seconds of game time. The ribbon narrows
// from startWidth at the newest point to endWidth at the oldest and fades
// from startColor to endColor. Deactivating the object keeps the points;
// Clear() drops them. With autodestruct the object is destroyed once the
// trail has emptied after having had points.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace eng {

class TrailRenderer final : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    bool emitting = true;
    float time = 5.f;
    float startWidth = 1.f;
    float endWidth = 1.f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float minVertexDistance = 0.1f;
    bool autodestruct = false;

    // Points oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    // Seconds since point index was laid.
    float GetAge(int index) const;
    // Width and colour at a point by its age along the trail (0 newest,
    // 1 oldest).
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    void Clear() { points_.clear(); }
    // Room for this many points ahead of time (a trail laid during play then
    // allocates nothing until it grows past it).
    void Reserve(size_t points) { points_.reserve(points); }
    // Moves every point by offset (the floating origin uses this so a shift
    // of the world does not leave a streak across it).
    void ShiftPoints(const Vector3& offset);

    // Ages the points by dt and, while emitting, adds one at the current
    // position. Called by the render module once per frame.
    void Advance(float dt);

    // The box around the points (and the object's position).
    Bounds bounds() const override;
    // Triangles the ribbon needs: two per segment.
    size_t triangleCount() const { return points_.size() > 1 ? (points_.size() - 1) * 2 : 0; }

private:
    struct Point {
        Vector3 position;
        float age = 0.f;
    };
    std::vector<Point> points_;
    bool hadPoints_ = false;
};

}  // namespace eng
