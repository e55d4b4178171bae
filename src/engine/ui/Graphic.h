// The base of everything the UI draws (images, texts): a colour, whether it
// takes pointer hits, and the tint a selectable's state puts on it.
//
// A renderer draws it with EffectiveColor() inside rectTransform()'s screen
// rectangle, in its canvas's draw order. The event system hits it when it
// is a raycast target on an active object, enabled, not inside a canvas
// group that lets raycasts through, inside every RectMask2D above it, and
// the point is inside its (possibly rotated) rectangle.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace eng {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Set by a Selectable's colour transition; multiplies into the colour.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }

    // colour x tint, with the alpha of the canvas groups above multiplied in.
    Color EffectiveColor() const;

    // Adds one when the object has none yet.
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // A finer hit test than the rectangle; the default accepts every point.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const {
        (void)screenPoint;
        return true;
    }

    void Awake() override;

protected:
    Graphic() = default;

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace eng
