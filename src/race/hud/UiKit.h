// Small builders for the race screens: panels, labels, buttons, sliders and
// toggles made of the UI core's widgets, placed against a point of their
// parent (a corner, an edge or the centre) in canvas units. The race canvas
// is laid out for a 1920 x 1080 reference screen.
//
// Every object gets the name it is given, so tests and the renderer find
// any label or button by name (FindDeep also looks into hidden panels).
// Labels never take pointer hits, so text on a button does not shield it;
// full-screen overlays that only show something are made the same way.
#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Slider;
class Toggle;
class Transform;
}  // namespace eng

namespace UiKit {

// Where a rectangle sits: `anchor` is a point of the parent (0..1 on each
// axis) that is also the rectangle's own pivot, so {0, 1} with a position
// of {40, -40} puts the rectangle's top-left corner 40 units in from the
// parent's top-left corner.
struct Place {
    eng::Vector2 anchor{0.5f, 0.5f};
    eng::Vector2 position{};
    eng::Vector2 size{100.f, 100.f};
};

inline constexpr eng::Vector2 TopLeft{0.f, 1.f};
inline constexpr eng::Vector2 Top{0.5f, 1.f};
inline constexpr eng::Vector2 TopRight{1.f, 1.f};
inline constexpr eng::Vector2 Left{0.f, 0.5f};
inline constexpr eng::Vector2 Centre{0.5f, 0.5f};
inline constexpr eng::Vector2 Right{1.f, 0.5f};
inline constexpr eng::Vector2 BottomLeft{0.f, 0.f};
inline constexpr eng::Vector2 Bottom{0.5f, 0.f};
inline constexpr eng::Vector2 BottomRight{1.f, 0.f};

// The house colours of the race screens.
namespace Palette {
inline constexpr eng::Color Panel{0.05f, 0.07f, 0.11f, 0.88f};
inline constexpr eng::Color Dim{0.f, 0.f, 0.f, 0.6f};
inline constexpr eng::Color Button{0.12f, 0.45f, 0.85f, 1.f};
inline constexpr eng::Color Accent{1.f, 0.72f, 0.1f, 1.f};
inline constexpr eng::Color Reward{0.2f, 0.75f, 0.3f, 1.f};
inline constexpr eng::Color Danger{0.85f, 0.2f, 0.2f, 1.f};
inline constexpr eng::Color Track{1.f, 1.f, 1.f, 0.25f};
inline constexpr eng::Color Text{1.f, 1.f, 1.f, 1.f};
}  // namespace Palette

// An empty rectangle.
eng::GameObject* Rect(std::string name, eng::Transform* parent, const Place& at);
// An empty rectangle that fills its parent.
eng::GameObject* Fill(std::string name, eng::Transform* parent);
// A coloured (optionally sprite-drawn) rectangle. Pictures take pointer
// hits, so a panel blocks what lies beneath it.
eng::Image* Picture(std::string name, eng::Transform* parent, const Place& at, eng::Color color,
                    std::string sprite = "");
// A picture filling its parent; `blocksPointers` false for overlays.
eng::Image* Backdrop(std::string name, eng::Transform* parent, eng::Color color,
                     bool blocksPointers = true, std::string sprite = "");
eng::Text* Label(std::string name, eng::Transform* parent, const Place& at, std::string text,
                 int fontSize, eng::TextAnchor align = eng::TextAnchor::MiddleCenter,
                 eng::Color color = Palette::Text);
// A button with a caption child named "Label".
eng::Button* MakeButton(std::string name, eng::Transform* parent, const Place& at,
                        std::string caption, eng::Color color = Palette::Button, int fontSize = 40);
// A horizontal 0..1 slider: a track, a fill and, when interactive, a
// handle. Gauges (not interactive) take no pointer hits at all.
eng::Slider* MakeSlider(std::string name, eng::Transform* parent, const Place& at,
                        bool interactive, eng::Color fill = Palette::Accent);
// A toggle: a box with a checkmark child and a caption to its right.
eng::Toggle* MakeToggle(std::string name, eng::Transform* parent, const Place& at,
                        std::string caption);

// The first object named `name` at or below root, hidden ones included,
// depth first; nullptr when there is none.
eng::GameObject* FindDeep(eng::GameObject* root, std::string_view name);

}  // namespace UiKit
