// Shared fixture for the device tests: an empty world with the OpenAL
// loopback device installed behind the audio system, frames of 1/64 s
// (750 sample frames at 48 kHz), and the measurements the tests read from a
// render: block levels per channel and the fundamental frequency (from the
// shared audio analysis helpers).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "AudioAnalysis.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio_openal/OpenALAudioBackend.h"
#include "engine/audio_openal/OpenALInstall.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/platform/Log.h"

namespace altest {

constexpr int kRate = 48000;
constexpr float kFrame = 1.0f / 64.0f;
constexpr int kFramesPerStep = kRate / 64;

// Interleaved stereo.
struct Render {
    std::vector<float> samples;

    size_t frames() const { return samples.size() / 2; }
    std::vector<float> Channel(int c, size_t from = 0, size_t count = SIZE_MAX) const {
        std::vector<float> out;
        const size_t end = std::min(frames(), count == SIZE_MAX ? frames() : from + count);
        for (size_t i = from; i < end; ++i) out.push_back(samples[2 * i + static_cast<size_t>(c)]);
        return out;
    }
};

using audiotest::FundamentalHz;
using audiotest::Rms;

inline std::shared_ptr<eng::AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f,
                                                int rate = 44100, const std::string& name = "sine") {
    std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * static_cast<double>(i) / rate));
    return std::make_shared<eng::AudioClip>(name, std::move(s), rate, 1);
}

class LoopbackTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        device = eng::InstallOpenALLoopback(kRate, MaxVoices());
        if (!device) GTEST_SKIP() << "this OpenAL has no loopback device (ALC_SOFT_loopback)";
    }
    void TearDown() override {
        EXPECT_FALSE(log.ContainsPart(eng::LogLevel::Warning, "OpenAL:")) << "an AL call failed";
        RuntimeTest::TearDown();
    }
    virtual int MaxVoices() const { return 64; }

    static eng::AudioListener* Listener(const eng::Vector3& at = eng::Vector3::zero()) {
        auto* go = eng::GameObject::Create("Listener");
        go->transform()->SetPosition(at);
        return go->AddComponent<eng::AudioListener>();
    }

    // A source that waits for Play().
    static eng::AudioSource* Source(std::shared_ptr<eng::AudioClip> clip, const eng::Vector3& at = eng::Vector3::zero(),
                                    const std::string& name = "Source") {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    // Runs `steps` frames, rendering the device's output of each right after it.
    Render Run(int steps) {
        Render r;
        r.samples.resize(static_cast<size_t>(steps) * kFramesPerStep * 2);
        for (int i = 0; i < steps; ++i) {
            driver.StepFrames(1);
            device->RenderSamples(r.samples.data() + static_cast<size_t>(i) * kFramesPerStep * 2, kFramesPerStep);
        }
        return r;
    }
    // Level of one channel over the frame `step` of a render.
    static float StepRms(const Render& r, int step, int channel) {
        return Rms(r.Channel(channel, static_cast<size_t>(step) * kFramesPerStep, kFramesPerStep));
    }

    eng::LogCapture log;  // every AL error is logged
    eng::OpenALAudioBackend* device = nullptr;
    eng::HeadlessDriver driver{kFrame};
};

}  // namespace altest
