// A small button choosing the engine's quality level (Low, Medium, High).
// Every frame it shows its own colour, or the highlight colour while its
// level is the engine's. A click sets the level and stores it as the
// quality choice; the button on the same object calls OnClick.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace eng {
class Button;
}

class Veloq_UIGraphicsButton : public eng::Behaviour {
public:
    enum class GraphicsLevel { Low = 0, Medium = 1, High = 2 };

    static constexpr eng::Color HighlightColor{0.667f, 1.f, 0.f, 1.f};

    GraphicsLevel _graphicsLevel = GraphicsLevel::Low;
    eng::Ref<eng::Button> button;
    eng::Color defaultColor = eng::Color::white();

    void OnClick();

protected:
    void Start() override;
    void Update() override;
};
