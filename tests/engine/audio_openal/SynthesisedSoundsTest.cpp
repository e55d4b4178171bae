// The synthesised sound bank: every clip the data assets and the game code
// ask for is there, loops join without a click, one-shots start and end at
// rest, lengths fit their use, the engine loops sit on their stated notes,
// and building is repeatable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "CleanRuntime.h"
#include "LoopbackTestSupport.h"
#include "content/sounds/SynthesisedSounds.h"
#include "content/vehicles/BikeClips.h"
#include "engine/audio/AudioClip.h"
#include "content/world/TrafficContent.h"

namespace {

using content::SoundInfo;

nlohmann::json ReadAsset(const std::string& relative) {
    std::ifstream file(std::string(VELOQ_ASSET_DIR) + "/" + relative);
    EXPECT_TRUE(file.good()) << relative;
    return nlohmann::json::parse(file, nullptr, false);
}

// Every string under the given keys, anywhere in the document.
void CollectStrings(const nlohmann::json& j, const std::set<std::string>& keys, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (keys.count(it.key())) {
                if (it->is_string()) out.insert(it->get<std::string>());
                if (it->is_array())
                    for (const auto& v : *it)
                        if (v.is_string()) out.insert(v.get<std::string>());
            }
            CollectStrings(*it, keys, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) CollectStrings(v, keys, out);
    }
}

// The clip names the assets and the game's code look up.
std::set<std::string> NamesTheGameUses() {
    std::set<std::string> names;
    CollectStrings(ReadAsset("Veloq_SkorvaneProperties.json"),
                   {"mainMenuClips", "gameplayClips", "labelSlideAudioClip", "countingPointsAudioClip",
                    "bombTimerAudioClip", "hornClip", "sirenAudioClip", "buttonClickAudioClip", "nearMissAudioClip"},
                   names);
    CollectStrings(ReadAsset("Drivo Assets/Drivo_Settings.json"), {"crashClips"}, names);
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELOQ_ASSET_DIR) + "/vehicles")) {
        if (entry.path().extension() == ".json")
            CollectStrings(ReadAsset("vehicles/" + entry.path().filename().string()), {"brakeSound", "groundSound"},
                           names);
    }
    for (std::string_view n : {BikeClips::EngineIdle, BikeClips::EngineLow, BikeClips::EngineHigh, BikeClips::Nitro,
                               BikeClips::Shift, BikeClips::Crash, BikeClips::Skid, BikeClips::Roll})
        names.insert(std::string(n));
    names.insert(TrafficContent::EngineClipName);
    return names;
}

class SynthesisedSoundsTest : public RuntimeTest {};

TEST_F(SynthesisedSoundsTest, EveryClipTheGameLooksUpIsRegistered) {
    content::RegisterSynthesisedSounds();
    const std::set<std::string> used = NamesTheGameUses();
    EXPECT_GE(used.size(), 20u) << "the assets could not be read";
    for (const std::string& name : used) {
        auto clip = eng::AudioClips::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_TRUE(clip->hasSamples()) << name;
    }
    for (const SoundInfo& info : content::SynthesisedSoundList())
        EXPECT_NE(eng::AudioClips::Find(info.name), nullptr) << info.name;

    // Registering again (after the bank was cleared) puts the same clips back.
    auto horn = eng::AudioClips::Find(content::SoundNames::Horn);
    eng::AudioClips::Clear();
    content::RegisterSynthesisedSounds();
    EXPECT_EQ(eng::AudioClips::Find(content::SoundNames::Horn), horn);
}

std::vector<float> ChannelOf(const eng::AudioClip& clip, int channel) {
    std::vector<float> out(static_cast<size_t>(clip.frameCount()));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = clip.samples()[i * static_cast<size_t>(clip.channels()) + static_cast<size_t>(channel)];
    return out;
}

double Correlation(const std::vector<float>& s, size_t a, size_t b, size_t n) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(s[a + i]) * s[b + i];
        aa += static_cast<double>(s[a + i]) * s[a + i];
        bb += static_cast<double>(s[b + i]) * s[b + i];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// How a loop joins, seen two ways:
//  - the step across the loop point against the typical step inside the
//    clip (a jump there is a click);
//  - for a tone still sounding at the end, the last moments before the loop
//    point are found again one or more periods earlier; what followed them
//    there must be what the start of the clip plays (a tone that does not
//    hold whole periods restarts out of phase).
struct Seam {
    float jump = 0.0f;
    float stepRms = 0.0f;
    double toneMatch = 0.0;     // how well the end is found earlier in the clip
    double continuation = 1.0;  // how well the start continues it
};

