/*
 * Runs the prize wheel from the press of the spin button to the granted prize. OnStartClick pays
 * for the spin and BeginSpin moves the state to Start; Update then turns the node, draws a winner
 * after 3 s, passes through Prepared to End and eases to the winner's angle. LerpToNode closes the
 * spin: it returns the state to None, starts the reward display and grants the prize. The state
 * covers the turning and showing_ the display after it; OnStartClick refuses a press unless both
 * are clear.
 */
#include "rewards/TurntablePanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/PrefKeys.h"
#include "profile/Veloq_API.h"
#include "rewards/AdsUtil.h"
#include "rewards/TurntableButton.h"

namespace {

int StoredSpins() { return eng::Prefs::GetInt(PrefKeys::PrizeCount, PrefKeys::PrizeCountDefault); }

eng::GameObject* ChildObject(eng::GameObject* go, int index) {
    if (!go || index >= go->transform()->childCount()) return nullptr;
    return go->transform()->GetChild(index)->gameObject();
}

}  // namespace

// --- the sector highlight ---------------------------------------------------------

void RewardHighlight::OnEnable() {
    clock_ = 0.f;
    if (eng::Image* h = highlight.get()) h->SetEnabled(true);
}

void RewardHighlight::Update() {
    eng::Image* h = highlight.get();
    if (!h || !(period > 0.f)) return;
    clock_ += eng::Time::deltaTime();
    // Lit for the first half of each double period: with 0.25, on from 0 to 0.25 s, off until 0.5
    // s, then on again.
    h->SetEnabled(std::fmod(clock_, 2.f * period) < period);
}

// Overwrites the turn inherited from the wheel. It is done in LateUpdate so that it follows the
// node's own turn, which the panel makes in Update.
void TurntableUpright::LateUpdate() { transform()->SetRotation(eng::Quaternion::identity()); }

// --- the wheel ----------------------------------------------------------------------

TurntablePrize TurntablePanel::PrizeOf(int rewardId) {
    using K = TurntablePrize::Kind;
    // The position in the table is the sector index, so the entries must keep the order of
    // `prizes`: a draw of 3 pays the fourth entry, 5000 coins.
    static constexpr TurntablePrize kTable[SectorCount] = {
        {K::Coins, 1000}, {K::Diamonds, 5},  {K::Spins, 1}, {K::Coins, 5000},  {K::Diamonds, 10}, {K::Spins, 1},
        {K::Coins, 10000}, {K::Diamonds, 15}, {K::Spins, 2}, {K::Coins, 20000}, {K::Diamonds, 20}, {K::Spins, 3},
    };
    if (rewardId < 0 || rewardId >= SectorCount) return {};
    return kTable[rewardId];
}

int TurntablePanel::SpriteIndexForSpins() { return StoredSpins() < 1 ? 0 : 1; }

std::string TurntablePanel::CurrentButtonSprite() const {
    const eng::Button* b = btnStart.get();
    const eng::Image* img = b ? b->GetComponent<eng::Image>() : nullptr;
    return img ? img->sprite() : std::string{};
}

void TurntablePanel::Awake() {
    // On waking rather than at start: the panel is often opened and its
    // spin button pressed in one frame, before Start has run.
    SetCurState(TurntableState::None);
    if (eng::Button* b = btnStart.get()) b->onClick.AddListener(this, [this] { OnStartClick(); });
    InitializePrizes();
}

void TurntablePanel::Start() {
    InitializePrizes();
    ShowButtonSprite();
}

void TurntablePanel::OnEnable() {
    // Spins may have been stored while the panel was closed (the menu's
    // door adds one as it opens the panel).
    ShowButtonSprite();
}

void TurntablePanel::InitializePrizes() {
    // Null entries and negative weights count as 0, exactly as in PrepareEndState; if the two sums
    // differed, the draw would no longer follow the weights. Weights changed later need another
    // call.
    totalWeight = 0;
    for (const eng::Ref<Reward>& ref : prizes) {
        if (const Reward* r = ref.get()) totalWeight += std::max(r->Weight, 0);
    }
}

void TurntablePanel::SetCurState(TurntableState state) {
    state_ = state;
    UpdateButtonStates();
}

void TurntablePanel::UpdateButtonStates() {
    // Enabled follows the state alone. Interactable is a separate flag, cleared in BeginSpin and
    // set again by EndRewardDisplay, which keeps the button unusable during the display although
    // the state is already None.
    if (eng::Button* b = btnStart.get()) b->SetEnabled(state_ == TurntableState::None);
}

