/*
 * Turns a written number into a running count: GetNumber stores the label's value and blanks it to
 * 0, Count raises actNow, and Update then climbs until Finish closes the run. GetNumber has to
 * come before Count, because without a stored number the goal is 0 and the count ends on its first
 * frame. Finish also ends the slide animation, which lets the next label in the chain come in.
 */
#include "race/hud/Veloq_UICountAnimation.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Format.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/hud/Veloq_UIButtonSlideAnimation.h"
#include "race/hud/UiSound.h"

void Veloq_UICountAnimation::Awake() {
    if (!label) label = GetComponent<eng::Text>();
    RegisterCall("GetNumber", [this] { GetNumber(); });
    RegisterCall("Count", [this] { Count(); });
}

void Veloq_UICountAnimation::GetNumber() {
    eng::Text* text = label.get();
    if (!text) return;
    // The text is the only source of the number, and it is overwritten below, so a second call
    // before new text is written would read 0. Text that does not parse counts as 0.
    if (auto value = eng::Format::ParseFloat(text->text())) {
        originalValue = *value;
    } else {
        eng::Debug::LogWarning("Count animation on \"" + name() + "\": \"" + text->text() + "\" is not a number");
        originalValue = 0.f;
    }
    targetValue = 0.f;
    text->SetText("0");
}

void Veloq_UICountAnimation::Count() {
    if (!sound) {
        const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
        if (props) sound = UiSound::FindOrCreate(props->countingPointsAudioClip, true, true, true);
    }
    actNow = true;
}

void Veloq_UICountAnimation::Update() {
    if (!actNow || endedAnimation) return;
    eng::AudioSource* tick = sound.get();
    // A source that was found rather than made may be silent, for instance stopped by an earlier
    // count, so it is started here.
    if (tick && !tick->isPlaying()) tick->Play();
    // At 0.02 s per frame the number grows by 20, so 500 is reached in 25 frames, half a second.
    targetValue = eng::Mathf::MoveTowards(targetValue, originalValue, UnitsPerSecond * eng::Time::unscaledDeltaTime());
    if (eng::Text* text = label.get()) text->SetText(eng::Format::F(targetValue, 0));
    if (originalValue - targetValue <= 0.05f) Finish();
}

void Veloq_UICountAnimation::Finish() {
    if (eng::AudioSource* tick = sound.get()) tick->Stop();
    // Writes the stored number itself, since the count may stop up to 0.05 short of it.
    if (eng::Text* text = label.get()) text->SetText(eng::Format::F(originalValue, 0));
    if (auto* slide = GetComponentInParent<Veloq_UIButtonSlideAnimation>(true)) slide->endedAnimation = true;
    endedAnimation = true;
    actNow = false;
    SetEnabled(false);
}
