// Slides a label (or button) in from off screen to where it was laid out,
// at 5000 canvas units per real second, with a whoosh. At creation the
// label's laid-out position is remembered as its rest and the label is put
// off screen on its side (x = -2000 / 2000 or y = 1000 / -1000, the other
// axis kept); "Animate" (a message, or enabling with actWhenEnabled) starts
// it. A slide waits for `playWhenThisEnds` to end first, which is how the
// results labels come in one after another. On arrival a count animation on
// the label starts counting and ends this slide when it is done; without
// one the slide ends at once. An ended slide disables itself unless
// actWhenEnabled, which replays it on every enabling.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace eng {
class AudioSource;
class RectTransform;
}  // namespace eng

class Veloq_UIButtonSlideAnimation : public eng::Behaviour {
public:
    enum class SlideFrom { Left, Right, Top, Buttom };

    static constexpr float UnitsPerSecond = 5000.f;

    SlideFrom slideFrom = SlideFrom::Left;
    bool actWhenEnabled = false;
    bool playSound = true;
    bool actNow = false;
    bool endedAnimation = false;
    eng::Ref<Veloq_UIButtonSlideAnimation> playWhenThisEnds;

    eng::Vector2 restPosition;
    eng::Ref<eng::AudioSource> sound;

    void Animate();
    // The off-screen start of this slide for a rest position.
    static eng::Vector2 OffScreen(SlideFrom from, eng::Vector2 rest);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void MoveOffScreen();
    eng::RectTransform* Rect() const;
};