void TurntablePanel::ShowButtonSprite() {
    eng::Button* b = btnStart.get();
    if (eng::Image* img = b ? b->GetComponent<eng::Image>() : nullptr) {
        img->SetSprite(btnStartSprites[static_cast<size_t>(SpriteIndexForSpins())]);
    }
    if (eng::Text* caption = btnStartText.get()) {
        const int spins = StoredSpins();
        caption->SetText(spins > 0 ? "FREE SPIN x" + std::to_string(spins) : "SPIN (AD)");
    }
}

void TurntablePanel::OnStartClick() {
    if (state_ != TurntableState::None || IsShowingReward()) return;
    if (StoredSpins() <= 0) {
        AdsUtil* ads = AdsUtil::Instance();
        if (ads && ads->IsRewardReady()) {
            // The ad outlasts this call, so the callback holds a Ref and looks the panel up again;
            // its state check keeps a spin begun meanwhile from being restarted.
            eng::Ref<TurntablePanel> self = this;
            ads->PlayRewardAds(
                [self] {
                    eng::Debug::Log("OnStartClick");
                    if (TurntablePanel* panel = self.get()) {
                        if (panel->state_ == TurntableState::None) panel->BeginSpin();
                    }
                },
                AdSceneId);
        }
    } else {
        eng::Prefs::SetInt(PrefKeys::PrizeCount, StoredSpins() - 1);
        BeginSpin();
    }
    ShowButtonSprite();
}

void TurntablePanel::BeginSpin() {
    SetCurState(TurntableState::Start);
    elapsed = 0.f;
    if (eng::Button* b = btnStart.get()) b->SetInteractable(false);
}

void TurntablePanel::Update() {
    if (state_ == TurntableState::None) return;
    elapsed += eng::Time::deltaTime();
    if (state_ == TurntableState::End) LerpToNode();
    else RotateNode();
    if (elapsed > 3.f && (state_ == TurntableState::Start || state_ == TurntableState::Prepared)) PrepareEndState();
    if (state_ == TurntableState::Prepared) TransitionToEndState();
}

void TurntablePanel::RotateNode() {
    // Ramps the speed linearly over the first second: at 0.5 s a velocity of 3000 gives 1500
    // degrees per second, and a 0.02 s frame then turns 30 degrees.
    speedFactor = std::min(elapsed, 1.f);
    eng::Transform* n = node.get();
    if (!n) return;
    const float z = n->localEulerAngles().z;
    const float step = eng::Time::deltaTime() * speedFactor * static_cast<float>(velocity);
    // Clockwise on screen: about the back axis, that is against +z.
    n->SetLocalEulerAngles({0.f, 0.f, std::fmod(z - step, 360.f)});
}

void TurntablePanel::PrepareEndState() {
    if (prizes.empty() || totalWeight <= 0) return;
    // r lies in 0 to totalWeight - 1 and the first running sum above it wins, so a sector's chance
    // is its weight over the total. With weights 3, 0, 2, an r of 0 to 2 picks sector 0 and 3 or 4
    // picks sector 2; a weight of 0 is passed over.
    const int r = eng::Random::Range(0, totalWeight);
    int sum = 0;
    int winner = static_cast<int>(prizes.size()) - 1;
    for (size_t k = 0; k < prizes.size(); ++k) {
        const Reward* reward = prizes[k].get();
        sum += reward ? std::max(reward->Weight, 0) : 0;
        if (sum > r) {
            winner = static_cast<int>(k);
            break;
        }
    }
    // Winner 3 gives -90 - 15 = -105. Aiming at the middle keeps the angle clear of the sector
    // borders, so GetPrizeNameByAngle gets the same index back.
    targetAngle = -SectorDegrees * static_cast<float>(winner) - SectorDegrees * 0.5f;
    SetCurState(TurntableState::Prepared);
}

void TurntablePanel::TransitionToEndState() {
    SetCurState(TurntableState::End);
    currentAngle = GetCurClockwiseAngle();
}

float TurntablePanel::GetCurClockwiseAngle() const {
    const eng::Transform* n = node.get();
    const float z = n ? n->localEulerAngles().z : 0.f;
    // Maps the node's angle to the negative scale of targetAngle: z = 90 becomes -270, and z = 0
    // becomes 0 instead of -360.
    return std::fmod(-(360.f - z), 360.f);
}

