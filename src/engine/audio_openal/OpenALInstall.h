// Putting the OpenAL device behind the audio system, for main() and tools.
//
// The windowed game calls InstallOpenALBackend() once at start: on a machine
// without a working sound driver it logs why and keeps the null backend, so
// the game runs (silently) either way. Headless runs that record their sound
// install a loopback device instead and render it frame by frame (see
// LoopbackRecorder).
#pragma once

#include "engine/audio_openal/OpenALAudioBackend.h"

namespace eng {

// Opens the output device and installs it. False, with the null backend
// kept (and a warning logged), when no device could be opened.
bool InstallOpenALBackend(const OpenALAudioOptions& options = {});

// Installs a loopback device rendering at sampleRate. Returns it (owned by
// the audio system), or nullptr with the null backend kept.
OpenALAudioBackend* InstallOpenALLoopback(int sampleRate = 48000, int maxVoices = 64);

// The installed backend when it is an OpenAL one, else nullptr. Ask again
// rather than keep the pointer: installing another backend destroys it.
OpenALAudioBackend* InstalledOpenALBackend();

}  // namespace eng
