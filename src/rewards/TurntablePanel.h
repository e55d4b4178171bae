// The prize wheel: twelve 30-degree sectors on a rotating node, each sector
// a UI object carrying a Reward (display name and relative weight), its
// prize icon (child 0, an image), its prize text (child 1) and a highlight
// that pulses while the sector's prize is shown.
//
// A spin costs one stored free spin ("prizeCount") or, with none left, one
// rewarded ad (scene id "0"; without a ready ad nothing happens). The wheel
// spins clockwise, reaching `velocity` degrees per second after 1 s; after
// 3 s the winning sector is drawn by weight and the wheel eases onto that
// sector's centre (sector k covers -30k to -30(k+1) degrees, so its centre
// is -30k - 15). Within a degree of it the prize is granted at once through
// the profile store, OnFinish is raised (then cleared) and the reward
// display runs: the sector pulses for 1.7 s, the reward panel shows the
// prize for 4.5 s more and closes. The spin button stays unusable from the
// spin's start until the display has ended.
//
// Prizes by sector: 1000 coins, 5 diamonds, 1 spin, 5000 coins, 10 diamonds,
// 1 spin, 10000 coins, 15 diamonds, 2 spins, 20000 coins, 20 diamonds,
// 3 spins. Any other index grants nothing.
//
// Showing the panel shows what the next spin costs. Hiding it pauses a spin (it carries on when shown again) and cuts a
// running reward display short, so the spin button is never left unusable.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace eng
class TurntableButton;

// One sector of the wheel.
class Reward : public eng::Behaviour {
public:
    std::string Name;
    int Weight = 1;
};

// The sector's "animation": while enabled its highlight blinks.
class RewardHighlight : public eng::Behaviour {
public:
    eng::Ref<eng::Image> highlight;
    float period = 0.25f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float clock_ = 0.f;
};

// Keeps a sector's icon or text upright on screen while the wheel turns, so
// it stays readable (and is drawn at its own size).
class TurntableUpright : public eng::Behaviour {
protected:
    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

enum class TurntableState { None = 0, Start = 1, Prepared = 2, End = 3 };

// What a sector grants.
struct TurntablePrize {
    enum class Kind { Nothing, Coins, Diamonds, Spins };
    Kind kind = Kind::Nothing;
    int amount = 0;
};

class TurntablePanel : public eng::Behaviour {
public:
    static constexpr int SectorCount = 12;
    static constexpr float SectorDegrees = 30.f;
    static constexpr const char* AdSceneId = "0";

    std::vector<eng::Ref<Reward>> prizes;
    int velocity = 3000;
    eng::Ref<eng::Transform> node;
    eng::Ref<eng::Button> btnStart;
    // 0: a spin paid by an ad, 1: a free spin.
    std::array<std::string, 2> btnStartSprites{"ui_rounded", "ui_panel"};
    // The spin button's caption (optional): what the next spin costs.
    eng::Ref<eng::Text> btnStartText;
    eng::Ref<eng::GameObject> GetRewardPanel;
    eng::Ref<TurntableButton> turntableButton;

    float targetAngle = 0.f;
    float currentAngle = 0.f;
    float elapsed = 0.f;
    float speedFactor = 0.f;
    int totalWeight = 0;

    using OnFinishCallback = eng::Event<int>;
    OnFinishCallback OnFinish;

    TurntableState CurState() const { return state_; }
    void SetCurState(TurntableState state);

    void OnStartClick();
    void GetReward(int rewardId);
    eng::Coroutine ShowReward(int rewardId);
    int GetPrizeNameByAngle(float angle) const;
    float GetCurClockwiseAngle() const;
    void InitializePrizes();
    void PrepareEndState();
    void RotateNode();
    void LerpToNode();
    void UpdateButtonStates();
    void TransitionToEndState();

    // The prize table.
    static TurntablePrize PrizeOf(int rewardId);
    // Which btnStartSprites entry the button shows for the stored spins.
    static int SpriteIndexForSpins();
    // The sprite the spin button shows now.
    std::string CurrentButtonSprite() const;
    bool IsShowingReward() const { return showing_ >= 0; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void BeginSpin();
    void ShowButtonSprite();
    void EndRewardDisplay(int rewardId);

    TurntableState state_ = TurntableState::None;
    int showing_ = -1;
};