void TurntablePanel::LerpToNode() {
    // Covers a share of the remaining way each frame: at 0.02 s it is 4%, so 100 degrees shrink to
    // 96. The clamp keeps a frame longer than 0.5 s from overshooting.
    currentAngle += (targetAngle - currentAngle) * eng::Mathf::Clamp(2.f * eng::Time::deltaTime(), 0.f, 1.f);
    if (eng::Transform* n = node.get()) n->SetLocalEulerAngles({0.f, 0.f, currentAngle});
    if (std::fabs(currentAngle - targetAngle) > 1.f) return;
    SetCurState(TurntableState::None);
    // Reads the sector from the target, not from the current angle, so the last degree of the
    // easing cannot change the prize.
    const int k = GetPrizeNameByAngle(targetAngle);
    StartCoroutine(ShowReward(k));
    GetReward(k);
    if (OnFinish.HasSubscribers()) OnFinish.Raise(k);
    OnFinish.Clear();
}

int TurntablePanel::GetPrizeNameByAngle(float angle) const {
    const int count = static_cast<int>(prizes.size());
    if (count <= 0) return 0;
    // Undoes PrepareEndState's formula: -105 / -30 = 3.5, floored to 3. The clamp keeps an angle
    // beyond the listed sectors on an existing index.
    const int k = static_cast<int>(std::floor(angle / -SectorDegrees));
    return std::clamp(k, 0, count - 1);
}

void TurntablePanel::GetReward(int rewardId) {
    const TurntablePrize prize = PrizeOf(rewardId);
    switch (prize.kind) {
        case TurntablePrize::Kind::Coins: Veloq_API::AddCurrency(prize.amount); break;
        case TurntablePrize::Kind::Diamonds: Veloq_API::AddDiamond(prize.amount); break;
        case TurntablePrize::Kind::Spins: eng::Prefs::SetInt(PrefKeys::PrizeCount, StoredSpins() + prize.amount); break;
        case TurntablePrize::Kind::Nothing: break;
    }
    ShowButtonSprite();
}

eng::Coroutine TurntablePanel::ShowReward(int rewardId) {
    // Marks the display as running and remembers its sector, so that OnDisable can finish it if
    // the panel is hidden during one of the waits.
    showing_ = rewardId;
    eng::GameObject* sector = nullptr;
    if (rewardId >= 0 && rewardId < static_cast<int>(prizes.size())) {
        if (Reward* r = prizes[static_cast<size_t>(rewardId)].get()) sector = r->gameObject();
    }
    if (sector) {
        if (auto* pulse = sector->GetComponent<RewardHighlight>()) pulse->SetEnabled(true);
    }
    co_await eng::WaitForSeconds{1.7f};

    eng::GameObject* panel = GetRewardPanel.get();
    if (panel && sector) {
        eng::GameObject* icon = ChildObject(sector, 0);
        eng::GameObject* text = ChildObject(sector, 1);
        eng::GameObject* shownIcon = ChildObject(panel, 0);
        eng::GameObject* shownText = ChildObject(panel, 1);
        auto* from = icon ? icon->GetComponent<eng::Image>() : nullptr;
        auto* to = shownIcon ? shownIcon->GetComponent<eng::Image>() : nullptr;
        if (from && to) {
            to->SetSprite(from->sprite());
            to->SetColor(from->color());
        }
        auto* fromText = text ? text->GetComponent<eng::Text>() : nullptr;
        auto* toText = shownText ? shownText->GetComponent<eng::Text>() : nullptr;
        if (fromText && toText) toText->SetText(fromText->text());
    }
    if (panel) panel->SetActive(true);
    co_await eng::WaitForSeconds{1.5f};

    auto showParts = [this](bool shown) {
        for (int i = 0; i < 2; ++i) {
            if (eng::GameObject* part = ChildObject(GetRewardPanel.get(), i)) part->SetActive(shown);
        }
    };
    showParts(true);
    co_await eng::WaitForSeconds{2.5f};
    showParts(false);
    co_await eng::WaitForSeconds{0.5f};
    EndRewardDisplay(rewardId);
}

void TurntablePanel::EndRewardDisplay(int rewardId) {
    if (eng::GameObject* panel = GetRewardPanel.get()) panel->SetActive(false);
    if (rewardId >= 0 && rewardId < static_cast<int>(prizes.size())) {
        if (Reward* r = prizes[static_cast<size_t>(rewardId)].get()) {
            if (auto* pulse = r->GetComponent<RewardHighlight>()) {
                pulse->SetEnabled(false);
                // The blink may have stopped in its lit phase, so the image is switched off
                // explicitly.
                if (eng::Image* h = pulse->highlight.get()) h->SetEnabled(false);
            }
        }
    }
    if (eng::Button* b = btnStart.get()) b->SetInteractable(true);
    showing_ = -1;
}

void TurntablePanel::OnDisable() {
    // Hiding the panel stops the display's sequence; finish it here so the
    // spin button comes back.
    if (showing_ >= 0) EndRewardDisplay(showing_);
    // The door shows what is left to spin with.
    if (TurntableButton* door = turntableButton.get()) door->RefreshUI();
}
