/*
 * Listens for the player's near misses and impacts while enabled, and turns each into a short
 * flash of a badge. Both kinds pass through Popup, which starts a separate Flash coroutine for
 * each event; a near miss first rewrites its badge's label and then plays its sound. The badges
 * are separate objects that Start hides and Flash switches on and off. A static reference gives
 * other code access to the component through Instance.
 */
#include "race/hud/Veloq_UIDynamicScoreDisplayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "profile/Veloq_SkorvaneProperties.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/UiSound.h"

namespace {
// What Instance() returns: the first one awake, or the one it found.
eng::Ref<Veloq_UIDynamicScoreDisplayer> instance_;
const eng::ResetRegistration kResetInstance{"Veloq_UIDynamicScoreDisplayer instance", [] { instance_.reset(); }};
}  // namespace

namespace {
// Accepts a missing object and skips one already in the wanted state, so overlapping flashes do
// not switch a badge twice.
void SetShown(eng::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

Veloq_UIDynamicScoreDisplayer* Veloq_UIDynamicScoreDisplayer::Instance() {
    if (Veloq_UIDynamicScoreDisplayer* current = instance_.get()) return current;
    instance_ = eng::FindObjectOfType<Veloq_UIDynamicScoreDisplayer>();
    return instance_.get();
}

void Veloq_UIDynamicScoreDisplayer::Awake() {
    // A second displayer does not replace the first, and OnDestroy clears the reference only if it
    // points to the one going away.
    if (!instance_) instance_ = this;
}

void Veloq_UIDynamicScoreDisplayer::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void Veloq_UIDynamicScoreDisplayer::Start() {
    SetShown(LeftNearMiss.get(), false);
    SetShown(RightNearMiss.get(), false);
    SetShown(LeftImpact.get(), false);
    SetShown(RightImpact.get(), false);
}

void Veloq_UIDynamicScoreDisplayer::OnEnable() {
    nearMiss_ = Veloq_PlayerHandler::OnNearMiss.Subscribe(
        [this](Veloq_PlayerHandler*, int points, Side side) { ShowNearMiss(side, points); });
    impact_ = Veloq_PlayerHandler::OnImpact.Subscribe([this](Side side) { ShowImpact(side); });
}

void Veloq_UIDynamicScoreDisplayer::OnDisable() {
    nearMiss_.Reset();
    impact_.Reset();
}

void Veloq_UIDynamicScoreDisplayer::ShowNearMiss(Side side, int points) {
    // Stays null for any side other than left or right, so such a near miss skips the badge but
    // still goes on to the sound below.
    const eng::Ref<eng::GameObject>* badge =
        side == Side::Right ? &RightNearMiss : side == Side::Left ? &LeftNearMiss : nullptr;
    if (badge) {
        if (eng::GameObject* go = badge->get()) {
            if (eng::Text* label = go->GetComponentInChildren<eng::Text>(true)) {
                // 133 points give "NEAR MISS +133"; 0 points give the bare words. A badge still
                // showing from an earlier near miss takes the new text at once.
                label->SetText(points > 0 ? "NEAR MISS +" + std::to_string(points) : std::string("NEAR MISS"));
            }
        }
        Popup(*badge);
    }
    // The sound follows the same rule as the badge, which Popup does not flash while this object
    // is inactive.
    if (!gameObject()->activeInHierarchy()) return;
    const Veloq_SkorvaneProperties* props = Veloq_SkorvaneProperties::Instance();
    if (!props || props->nearMissAudioClip.empty()) return;
    if (eng::AudioSource* sound = UiSound::FindOrCreate(props->nearMissAudioClip, false, false, false)) {
        // A quick pass; played over itself when the next comes at once.
        sound->ignoreListenerPause = false;
        sound->SetVolume(NearMissVolume);
        sound->Stop();
        sound->Play();
    }
}

void Veloq_UIDynamicScoreDisplayer::ShowImpact(Side side) {
    if (side == Side::Right) Popup(RightImpact);
    else if (side == Side::Left) Popup(LeftImpact);
}

void Veloq_UIDynamicScoreDisplayer::Popup(const eng::Ref<eng::GameObject>& badge) {
    if (!badge || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(Flash(badge));
}

// The Ref is taken by value, so the coroutine owns its copy across the wait, and it is looked up
// again afterwards in case the badge is gone. With flashes started at 0 s and 0.3 s, the first
// hides the badge at 0.5 s and the second finds it hidden at 0.8 s.
eng::Coroutine Veloq_UIDynamicScoreDisplayer::Flash(eng::Ref<eng::GameObject> badge) {
    SetShown(badge.get(), true);
    co_await eng::WaitForSeconds{PopupSeconds};
    SetShown(badge.get(), false);
}
