// Shared fixture for the audio tests: an empty world, listener defaults, a
// fresh null backend, and frames of 1/64 s so that clip lengths in binary
// fractions end on exact frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CleanRuntime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"

namespace audiotest {

constexpr float kFrame = 1.0f / 64.0f;

class AudioTest : public RuntimeTest {
protected:
    void TearDown() override {
        EXPECT_EQ(backend().unknownVoiceCalls(), 0) << "the system named a voice the backend did not know";
        RuntimeTest::TearDown();
    }

    static eng::NullAudioBackend& backend() { return *eng::AudioSystem::Get().nullBackend(); }

    static std::shared_ptr<eng::AudioClip> Clip(float seconds, const std::string& name = "clip") {
        return std::make_shared<eng::AudioClip>(name, seconds);
    }

    static eng::AudioListener* Listener(const eng::Vector3& at = eng::Vector3::zero(),
                                        const std::string& name = "Listener") {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<eng::AudioListener>();
    }

    // A source that is not playing yet (playOnAwake is off before the clip
    // is set, so adding it plays nothing).
    static eng::AudioSource* Source(std::shared_ptr<eng::AudioClip> clip,
                                    const eng::Vector3& at = eng::Vector3::zero(),
                                    const std::string& name = "Source") {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<eng::AudioSource>();
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }

    int Step(int frames) { return driver.StepFrames(frames); }

    eng::HeadlessDriver driver{kFrame};
};

}  // namespace audiotest
