/*
 * Works out a graphic's drawn colour and makes sure its object has a rectangle, adding one on
 * Awake or on request.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

Color Graphic::EffectiveColor() const {
    Color c = color_ * tint_;
    // Groups scale only the alpha: 0.5 under 0.5 gives 0.25.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

RectTransform* Graphic::rectTransform() const {
    auto* rt = GetComponent<RectTransform>();
    return rt ? rt : gameObject()->AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

void Graphic::Awake() { rectTransform(); }

}  // namespace eng
