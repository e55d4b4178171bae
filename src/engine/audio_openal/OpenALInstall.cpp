#include "engine/audio_openal/OpenALInstall.h"

#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace eng {

bool InstallOpenALBackend(const OpenALAudioOptions& options) {
    auto backend = std::make_unique<OpenALAudioBackend>(options);
    if (!backend->isOpen()) {
        Debug::LogWarning("Audio: no sound device; the game runs silent");
        return false;
    }
    AudioSystem::Get().SetBackend(std::move(backend));
    return true;
}

OpenALAudioBackend* InstallOpenALLoopback(int sampleRate, int maxVoices) {
    std::unique_ptr<OpenALAudioBackend> backend = OpenALAudioBackend::CreateLoopback(sampleRate, maxVoices);
    if (!backend) {
        Debug::LogWarning("Audio: no loopback device; sound is not rendered");
        return nullptr;
    }
    OpenALAudioBackend* raw = backend.get();
    AudioSystem::Get().SetBackend(std::move(backend));
    return raw;
}

OpenALAudioBackend* InstalledOpenALBackend() {
    return dynamic_cast<OpenALAudioBackend*>(&AudioSystem::Get().backend());
}

}  // namespace eng