Seam LoopSeam(const eng::AudioClip& clip, int channel) {
    const std::vector<float> s = ChannelOf(clip, channel);
    const size_t n = s.size();
    double sum = 0.0;
    for (size_t i = 1; i < n; ++i) sum += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    Seam seam;
    seam.stepRms = static_cast<float>(std::sqrt(sum / static_cast<double>(n - 1)));
    seam.jump = std::fabs(s[0] - s[n - 1]);

    constexpr size_t window = 128;
    const size_t search = static_cast<size_t>(0.1 * clip.sampleRate());
    if (n < 4 * window) return seam;
    const size_t end = n - window;  // the last window before the loop point
    // A loop that has died away by its end (a tick) joins silently anyway.
    std::vector<float> tail(s.begin() + static_cast<std::ptrdiff_t>(end), s.end());
    if (altest::Rms(tail) < 0.3f * altest::Rms(s)) return seam;
    const size_t first = end > search + window ? end - search - window : 0;
    size_t best = first;
    for (size_t at = first; at + 2 * window <= end; ++at) {
        const double c = Correlation(s, at, end, window);
        if (c > seam.toneMatch) {
            seam.toneMatch = c;
            best = at;
        }
    }
    std::vector<float> joined(s.begin() + static_cast<std::ptrdiff_t>(best + window),
                              s.begin() + static_cast<std::ptrdiff_t>(best + 2 * window));
    joined.insert(joined.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(window));
    seam.continuation = Correlation(joined, 0, window, window);
    return seam;
}

TEST_F(SynthesisedSoundsTest, ClipsAreShapedForTheirUse) {
    const auto clips = content::SynthesiseSounds();
    const auto& list = content::SynthesisedSoundList();
    ASSERT_EQ(clips.size(), list.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        const eng::AudioClip& clip = *clips[i];
        const SoundInfo& info = list[i];
        SCOPED_TRACE(clip.name());
        ASSERT_EQ(clip.name(), info.name);

        float peak = 0.0f;
        bool finite = true;
        for (float v : clip.samples()) {
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(finite);
        EXPECT_GT(peak, 0.3f) << "audible";
        EXPECT_LE(peak, 1.0f) << "no clipping";

        const bool music = clip.name().find("music") != std::string::npos;
        if (music) {
            EXPECT_EQ(clip.channels(), 2);
            EXPECT_GE(clip.lengthSeconds(), 8.0f);
            EXPECT_LE(clip.lengthSeconds(), 16.0f);
        } else if (info.loop) {
            EXPECT_GE(clip.lengthSeconds(), 0.04f);
            EXPECT_LE(clip.lengthSeconds(), 2.5f);
        } else {
            EXPECT_GE(clip.lengthSeconds(), 0.03f);
            EXPECT_LE(clip.lengthSeconds(), 2.0f);
        }

        for (int c = 0; c < clip.channels(); ++c) {
            if (info.loop) {
                // Across the loop point the wave moves no more than it does
                // anywhere else: no click.
                const Seam seam = LoopSeam(clip, c);
                EXPECT_LE(seam.jump, 4.0f * seam.stepRms + 1e-3f) << "channel " << c;
                if (seam.toneMatch > 0.95) {
                    EXPECT_GT(seam.continuation, 0.9) << "channel " << c << ": the tone restarts out of phase";
                }
            } else {
                EXPECT_LE(std::fabs(clip.samples()[static_cast<size_t>(c)]), 0.01f) << "starts at rest";
                EXPECT_LE(std::fabs(clip.samples()[clip.samples().size() - static_cast<size_t>(clip.channels() - c)]),
                          0.01f)
                    << "ends at rest";
            }
        }
    }
    // The bomb beeps up to five times a second.
    auto beep = std::find_if(clips.begin(), clips.end(),
                             [](const auto& c) { return c->name() == content::SoundNames::BombTimer; });
    ASSERT_NE(beep, clips.end());
    EXPECT_LT((*beep)->lengthSeconds(), 0.2f);
}

TEST_F(SynthesisedSoundsTest, EngineLoopsSitOnTheirNotes) {
    content::RegisterSynthesisedSounds();
    const std::pair<std::string_view, float> engines[] = {
        {content::SoundNames::BikeEngineIdle, content::kEngineIdleHz},
        {content::SoundNames::BikeEngineLow, content::kEngineLowHz},
        {content::SoundNames::BikeEngineHigh, content::kEngineHighHz},
        {content::SoundNames::TrafficEngine, content::kTrafficEngineHz},
    };
    for (const auto& [name, hz] : engines) {
        auto clip = eng::AudioClips::Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_NEAR(altest::FundamentalHz(clip->samples(), clip->sampleRate(), 20.0f, 200.0f), hz, 0.01f * hz) << name;
    }
}

TEST_F(SynthesisedSoundsTest, BuildingIsRepeatable) {
    const auto first = content::SynthesiseSounds();
    const auto second = content::SynthesiseSounds();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i], second[i]);
        EXPECT_TRUE(first[i]->samples() == second[i]->samples()) << first[i]->name();
    }
}

}  // namespace
