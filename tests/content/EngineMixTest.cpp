// The race's engine mix as the audio layer works it out: the rider hears his
// own bike from the chase camera above everything else, a traffic car only
// while it is close (passing it, or about to), and the traffic further off
// not at all, however much of it there is. Loudness here is the gain the
// audio system gives a source at the listener times the RMS level of its
// clip, which is what the device plays.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CleanRuntime.h"
#include "content/sounds/SynthesisedSounds.h"
#include "content/vehicles/BikeTemplates.h"
#include "content/vehicles/BikeTuning.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "profile/Veloq_PlayerCars.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "vehicle/Drivo_Settings.h"
#include "vehicle/bike/BikeControl.h"
#include "world/traffic/Veloq_TrafficCar.h"
#include "content/world/TrafficContent.h"

using eng::Vector3;

namespace {

float Rms(const eng::AudioClip& clip) {
    const std::vector<float>& s = clip.samples();
    if (s.empty()) return 0.0f;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float Loudness(const eng::AudioSource& source) {
    return source.clip ? source.effectiveGain() * Rms(*source.clip) : 0.0f;
}

class EngineMixTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        content::RegisterSynthesisedSounds();
        BikeTemplates::Register();
        ASSERT_TRUE(TrafficContent::Register());
        // The chase camera's place: 5 m behind the bike and a little above it.
        auto* camera = eng::GameObject::Create("Main Camera");
        camera->transform()->SetPosition(Vector3(0.0f, 1.75f, -5.0f));
        camera->AddComponent<eng::AudioListener>();
    }

    // The stock bike at the origin with its high-revs loop at full volume,
    // as it is heard while the rider pulls hard.
    eng::AudioSource& BikeEngine() {
        eng::GameObject* go = eng::Instantiate(eng::TemplateRef{std::string(BikeTemplates::StockBike)},
                                               Vector3(0.0f, 0.55f, 0.0f), eng::Quaternion::identity());
        EXPECT_NE(go, nullptr);
        BikeControl* bike = go ? go->GetComponent<BikeControl>() : nullptr;
        eng::AudioSource* high = bike ? bike->bikeSounds.HighEngine.get() : nullptr;
        if (!high) throw std::runtime_error("the bike has no high-revs engine source");
        high->SetVolume(1.0f);
        return *high;
    }

    static eng::AudioSource& TrafficEngine(const std::string& templ, const Vector3& at) {
        eng::GameObject* go = eng::Instantiate(eng::TemplateRef{templ}, at, eng::Quaternion::identity());
        Veloq_TrafficCar* car = go ? go->GetComponent<Veloq_TrafficCar>() : nullptr;
        eng::AudioSource* engine = car ? car->engineSource.get() : nullptr;
        if (!engine) throw std::runtime_error("the traffic car has no engine source");
        return *engine;
    }
};

}  // namespace

TEST_F(EngineMixTest, TheBikeOutsoundsTrafficThatIsHeardOnlyUpClose) {
    const eng::AudioSource& bike = BikeEngine();
    const float bikeLoudness = Loudness(bike);
    ASSERT_GT(bikeLoudness, 0.05f) << "the bike itself must be heard from the chase camera";

    // The traffic car's own figures stay as designed.
    const eng::AudioSource& probe = TrafficEngine(TrafficContent::CarTemplate, Vector3(0.0f, 0.0f, 200.0f));
    EXPECT_FLOAT_EQ(probe.minDistance, 2.0f);
    EXPECT_FLOAT_EQ(probe.maxDistance, 5.0f);
    EXPECT_FLOAT_EQ(probe.volume(), 1.0f);
    EXPECT_FLOAT_EQ(probe.pitch, 1.5f);
    EXPECT_GT(probe.dopplerLevel, 0.0f) << "passing cars sweep in pitch";
    EXPECT_TRUE(probe.isPlaying());

    struct Case {
        const char* what;
        Vector3 at;      // the car's position; the listener is at (0, 1.75, -5)
        bool audible;
    };
    const Case cases[] = {
        {"alongside the camera, one lane over", {3.5f, 0.0f, -5.0f}, true},
        {"being passed, one lane over", {3.5f, 0.0f, -3.0f}, true},
        {"ahead in the next lane", {3.5f, 0.0f, 8.0f}, false},
        {"30 m ahead in the bike's lane", {0.0f, 0.0f, 25.0f}, false},
        {"two lanes over, alongside", {7.0f, 0.0f, -5.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& templ : TrafficContent::TemplateNames()) {
            SCOPED_TRACE(templ);
            eng::AudioSource& car = TrafficEngine(templ, c.at);
            const float loudness = Loudness(car);
            if (c.audible) {
                EXPECT_GT(car.effectiveGain(), 0.1f);
            } else {
                EXPECT_FLOAT_EQ(car.effectiveGain(), 0.0f);
            }
            // Even brushing past, a car stays well below the bike.
            EXPECT_LT(loudness, 0.6f * bikeLoudness);
            eng::DestroyImmediate(car.transform()->root()->gameObject());
        }
    }

    // A dozen cars spread over the road ahead add nothing to the mix.
    float traffic = 0.0f;
    for (int i = 0; i < 12; ++i) {
        const float x = -5.25f + 3.5f * static_cast<float>(i % 4);
        traffic += Loudness(TrafficEngine(TrafficContent::CarTemplate, Vector3(x, 0.0f, 10.0f + 15.0f * i)));
    }
    EXPECT_LT(traffic, 0.1f * bikeLoudness);
}
