// Counts a number label up from 0 to the number it held, at 1000 units per
// real second (it runs while the game is frozen), with a looping tick that
// ignores the listener's pause and volume.
//
// Driven by name: "GetNumber" takes the label's number and shows 0; "Count"
// starts counting (the slide animation on the label sends it when the label
// has slid in). At the end the label shows the number with no decimals, the
// label's slide animation and this one are marked ended, and the component
// disables itself: put count animations on whole-number labels only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

class Veloq_UICountAnimation : public eng::Behaviour {
public:
    static constexpr float UnitsPerSecond = 1000.f;

    float originalValue = 0.f;  // the number to reach
    float targetValue = 0.f;    // the number shown
    bool actNow = false;        // counting
    bool endedAnimation = false;

    eng::Ref<eng::Text> label;
    eng::Ref<eng::AudioSource> sound;

    void GetNumber();
    void Count();

protected:
    void Awake() override;
    void Update() override;

private:
    void Finish();
};
