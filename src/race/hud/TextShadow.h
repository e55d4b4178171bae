// A drop shadow for a HUD label, so white figures stay readable over white
// lane dashes and bright skies: a dark copy of the label drawn just before
// it (its preceding sibling), offset down and to the right. Each frame it
// takes the label's text, size, style and alignment, and shows only while
// the label does.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

class TextShadow : public eng::Behaviour {
public:
    static constexpr float Offset = 4.f;

    eng::Ref<eng::Text> source;

    // Gives `label` a shadow; returns the shadow's text.
    static eng::Text* Add(eng::Text* label);
    // Copies the label's look now.
    void Follow();

protected:
    void LateUpdate() override { Follow(); }
};
