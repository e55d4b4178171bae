// A piece of sound: its name, length, sample rate, channel count and, when
// it was synthesised or decoded, its samples (float, interleaved by channel).
//
// A clip is immutable once made, so sources, the registry and the device
// backend share it through std::shared_ptr without copies. A clip without
// samples still has a length: the null backend needs nothing more to play it,
// and the device backend plays it as silence.
//
// AudioClips is the registry of clips by name (the game's sound bank):
// content registers the clips it synthesises at start-up and game code finds
// them by name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // A clip of a given length without samples. A negative or non-finite
    // length counts as 0, a sample rate below 1 as the default, fewer than
    // one channel as one (each logged).
    AudioClip(std::string name, float lengthSeconds, int sampleRate = kDefaultSampleRate,
              int channels = 1);
    // A clip holding samples; the length follows from them. A trailing
    // partial frame (fewer samples than channels) is dropped with a warning.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

    const std::string& name() const { return name_; }
    float lengthSeconds() const { return lengthSeconds_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel) the clip spans.
    int64_t frameCount() const { return frameCount_; }

    bool hasSamples() const { return !samples_.empty(); }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::string name_;
    std::vector<float> samples_;
    float lengthSeconds_ = 0.0f;
    int64_t frameCount_ = 0;
    int sampleRate_ = kDefaultSampleRate;
    int channels_ = 1;
};

class AudioClips {
public:
    // Registering a name again replaces the earlier clip. A null clip or an
    // empty name is refused (logged) and returns false.
    static bool Register(std::shared_ptr<AudioClip> clip);
    // nullptr when no clip has that name.
    static std::shared_ptr<AudioClip> Find(std::string_view name);
    static size_t count();
    static void Clear();

private:
    static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Table();
};

}  // namespace eng
