// A picture: a sprite (by name, from the sprite store the renderer keeps)
// tinted by the colour. Filled images show only fillAmount of the sprite,
// cut as fillMethod says, which is how gauges and radial timers are drawn.
// With no sprite the renderer fills the rectangle with the colour.
//
// A round image (a round button, a dial) can take pointer hits only inside
// the ellipse its rectangle bounds, so the corners of the square around it
// pass hits through to what lies beneath.
#pragma once

#include <string>
#include <utility>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Where the fill starts: for Horizontal 0 left, 1 right; for Vertical
    // 0 bottom, 1 top; for the radial methods 0 bottom, 1 right, 2 top,
    // 3 left.
    static constexpr int kFillOriginMax = 3;

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name) { sprite_ = std::move(name); }
    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Clamped to 0..1; a value that is not a number is refused.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);  // clamped to 0..kFillOriginMax
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    bool roundHitArea() const { return roundHitArea_; }
    void SetRoundHitArea(bool v) { roundHitArea_ = v; }
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

    // The part of the rectangle a filled horizontal or vertical image covers,
    // as fractions of its rectangle (x, y, width, height in 0..1); the whole
    // rectangle for other types and for radial fills.
    Rect FilledFraction() const;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    bool roundHitArea_ = false;
};

}  // namespace eng
