/*
 * Waits for the player's death, holds the results for a short real-time delay, then fills in the
 * labels and starts their animations. The figures travel as a Results value from the event through
 * the coroutine to ShowResults, so nothing is read from the player after the event. In ShowResults
 * the order matters: content is shown, texts are written, and only then are the animations told to
 * start. The two buttons leave the panel through the shared VeloqResults calls.
 */
#include "race/hud/Veloq_UIGameOverPanel.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Format.h"
#include "engine/ui/Text.h"
#include "race/Veloq_PlayerHandler.h"
#include "race/hud/ResultPanelSupport.h"

namespace {
void Write(const eng::Ref<eng::Text>& label, std::string text) {
    if (eng::Text* t = label.get()) t->SetText(std::move(text));
}
}  // namespace

void Veloq_UIGameOverPanel::OnEnable() {
    died_ = Veloq_PlayerHandler::OnPlayerDied.Subscribe([this](Veloq_PlayerHandler* p, std::array<int, 4> scores) {
        // The figures are copied now because the player may have changed or gone by the time the
        // delay is over. Without a player the money is still taken over and the other figures keep
        // their defaults.
        Results r;
        if (p) {
            r.score = p->score;
            r.distance = p->distance;
            r.nearMisses = p->nearMisses;
            r.highSpeedTotal = p->highSpeedTotal;
            r.oppositeDirectionTotal = p->oppositeDirectionTotal;
        }
        r.money = scores;
        StartCoroutine(ShowAfterDelay(r));
    });
}

void Veloq_UIGameOverPanel::OnDisable() { died_.Reset(); }

eng::Coroutine Veloq_UIGameOverPanel::ShowAfterDelay(Results results) {
    // Real time, so the results come up even if the game is frozen meanwhile.
    co_await eng::WaitForSecondsRealtime{DelaySeconds};
    ShowResults(results);
}

void Veloq_UIGameOverPanel::ShowResults(const Results& r) {
    eng::GameObject* body = content.get();
    // Showing the content first lets labels beneath it that were never active run Awake, where the
    // animations register the calls broadcast below.
    if (body && !body->activeSelf()) body->SetActive(true);

    // Rounded down, so an unfinished point does not count: 1234.9 shows as 1234.
    Write(totalScore, eng::Format::F(std::floor(r.score), 0));
    Write(totalDistance, eng::Format::F(r.distance, 2));
    Write(totalNearMiss, std::to_string(r.nearMisses));
    Write(totalOverspeed, eng::Format::F(r.highSpeedTotal, 1));
    Write(totalOppositeDirection, eng::Format::F(r.oppositeDirectionTotal, 1));
    // The order of the money array is fixed: distance, near misses, overspeed, opposite direction.
    Write(totalDistanceMoney, std::to_string(r.money[0]));
    Write(totalNearMissMoney, std::to_string(r.money[1]));
    Write(totalOverspeedMoney, std::to_string(r.money[2]));
    Write(totalOppositeDirectionMoney, std::to_string(r.money[3]));
    // Four int amounts can add up to more than an int holds, hence the wider sum. Amounts of 120,
    // 40, 0 and 15 show 175.
    long long sum = 0;
    for (int m : r.money) sum += m;
    Write(totalMoney, std::to_string(sum));

    // Labels with a slide animation start sliding in; labels with a count
    // animation take their number and show 0 until they have slid in.
    gameObject()->BroadcastMessage("Animate", {}, eng::SendMessageOptions::DontRequireReceiver);
    // Has to follow the writes above, as it reads each number back from its label's text and
    // replaces it with 0.
    gameObject()->BroadcastMessage("GetNumber", {}, eng::SendMessageOptions::DontRequireReceiver);
}

void Veloq_UIGameOverPanel::OnClickRetry() {
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::RestartRace();
}

// Takes the same steps as a retry and differs only in the last call, which leaves for the menu.
void Veloq_UIGameOverPanel::OnClickMenu() {
    VeloqResults::ShowInterstitial();
    VeloqResults::ResumeSound();
    VeloqResults::GoToMainMenu();
}
