/*
 * Moves a label from off screen to its remembered rest position, a step per frame in Update. Two
 * flags steer it: actNow lets the slide run once Animate has been called, and endedAnimation
 * closes it and releases any slide that waits for this one. Awake must run before either matters,
 * since it records the rest position. When a count animation shares the object, the slide stays
 * open after arriving until the counter sets endedAnimation from its side.
 */
#include "race/hud/Veloq_UIButtonSlideAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/hud/Veloq_UICountAnimation.h"
#include "race/hud/UiSound.h"

eng::Vector2 Veloq_UIButtonSlideAnimation::OffScreen(SlideFrom from, eng::Vector2 rest) {
    switch (from) {
        case SlideFrom::Left: return {-2000.f, rest.y};
        case SlideFrom::Right: return {2000.f, rest.y};
        case SlideFrom::Top: return {rest.x, 1000.f};
        case SlideFrom::Buttom: return {rest.x, -1000.f};
    }
    return rest;
}

eng::RectTransform* Veloq_UIButtonSlideAnimation::Rect() const { return GetComponent<eng::RectTransform>(); }

void Veloq_UIButtonSlideAnimation::Awake() {
    // The rest position has to be read before the label is moved away, or the off-screen point
    // would become the goal.
    if (eng::RectTransform* rt = Rect()) restPosition = rt->anchoredPosition();
    MoveOffScreen();
    RegisterCall("Animate", [this] { Animate(); });
}

void Veloq_UIButtonSlideAnimation::OnEnable() {
    // The first enabling comes straight after Awake, which already put the
    // label off screen; a replay starts from off screen again.
    if (!actWhenEnabled) return;
    // Without this a replay would stop at the first test in Update, as the previous run left the
    // flag set.
    endedAnimation = false;
    MoveOffScreen();
    Animate();
}

void Veloq_UIButtonSlideAnimation::MoveOffScreen() {
    if (eng::RectTransform* rt = Rect()) rt->SetAnchoredPosition(OffScreen(slideFrom, restPosition));
}

void Veloq_UIButtonSlideAnimation::Animate() {
    if (!sound) {
        const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
        if (props) sound = UiSound::FindOrCreate(props->labelSlideAudioClip, false, false, false);
    }
    actNow = true;
}

void Veloq_UIButtonSlideAnimation::Update() {
    if (endedAnimation) {
        if (!actWhenEnabled) SetEnabled(false);
        return;
    }
    if (!actNow) return;
    // A waiting slide stays off screen with actNow already set and goes on by itself later. If the
    // slide it waits for no longer exists, it does not wait.
    if (const Veloq_UIButtonSlideAnimation* before = playWhenThisEnds.get(); before && !before->endedAnimation) return;

    eng::RectTransform* rt = Rect();
    if (!rt) {
        // Without a rectangle there is nothing to move, so the slide counts as ended; otherwise
        // those chained behind it would wait forever.
        endedAnimation = true;
        return;
    }
    const eng::Vector2 at = rt->anchoredPosition();
    if (eng::Vector2::Distance(at, restPosition) > 0.05f) {
        // One whoosh per slide, not a restart every frame.
        if (eng::AudioSource* whoosh = sound.get(); playSound && whoosh && !whoosh->isPlaying()) whoosh->Play();
        // At 60 frames per second a step is about 83 units, so the 2000 units from the left edge
        // to a rest at x = 0 take 24 frames, or 0.4 s. MoveTowards does not overshoot, so a long
        // frame simply lands on the rest position.
        const eng::Vector2 next =
            eng::Vector2::MoveTowards(at, restPosition, UnitsPerSecond * eng::Time::unscaledDeltaTime());
        rt->SetAnchoredPosition(next);
        if (eng::Vector2::Distance(next, restPosition) > 0.05f) return;
    }

    if (eng::AudioSource* whoosh = sound.get()) whoosh->Stop();
    rt->SetAnchoredPosition(restPosition);
    auto* counter = GetComponent<Veloq_UICountAnimation>();
    // This point is reached again on every frame while the counter runs, so Count is sent only if
    // it is not counting yet.
    if (counter && counter->isActiveAndEnabled() && !counter->endedAnimation) {
        // The counter marks this slide ended when it has counted up.
        if (!counter->actNow) counter->Count();
    } else {
        endedAnimation = true;
        if (!actWhenEnabled) SetEnabled(false);
    }
}
