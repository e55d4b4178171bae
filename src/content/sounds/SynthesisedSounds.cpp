/*
 * Builds the sound bank and publishes it by name. The recipes append clips in sequence, the result
 * is checked against the fixed list, and registration hands the clips to the engine's registry.
 * List and recipes must therefore change together.
 */
#include "content/sounds/SynthesisedSounds.h"

#include <string>

#include "content/sounds/SoundRecipes.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace content {

const std::vector<SoundInfo>& SynthesisedSoundList() {
    using namespace SoundNames;
    // The recipes append in exactly this order.
    static const std::vector<SoundInfo> list = {
        {BikeEngineIdle, true}, {BikeEngineLow, true},  {BikeEngineHigh, true}, {BikeNitro, true},
        {BikeShift, false},     {BikeCrash, false},     {BikeSkid, true},       {BikeRoll, true},
        {TrafficEngine, true},  {Crash1, false},        {Crash2, false},        {Crash3, false},
        {Horn, true},           {Siren, true},          {BombTimer, false},     {NearMiss, false},
        {ButtonClick, false},   {LabelSlide, false},    {CountingPoints, true}, {MenuMusic1, true},
        {MenuMusic2, true},     {GameplayMusic1, true}, {GameplayMusic2, true}, {GameplayMusic3, true},
    };
    return list;
}

std::vector<std::shared_ptr<eng::AudioClip>> SynthesiseSounds() {
    sounds::ClipList clips;
    clips.reserve(SynthesisedSoundList().size());
    sounds::AddVehicleSounds(clips);
    sounds::AddEffectSounds(clips);
    sounds::AddMusic(clips);

    const auto& list = SynthesisedSoundList();
    bool matches = clips.size() == list.size();
    // The size test comes first, so list[i] stays in range; a null clip counts as a mismatch.
    for (size_t i = 0; matches && i < clips.size(); ++i) matches = clips[i] && clips[i]->name() == list[i].name;
    // A mismatch is only logged, and the clips are still returned.
    if (!matches) eng::Debug::LogError("The synthesised sound bank does not match its list of names");
    return clips;
}

void RegisterSynthesisedSounds() {
    // The static keeps its own references, so the clips outlive their removal from the registry.
    static const std::vector<std::shared_ptr<eng::AudioClip>> bank = SynthesiseSounds();
    for (const auto& clip : bank) eng::AudioClips::Register(clip);
}

}  // namespace content
