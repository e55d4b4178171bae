/*
 * Forwards to the shared AudioSystem, which holds the enabled listeners as well as the volume and
 * pause settings, so those settings outlive any single listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace eng {

// Removes the listener here too, so AudioSystem is not left with a destroyed object.
AudioListener::~AudioListener() { AudioSystem::Get().RemoveListener(*this); }

void AudioListener::OnEnable() { AudioSystem::Get().AddListener(*this); }

void AudioListener::OnDisable() { AudioSystem::Get().RemoveListener(*this); }

float AudioListener::volume() { return AudioSystem::Get().listenerVolume(); }

void AudioListener::SetVolume(float value) { AudioSystem::Get().SetListenerVolume(value); }

bool AudioListener::pause() { return AudioSystem::Get().listenerPaused(); }

void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetListenerPaused(paused); }

}  // namespace eng
