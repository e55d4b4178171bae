/*
 * Hands an opened OpenAL device to the audio system, which then owns it, and finds it again later.
 * Both install functions call SetBackend only once the device is open, so a failure leaves the
 * current backend in place.
 */
#include "engine/audio_openal/OpenALInstall.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
// At exit the output device is closed before OpenAL's own clean-up runs, so
// a device that writes a file (the wave writer) finishes it.
void CloseDeviceAtExit() {
    // The lookup is made at exit, so a backend of another kind installed since is left alone.
    if (InstalledOpenALBackend()) AudioSystem::Get().SetBackend(nullptr);
}
}  // namespace

bool InstallOpenALBackend(const OpenALAudioOptions& options) {
    auto backend = std::make_unique<OpenALAudioBackend>(options);
    if (!backend->isOpen()) {
        Debug::LogWarning("Audio: no sound device; the game runs silent");
        return false;
    }
    AudioSystem::Get().SetBackend(std::move(backend));
    // A static initialiser runs once, so repeated installs do not register the handler again.
    static const bool closeAtExit = std::atexit(CloseDeviceAtExit) == 0;
    if (!closeAtExit) Debug::LogWarning("Audio: the device cannot be closed at exit");
    return true;
}

OpenALAudioBackend* InstallOpenALLoopback(int sampleRate, int maxVoices) {
    std::unique_ptr<OpenALAudioBackend> backend = OpenALAudioBackend::CreateLoopback(sampleRate, maxVoices);
    if (!backend) {
        Debug::LogWarning("Audio: no loopback device; sound is not rendered");
        return nullptr;
    }
    // Taken before the move, which empties the unique_ptr.
    OpenALAudioBackend* raw = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    return raw;
}

OpenALAudioBackend* InstalledOpenALBackend() {
    return dynamic_cast<OpenALAudioBackend*>(&AudioSystem::Get().backend());
}

}  // namespace eng
