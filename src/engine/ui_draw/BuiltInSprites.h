// The pictures the game's screens name, drawn at start-up: there are no
// image files. Each is white (with shading) on transparent, so an image's
// colour tints it.
//
//   ui_panel, hud_badge      rounded panels (nine-sliced)
//   ui_rounded               the rounded fill drawn for sprite names that
//                            have no picture (nine-sliced)
//   ui_circle                a disc lit from the top, for round buttons
//   ui_ring                  a ring (hud_nos_ring: the same, for the NOS
//                            gauge and its radial fill)
//   touch_round_pad          the touch pad's round form
//   fx_speed_lines           a fan of streaks from the centre
//   fx_broken_screen         a crack pattern from an impact point
//   touch_pad                a pressable pad with a rim (nine-sliced)
//   touch_steering_wheel     a wheel with three spokes and a top mark
//   touch_joystick_back / touch_joystick_handle   the stick's base and knob
//   touch_arrow_left / touch_arrow_right / touch_pedal_gas / touch_pedal_brake
//                            icons for the touch buttons
//   ui_quality_low / _mid / _high   a pill with one, two or three bars lit
//   ui_controls_0 / _1 / _2  the control choices, an icon at the left end
//                            of a pill: keys, arrow buttons, the wheel
//   avatar_man / avatar_woman   the player's head and shoulders on a disc
//
// Drawing is deterministic (the cracks have a fixed seed) and takes a few
// milliseconds.
#pragma once

#include <string_view>

namespace eng {

namespace SpriteNames {
inline constexpr std::string_view RoundedFallback = "ui_rounded";
inline constexpr std::string_view Circle = "ui_circle";
inline constexpr std::string_view Ring = "ui_ring";
inline constexpr std::string_view SpeedLines = "fx_speed_lines";
inline constexpr std::string_view BrokenScreen = "fx_broken_screen";
}  // namespace SpriteNames

// Draws and registers every built-in sprite (again: replaces them).
void RegisterBuiltInSprites();

}  // namespace eng
