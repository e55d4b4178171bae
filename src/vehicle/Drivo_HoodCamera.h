// Marks where a first-person (hood) camera sits on a vehicle. Cameras look
// for it on the player vehicle and use its position and rotation.
#pragma once

#include "engine/core/Behaviour.h"

class Drivo_HoodCamera final : public eng::Behaviour {};
