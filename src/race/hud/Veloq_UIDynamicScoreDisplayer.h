// The near-miss and impact badges: each event flashes the badge of its side
// for 0.5 s of game time (a `Center` event shows nothing). Popups on the
// same side overlap, each with its own 0.5 s; the first to end hides the
// badge. A near miss's badge shows its points ("NEAR MISS +133") and the
// near-miss sound plays with it (a `Center` near miss too: it was earned).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "profile/SharedTypes.h"

namespace eng {
class GameObject;
}

class Veloq_UIDynamicScoreDisplayer : public eng::Behaviour {
public:
    static constexpr float PopupSeconds = 0.5f;
    // The near-miss chime's level: over the engine, short of the crashes.
    static constexpr float NearMissVolume = 0.45f;

    eng::Ref<eng::GameObject> LeftNearMiss;
    eng::Ref<eng::GameObject> RightNearMiss;
    eng::Ref<eng::GameObject> LeftImpact;
    eng::Ref<eng::GameObject> RightImpact;

    // The remembered instance, else the one found in the scene (then
    // remembered); none outside a race.
    static Veloq_UIDynamicScoreDisplayer* Instance();

    void ShowNearMiss(Side side, int points = 0);
    void ShowImpact(Side side);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Popup(const eng::Ref<eng::GameObject>& badge);
    eng::Coroutine Flash(eng::Ref<eng::GameObject> badge);

    eng::Subscription nearMiss_, impact_;
};
