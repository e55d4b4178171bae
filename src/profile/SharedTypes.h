// Enumerations shared by the race, world, vehicle and garage code. Their
// numbers are stored ("SelectedModeIndex") and authored, so they count from 0
// in declaration order and must never be reordered.
#pragma once

enum class Mode { OneWay, TwoWay, TimeAttack, Bomb };

// Authored per race scene: lighting, traffic lights and headlights follow it.
enum class DayOrNight { Day, Night };

// Which side of the player a near miss or an impact happened on.
enum class Side { Left, Right, Center };
