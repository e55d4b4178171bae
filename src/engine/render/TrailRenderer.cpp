/*
 * Keeps a time-ordered list of points behind a moving object: Advance ages them all, drops expired
 * ones from the front and appends the current position at the back, so the oldest stay first.
 * Drawing code reads the points by index and asks WidthAt and ColorAt for the look at a normalised
 * age. The object stays in the render registry from construction to destruction.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

TrailRenderer::TrailRenderer() { detail::TrailRenderers().Add(this); }

TrailRenderer::~TrailRenderer() { detail::TrailRenderers().Remove(this); }

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<size_t>(index)].position;
}

float TrailRenderer::GetAge(int index) const {
    if (index < 0 || index >= positionCount()) return 0.f;
    return points_[static_cast<size_t>(index)].age;
}

float TrailRenderer::WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }

Color TrailRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

void TrailRenderer::ShiftPoints(const Vector3& offset) {
    for (Point& p : points_) p.position += offset;
}

void TrailRenderer::Advance(float dt) {
    // The negated test also turns a NaN dt into 0, which would otherwise spoil the age of every
    // point.
    if (!(dt >= 0.f)) dt = 0.f;
    // With life 0 every point expires at once and no new one is laid.
    const float life = time > 0.f ? time : 0.f;
    for (Point& p : points_) p.age += dt;
    // Oldest first, so the expired ones are a prefix.
    size_t expired = 0;
    while (expired < points_.size() && points_[expired].age >= life) ++expired;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));

    Transform* t = transform();
    if (emitting && t && life > 0.f) {
        Vector3 here = t->position();
        float minDistance = minVertexDistance > 0.f ? minVertexDistance : 0.f;
        if (points_.empty() ||
            (here - points_.back().position).sqrMagnitude() >= minDistance * minDistance) {
            points_.push_back({here, 0.f});
            hadPoints_ = true;
        }
    }
    // A trail that has not laid a point yet must not destroy its object, hence hadPoints_.
    if (autodestruct && hadPoints_ && points_.empty() && gameObject() && !isDestroyed()) {
        hadPoints_ = false;
        Destroy(gameObject());
    }
}

Bounds TrailRenderer::bounds() const {
    Transform* t = transform();
    Bounds b(t ? t->position() : Vector3::zero(), Vector3::zero());
    for (const Point& p : points_) b.Encapsulate(p.position);
    float w = std::max(startWidth, endWidth);
    if (w > 0.f && !points_.empty()) b.Expand(w);
    return b;
}

}  // namespace eng
