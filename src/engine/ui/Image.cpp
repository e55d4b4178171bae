/*
 * Keeps an image's fill settings in range, tests points against its round hit area and works out
 * what part a straight fill covers.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace eng {

void Image::SetFillAmount(float amount) {
    // NaN would pass through std::clamp, so the old amount stays.
    if (std::isnan(amount)) return;
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint) const {
    if (!roundHitArea_) return true;
    RectTransform* rt = rectTransform();
    const Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const Vector2 local = rt->ScreenToLocalPoint(screenPoint);
    // Dividing by the half sizes turns the ellipse into a unit circle: halfway out on both axes
    // gives 0.5, a hit; a corner gives 2, a miss.
    const float dx = (local.x - (r.x + r.width * 0.5f)) / (r.width * 0.5f);
    const float dy = (local.y - (r.y + r.height * 0.5f)) / (r.height * 0.5f);
    return dx * dx + dy * dy <= 1.0f;
}

void Image::SetFillOrigin(int origin) { fillOrigin_ = std::clamp(origin, 0, kFillOriginMax); }

Rect Image::FilledFraction() const {
    if (type_ != Type::Filled) return {0, 0, 1, 1};
    const float f = fillAmount_;
    switch (fillMethod_) {
        case FillMethod::Horizontal: return fillOrigin_ == 1 ? Rect(1 - f, 0, f, 1) : Rect(0, 0, f, 1);
        case FillMethod::Vertical: return fillOrigin_ == 1 ? Rect(0, 1 - f, 1, f) : Rect(0, 0, 1, f);
        default: return {0, 0, 1, 1};
    }
}

}  // namespace eng
