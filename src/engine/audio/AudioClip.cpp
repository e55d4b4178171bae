/*
 * Builds sound clips with consistent length, rate, channel and frame figures, and keeps a
 * process-wide table of them by name. One constructor derives the frame count from a length, the
 * other derives the length from the samples; both replace invalid figures with usable ones and log
 * a warning instead of failing. Register and Find share ownership of clips with their callers
 * through the table.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

int CheckedRate(const std::string& name, int sampleRate) {
    if (sampleRate >= 1) return sampleRate;
    Debug::LogWarning("AudioClip '" + name + "': sample rate " + std::to_string(sampleRate) +
                      " is not valid; using " + std::to_string(AudioClip::kDefaultSampleRate));
    return AudioClip::kDefaultSampleRate;
}

int CheckedChannels(const std::string& name, int channels) {
    if (channels >= 1) return channels;
    Debug::LogWarning("AudioClip '" + name + "': channel count " + std::to_string(channels) +
                      " is not valid; using 1");
    return 1;
}

}  // namespace

AudioClip::AudioClip(std::string name, float lengthSeconds, int sampleRate, int channels)
    : name_(std::move(name)) {
    sampleRate_ = CheckedRate(name_, sampleRate);
    channels_ = CheckedChannels(name_, channels);
    if (!std::isfinite(lengthSeconds) || lengthSeconds < 0.0f) {
        Debug::LogWarning("AudioClip '" + name_ + "': length is not valid; using 0");
        lengthSeconds = 0.0f;
    }
    lengthSeconds_ = lengthSeconds;
    // Rounded because a float length can fall just short: 0.7 s at 44100 Hz comes to about
    // 30869.9995, which truncation would make 30869 instead of 30870.
    frameCount_ = static_cast<int64_t>(std::llround(static_cast<double>(lengthSeconds) * sampleRate_));
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)) {
    sampleRate_ = CheckedRate(name_, sampleRate);
    channels_ = CheckedChannels(name_, channels);
    // Uses the checked channels_, which is at least 1, so the remainder never divides by zero.
    // Seven samples on two channels give whole = 6, hence 3 frames.
    const size_t whole = samples_.size() - samples_.size() % static_cast<size_t>(channels_);
    if (whole != samples_.size()) {
        Debug::LogWarning("AudioClip '" + name_ + "': " +
                          std::to_string(samples_.size() - whole) +
                          " trailing samples do not fill a frame; dropped");
        samples_.resize(whole);
    }
    frameCount_ = static_cast<int64_t>(samples_.size() / static_cast<size_t>(channels_));
    lengthSeconds_ = static_cast<float>(static_cast<double>(frameCount_) / sampleRate_);
}

std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& AudioClips::Table() {
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> table;
    return table;
}

bool AudioClips::Register(std::shared_ptr<AudioClip> clip) {
    if (!clip) {
        Debug::LogWarning("AudioClips::Register: no clip given; ignored");
        return false;
    }
    if (clip->name().empty()) {
        Debug::LogWarning("AudioClips::Register: a clip needs a name; ignored");
        return false;
    }
    auto& table = Table();
    // Copied first, because clip is moved from below.
    std::string key = clip->name();
    auto it = table.find(key);
    if (it != table.end()) {
        // Anyone still holding the earlier clip keeps it alive; only later Find calls get the new
        // one.
        it->second = std::move(clip);
    } else {
        table.emplace(std::move(key), std::move(clip));
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClips::Find(std::string_view name) {
    auto& table = Table();
    // The table's std::less<> lets a string_view be looked up without building a std::string.
    auto it = table.find(name);
    return it != table.end() ? it->second : nullptr;
}

size_t AudioClips::count() { return Table().size(); }

void AudioClips::Clear() { Table().clear(); }

namespace {
// Restored by Runtime::Reset, as at start-up.
const ResetRegistration kReset{"audio clips", [] { AudioClips::Clear(); }};
}  // namespace

}  // namespace eng
