/*
 * Turns clips into AL buffers and hands out their ids. BufferFor looks a clip up by address and
 * drops a stale entry; on a miss Upload converts the samples and creates the buffer. A zero result
 * is not stored, so a clip that failed is tried again at its next request. AL keeps its error flag
 * per context, so the code empties it before an upload and after deletions; otherwise one call's
 * error would be read as another's.
 */
#include "engine/audio_openal/OpenALBufferCache.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

// A sweep walks the whole table, so its cost is spread over this many successful uploads; until
// then a freed clip's buffer may linger.
constexpr size_t kUploadsPerSweep = 32;

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

uint32_t OpenALBufferCache::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || !clip->hasSamples()) return 0;
    auto it = entries_.find(clip.get());
    if (it != entries_.end()) {
        // A live weak pointer at this address is this very clip; an expired
        // one belonged to a clip since freed whose memory was reused.
        if (!it->second.clip.expired()) return it->second.buffer;
        alDeleteBuffers(1, &it->second.buffer);
        alGetError();
        entries_.erase(it);
    }
    const uint32_t buffer = Upload(*clip);
    if (buffer == 0) return 0;
    entries_.emplace(clip.get(), Entry{clip, buffer});
    // The new entry survives this sweep because the caller's shared_ptr still holds the clip, so
    // the id returned below stays valid.
    if (++uploadsSinceSweep_ >= kUploadsPerSweep) Sweep();
    return buffer;
}

uint32_t OpenALBufferCache::Upload(const AudioClip& clip) {
    const int sourceChannels = clip.channels();
    const int channels = sourceChannels <= 2 ? sourceChannels : 1;
    // The flag belongs to the cache, not the clip, so only the first such clip is named in the
    // log.
    if (sourceChannels > 2 && !warnedChannels_) {
        warnedChannels_ = true;
        Debug::LogWarning("Audio: clip '" + clip.name() + "' has " + std::to_string(sourceChannels) +
                          " channels; clips of more than two are played mixed down to mono");
    }
    const std::vector<float>& samples = clip.samples();
    const size_t frames = static_cast<size_t>(clip.frameCount());
    const size_t count = frames * static_cast<size_t>(channels);
    const size_t bytes = count * (floatSamples_ ? sizeof(float) : sizeof(int16_t));
    // AL takes the size as a signed 32-bit int, so the limit is checked before the cast below. A
    // mono float clip fits up to 536870911 frames, and a 16-bit one up to twice that and one more.
    if (bytes > static_cast<size_t>(INT_MAX)) {
        Debug::LogWarning("Audio: clip '" + clip.name() + "' is too long for one buffer; it plays silent");
        return 0;
    }

    // Sample `channel` of `frame` as it is uploaded: a number, and mixed down
    // when the clip has more channels than a buffer takes.
    const size_t stride = static_cast<size_t>(sourceChannels);
    // Samples that are not finite count as 0 but still take part in the average: four channels of
    // 0.4, 0.2, NaN and 0.2 give 0.8 / 4 = 0.2.
    auto sampleAt = [&](size_t frame, int channel) -> float {
        if (sourceChannels == channels) return Finite(samples[frame * stride + static_cast<size_t>(channel)]);
        float sum = 0.0f;
        for (size_t c = 0; c < stride; ++c) sum += Finite(samples[frame * stride + c]);
        return sum / static_cast<float>(sourceChannels);
    };

    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Debug::LogWarning("Audio: no buffer for clip '" + clip.name() + "'; it plays silent");
        return 0;
    }
    const ALsizei size = static_cast<ALsizei>(bytes);
    if (floatSamples_) {
        const ALenum format = channels == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
        // The clip's own memory can be passed on only if no sample needs changing; one NaN
        // anywhere forces the converted copy. AL copies the data during the call, so that
        // temporary vector may die right after it.
        const bool asIs = sourceChannels == channels &&
                          std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); });
        if (asIs) {
            alBufferData(buffer, format, samples.data(), size, clip.sampleRate());
        } else {
            std::vector<float> data(count);
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    data[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sampleAt(f, c);
            alBufferData(buffer, format, data.data(), size, clip.sampleRate());
        }
    } else {
        const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        std::vector<int16_t> data(count);
        for (size_t f = 0; f < frames; ++f) {
            for (int c = 0; c < channels; ++c) {
                // Clamping comes before scaling so the result fits 16 bits: 1.5 becomes 1.0 and
                // then 32767, while unclamped it would be about 49150. The range is symmetric,
                // with -1.0 giving -32767.
                const float v = std::clamp(sampleAt(f, c), -1.0f, 1.0f);
                data[f * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                    static_cast<int16_t>(std::lrint(v * 32767.0f));
            }
        }
        alBufferData(buffer, format, data.data(), size, clip.sampleRate());
    }
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        const ALchar* text = alGetString(error);
        Debug::LogWarning("Audio: clip '" + clip.name() + "' could not be uploaded (" +
                          (text ? text : "unknown error") + "); it plays silent");
        // The buffer name was already generated, so it must be given back here or it would leak.
        alDeleteBuffers(1, &buffer);
        alGetError();
        return 0;
    }
    return buffer;
}

void OpenALBufferCache::Sweep() {
    uploadsSinceSweep_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    alGetError();
}

void OpenALBufferCache::Clear() {
    // Buffers of living clips go too; such a clip is simply uploaded again by the next BufferFor.
    for (auto& [key, entry] : entries_) alDeleteBuffers(1, &entry.buffer);
    alGetError();
    entries_.clear();
    uploadsSinceSweep_ = 0;
}

}  // namespace eng
