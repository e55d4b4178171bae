// The recipes behind the sound bank, grouped by where the sounds are heard.
// Each appends its clips to `out` in the bank's order (see
// SynthesisedSounds.cpp).
#pragma once

#include <memory>
#include <vector>

namespace eng {
class AudioClip;
}

namespace content::sounds {

using ClipList = std::vector<std::shared_ptr<eng::AudioClip>>;

// Bike, traffic, crashes, horn and siren.
void AddVehicleSounds(ClipList& out);
// Bomb beep, near miss and the interface sounds.
void AddEffectSounds(ClipList& out);
// The menu and race music loops.
void AddMusic(ClipList& out);

}  // namespace content::sounds
