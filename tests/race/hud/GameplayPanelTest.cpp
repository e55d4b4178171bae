// The race HUD: the clock format, the speed lines, the NOS charge and burn,
// the tutorial, the automatic revive and the score popups.
#include <gtest/gtest.h>

#include <memory>

#include "HudTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "race/hud/Veloq_UIDynamicScoreDisplayer.h"
#include "race/hud/Veloq_UIGameplayPanel.h"

namespace {

using hudtest::Click;
using hudtest::FillOf;
using hudtest::HudTest;
using hudtest::SliderValue;
using hudtest::TextOf;

// Drives the HUD as a player would see it: a test raises player-handler events, sets figures on
// the race, player or bike, or taps keys, then reads the named objects under the canvas. HudTest
// supplies the world; the canvas exists only after BuildHud, and the player, car and bike pointers
// only after SpawnPlayer. Figures set by hand reach the labels on the next Step, while popups and
// the fall overlay must show as soon as their event is raised. Timed effects are bracketed by two
// RunSeconds calls, one ending just before the limit and one just after it. The clock format is
// checked on its own, without any world.
TEST(FormatTime, WholeMinutesWholeSecondsAndHundredths) {
    // The values sit where cutting and rounding part ways. 59.999 must be cut to 59.99, since
    // rounding would give 60.00, yet 0.29 must keep its last hundredth although 0.29 * 100 comes
    // out just below 29 in double arithmetic.
    struct Case {
        double seconds;
        const char* shown;
    } cases[] = {
        {5.0, "00:05.00"},   {125.25, "02:05.25"}, {83.25, "01:23.25"},
        {59.56, "00:59.56"},  // never a 60 in the seconds
        {59.999, "00:59.99"}, {0.07, "00:00.07"}, {0.29, "00:00.29"},
        {0.0, "00:00.00"},    {-2.5, "00:00.00"},  // a clock past zero reads zero
        {1e9, "99:59.99"},    // more than the two minute digits can show
    };
    for (const Case& c : cases) EXPECT_EQ(Veloq_UIGameplayPanel::FormatTime(c.seconds), c.shown) << c.seconds;
}

// The same HUD object lives through all three stages, no player, one-way and bomb, so it has to
// look for the player and the mode anew as frames pass rather than settle them when it is built.
TEST_F(HudTest, HudShowsThePlayersFiguresOnceHeSpawns) {
    BuildHud();
    Step();
    EXPECT_FALSE(Shown("content"));  // nothing to show before a player exists

    race->mode = Mode::OneWay;
    SpawnPlayer();
    // 2.537 tells rounding from cutting: the label must read 2.54, where a cut would leave 2.53.
    // The speed of 123.4 below loses its fraction altogether.
    player->distance = 2.537f;
    player->timeLeft = 83.25f;
    player->percentage = 0.4f;
    bike->speed = 123.4f;
    Step();
    EXPECT_TRUE(Shown("content"));
    EXPECT_EQ(TextOf(canvas, "distance"), "2.54KM");
    EXPECT_EQ(TextOf(canvas, "timeLeft"), "01:23.25");
    EXPECT_EQ(TextOf(canvas, "Speedtext"), "123KM/H");
    EXPECT_FLOAT_EQ(SliderValue(canvas, "SourseSlider"), 0.4f);
    EXPECT_TRUE(Shown("TimePanel"));
    EXPECT_FALSE(Shown("bombSlider"));

    // Only the mode changes here, with no rebuild and no new spawn; one frame has to swap the
    // clock for the bomb gauge.
    race->mode = Mode::Bomb;
    // The bomb gauge counts to 100 while the slider runs from 0 to 1, so 25 must appear as 0.25.
    // The progress figure above is already a fraction and passes unchanged.
    player->bombGauge = 25.f;
    Step();
    EXPECT_FALSE(Shown("TimePanel"));
    ASSERT_TRUE(Shown("bombSlider"));
    EXPECT_FLOAT_EQ(SliderValue(canvas, "bombSlider"), 0.25f);
}

// The threshold is inclusive: 99.9 shows no lines and 100 does. The panel rows use 150, well above
// it, so an open panel is the only thing that can hide the lines there.
TEST_F(HudTest, SpeedLinesFromOneHundredAndNeverOverAResultPanel) {
    struct Case {
        float speed;
        const char* openPanel;  // nullptr: none
        bool lines;
    } cases[] = {
        {99.9f, nullptr, false}, {100.f, nullptr, true},       {180.f, nullptr, true},
        {150.f, "WinPanel", false}, {150.f, "TimeOutPanel", false}, {150.f, "GameOverPanel", false},
    };
    for (const Case& c : cases) {
        // The framework has already called SetUp once and will call TearDown at the end, so each
        // row tears down first and sets up again. The pair stays balanced, and no open panel,
        // event state or saved preference reaches the next row.
        TearDown();
        SetUp();
        BuildHud();
        SpawnPlayer();
        // A null panel becomes an empty string, because a std::string must not be built from a
        // null pointer; the comparisons below then match text rather than addresses.
        const std::string open = c.openPanel ? c.openPanel : "";
        if (open == "WinPanel") Veloq_PlayerHandler::OnWin.Raise(player, 0, 1, 535);
        if (open == "TimeOutPanel") Veloq_PlayerHandler::OnTimeOut.Raise();
        if (open == "GameOverPanel") Veloq_PlayerHandler::OnPlayerDied.Raise(player, {0, 0, 0, 0});
        // The lines are driven through the player's own speed, whereas the speed label is tested
        // through the bike's. It is set after the panel event, so the single frame that follows
        // sees both.
        player->speed = c.speed;
        Step();
        EXPECT_EQ(Shown("sudu"), c.lines) << c.speed << " " << (c.openPanel ? c.openPanel : "");
    }
}

// Follows one charge through its whole life: ready, refused before the start, burning, spent, and
// refilled by an ad. The stages build on each other in one world, so the stored count and the time
// left carry over from step to step.
TEST_F(HudTest, NosChargeBurnsItsSecondsThenOffersAnAdThatRefillsIt) {
    BuildHud();
    SpawnPlayer(/*nosLevel=*/2);
    Step();
    // A fresh profile holds one charge, shown as a full gauge without the ad badge.
    EXPECT_EQ(eng::Prefs::GetInt("NosCount", -1), 1);
    EXPECT_TRUE(Shown("NosFill"));
    EXPECT_FALSE(Shown("NosAdBadge"));
    EXPECT_FLOAT_EQ(race->nosTimeLeft, 4.f);  // 3 s + 0.5 s for each of the 2 levels

    // The handler is called directly here, so the refusal has to come from its own check of the
    // race state and not from the button.
    parts.hud->OnClickNosGas();  // before the start: ignored
    EXPECT_FALSE(car->NewUseNos);
    EXPECT_EQ(eng::Prefs::GetInt("NosCount", -1), 1);

    race->gameStarted = true;
    Click(canvas, "NosGasBtn");
    EXPECT_TRUE(car->NewUseNos);
    EXPECT_EQ(eng::Prefs::GetInt("NosCount", -1), 0);
    // The stored count is already 0 at this point, which would normally lead to the ad offer. The
    // burn in progress has to be checked first, or a second press in mid-boost would interrupt the
    // race with an ad.
    parts.hud->OnClickNosGas();  // while burning: no ad, nothing spent
    EXPECT_EQ(ads->rewardedShows, 0);

    RunSeconds(3.9f);
    EXPECT_TRUE(car->NewUseNos);
    // The gauge divides by the 3 s of a plain charge and not by the 4 s of this one: after 3.9 s,
    // 0.1 s is left and the fill is about 0.033. The tolerance of 0.02 covers a few frames of 1/60
    // s, each worth about 0.006.
    EXPECT_NEAR(FillOf(canvas, "NosFill"), 0.1f / 3.f, 0.02f);
    // 4.1 s in all, just past the 4 s that two levels give.
    RunSeconds(0.2f);
    EXPECT_FALSE(car->NewUseNos);
    EXPECT_FALSE(parts.hud->nosBurning);
    EXPECT_FLOAT_EQ(race->nosTimeLeft, 3.f);  // later charges burn 3 s
    EXPECT_FALSE(Shown("NosFill"));
    EXPECT_TRUE(Shown("NosAdBadge"));

    parts.hud->OnClickNosGas();
    // Fatal on failure, because GrantReward raises its events for the unit that the show recorded;
    // without a show there is no unit to reward.
    ASSERT_EQ(ads->rewardedShows, 1);
    EXPECT_FALSE(car->NewUseNos);
    // The scripted SDK only counts a show, so the refill can come from nothing but this reward.
    // The gauge and badge must follow within the event, as no frame runs before they are read.
    ads->GrantReward();
    EXPECT_EQ(eng::Prefs::GetInt("NosCount", -1), 1);
    EXPECT_TRUE(Shown("NosFill"));
    EXPECT_FALSE(Shown("NosAdBadge"));
}

// Click invokes the button's listener directly, so the listener itself has to refuse while the
// race has not started. No frame runs between a click and its check: the flip happens inside the
// click.
TEST_F(HudTest, ShiftButtonFlipsTheShiftOnlyOnceStarted) {
    BuildHud();
    SpawnPlayer();
    Click(canvas, "ShiftBtn");
    EXPECT_FALSE(race->shiftOn);
    race->gameStarted = true;
    Click(canvas, "ShiftBtn");
    EXPECT_TRUE(race->shiftOn);
    Click(canvas, "ShiftBtn");
    EXPECT_FALSE(race->shiftOn);
}

TEST_F(HudTest, KeysFireNosFlipTheShiftAndPauseOnlyARaceInProgress) {
    BuildHud();
    SpawnPlayer();
    race->gameStarted = true;
    eng::ScriptedInput& keys = eng::InputModule::Get().scripted();
    // All three keys fall in the same frame. A paused race ignores the shift key, so the pause
    // asked for by Escape must not swallow the boost and the shift that arrive with it.
    keys.TapKey(eng::KeyCode::N);
    keys.TapKey(eng::KeyCode::X);
    keys.TapKey(eng::KeyCode::Escape);
    Step();
    EXPECT_TRUE(car->NewUseNos);
    EXPECT_TRUE(race->shiftOn);
    EXPECT_TRUE(race->paused);
    // P undoes the pause that Escape began, so the two keys work on one toggle.
    keys.TapKey(eng::KeyCode::P);
    Step();
    EXPECT_FALSE(race->paused);

    // The race is left started and unpaused, so the game-over flag alone has to keep Escape from
    // pausing.
    player->gameOver = true;  // won, failed or blown up: no pause any more
    keys.TapKey(eng::KeyCode::Escape);
    Step();
    EXPECT_FALSE(race->paused);
}

// 4.4 s and then 0.2 s more bracket the delay of 4.5 s. The first check holds for every row; only
// the second tells them apart.
TEST_F(HudTest, TutorialComesAfterFourAndAHalfSecondsUntilDismissed) {
    struct Case {
        int stored;              // "Tutorials" before the race, -1 for absent
        bool pressedMeanwhile;   // a touch control dismissed it before it came
        bool shown;
    } cases[] = {{-1, false, true}, {1, false, false}, {-1, true, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.stored >= 0) eng::Prefs::SetInt("Tutorials", c.stored);
        BuildHud();
        // Written after the HUD is built, so a flag read once at the start would miss it. The HUD
        // has to look again when the delay ends, or the tutorial would cover a player who is
        // already riding.
        if (c.pressedMeanwhile) eng::Prefs::SetInt("Tutorials", 1);
        RunSeconds(4.4f);
        EXPECT_FALSE(Shown("TutorialsPanel"));
        RunSeconds(0.2f);
        EXPECT_EQ(Shown("TutorialsPanel"), c.shown) << c.stored << " " << c.pressedMeanwhile;
        if (!c.shown) continue;
        Click(canvas, "TutorialsCloseButton");
        EXPECT_FALSE(Shown("TutorialsPanel"));
        // Closing the panel has to store the flag as well, which is what the second row relies on
        // to keep the tutorial away from a later race.
        EXPECT_EQ(eng::Prefs::GetInt("Tutorials", 0), 1);
    }
}

TEST_F(HudTest, FallenRiderIsRevivedAfterOneAndAHalfSecondsUnlessTheRaceFailed) {
    BuildHud();
    SpawnPlayer();
    Step();
    // Counting the revive events, rather than reading a state, also catches a second revive for
    // the same fall.
    int revives = 0;
    auto sub = Veloq_PlayerHandler::OnRevive.Subscribe([&] { ++revives; });

    Veloq_PlayerHandler::OnDeathMimicry.Raise();
    EXPECT_TRUE(Shown("suiping"));
    // 1.4 s and then 1.6 s bracket the delay of 1.5 s.
    RunSeconds(1.4f);
    EXPECT_EQ(revives, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(Shown("suiping"));
    EXPECT_TRUE(player->reviveProtection);

    // The time runs out while the rider lies on the road and the player
    // gives up: the race stays failed.
    Veloq_PlayerHandler::OnDeathMimicry.Raise();
    // Giving up ends the race while a revive is still pending. That revive must come to nothing
    // when its time arrives, or a failed race would start moving again behind the fail panel.
    player->NoAddTime();
    // Longer than the 1.5 s delay, so a revive still waiting would have fired and made the count
    // 2.
    RunSeconds(2.f);
    EXPECT_EQ(revives, 1);
    EXPECT_TRUE(player->gameOver);
    EXPECT_TRUE(Shown("FailPanel"));
}

// Near misses and impacts have separate badges on each side, and a centre hit has none. Each row
// checks all four badges, so showing the right one together with a wrong one fails too.
TEST_F(HudTest, PopupsFlashOnTheirSideForHalfASecond) {
    BuildHud();
    Step();
    struct Case {
        bool impact;
        Side side;
        const char* badge;  // nullptr: none
    } cases[] = {{false, Side::Left, "LeftNearMiss"}, {false, Side::Right, "RightNearMiss"},
                 {false, Side::Center, nullptr},      {true, Side::Left, "LeftImpact"},
                 {true, Side::Right, "RightImpact"},  {true, Side::Center, nullptr}};
    const char* badges[] = {"LeftNearMiss", "RightNearMiss", "LeftImpact", "RightImpact"};
    for (const Case& c : cases) {
        if (c.impact) Veloq_PlayerHandler::OnImpact.Raise(c.side);
        else Veloq_PlayerHandler::OnNearMiss.Raise(nullptr, 100, c.side);
        for (const char* b : badges) {
            // A null badge stops at the first operand, so no string is built from it and all four
            // badges are expected hidden. The badge is read without a frame in between: the event
            // itself must show it.
            EXPECT_EQ(Shown(b), c.badge && std::string(c.badge) == b) << b << " for side " << static_cast<int>(c.side);
        }
        // Just past the half second. The badges have to be gone before the next row, whose own
        // check expects no other badge to be lit.
        RunSeconds(0.55f);
        for (const char* b : badges) EXPECT_FALSE(Shown(b)) << b;
    }
    EXPECT_EQ(Veloq_UIDynamicScoreDisplayer::Instance(), parts.popups);
}

TEST_F(HudTest, ANearMissShowsItsPointsAndIsHeard) {
    // The clip is registered under the name the HUD asks for, and a tagged main camera is set up
    // next to it, both before the near miss that should make the sound.
    eng::AudioClips::Register(std::make_shared<eng::AudioClip>("near_miss", 0.4f));
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<eng::Camera>();
    BuildHud();
    Step();
    Veloq_PlayerHandler::OnNearMiss.Raise(nullptr, 133, Side::Right);
    // The label is looked up under the right-hand badge and not under the whole canvas, so a label
    // of the same name elsewhere cannot answer for it.
    EXPECT_EQ(hudtest::TextOf(Find("RightNearMiss"), "Label"), "NEAR MISS +133");
    // This searches the whole world by name, unlike the fixture's Find, which looks only below the
    // canvas.
    eng::GameObject* sound = eng::GameObject::Find("near_miss");
    const eng::AudioSource* source = sound ? sound->GetComponent<eng::AudioSource>() : nullptr;
    ASSERT_NE(source, nullptr) << "no near-miss sound";
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->ignoreListenerPause) << "a race sound: the pause holds it";
}

TEST_F(HudTest, CountdownScoreAndShadowedFiguresReadAtAGlance) {
    BuildHud();
    SpawnPlayer();
    struct Beat {
        // Times count from the spawn, so the loop runs only the difference to the previous beat:
        // 0.5 s, then 1 s three times. Each beat falls in the middle of its second, where a frame
        // more or less changes nothing.
        float at;           // seconds after the spawn
        const char* shown;  // nullptr: hidden
    } beats[] = {{0.5f, nullptr}, {1.5f, "3"}, {2.5f, "2"}, {3.5f, "1"}};
    float now = 0.f;
    for (const Beat& b : beats) {
        RunSeconds(b.at - now);
        now = b.at;
        EXPECT_EQ(Shown("CountdownText"), b.shown != nullptr) << b.at;
        if (b.shown) {
            EXPECT_EQ(TextOf(canvas, "CountdownText"), b.shown) << b.at;
        }
    }
    // Only 3.5 s have passed, so GO! has to follow the started flag and not the clock.
    race->gameStarted = true;  // the race handler releases control at 4 s
    Step();
    EXPECT_EQ(TextOf(canvas, "CountdownText"), "GO!");
    RunSeconds(1.f);
    EXPECT_FALSE(Shown("CountdownText"));

    // The score is cut and not rounded: 1234.7 reads 1234. The shadow label is a separate object
    // and must carry the same text, or the two would drift apart on screen.
    player->score = 1234.7f;
    player->combo = 3;
    Step();
    EXPECT_EQ(TextOf(canvas, "ScoreText"), "SCORE 1234   COMBO x3");
    EXPECT_EQ(TextOf(canvas, "SpeedtextShadow"), TextOf(canvas, "Speedtext")) << "the speed has its shadow";
    EXPECT_EQ(TextOf(canvas, "ScoreTextShadow"), "SCORE 1234   COMBO x3");
}

// The halfway bonus is the player handler's: the HUD shows "+15 s" for 2 s
// when the handler records it, once per race, and again after a restart.
TEST_F(HudTest, HalfwayBonusShowsForTwoSecondsWhenTheHandlerGivesIt) {
    // Level 0 picks the first entry of EndMileages, so the race is 1000 long and its halfway point
    // lies at 500. The test stands the player at 400 and then at 520 to fall on either side of it.
    race->mode = Mode::OneWay;
    race->Level = 0;
    race->EndMileages = {1000};
    BuildHud();
    SpawnPlayer();
    for (int lap = 0; lap < 2; ++lap) {
        race->gameStarted = true;  // a spawn starts the wait before control anew
        player->timeLeft = 30.f;
        player->transform()->SetPosition({0.f, 0.f, 400.f});
        Step(3);
        EXPECT_FALSE(Shown("TimeBonusText")) << lap;
        EXPECT_FALSE(player->halfwayBonusGiven) << lap;

        player->transform()->SetPosition({0.f, 0.f, 520.f});
        Step();
        ASSERT_TRUE(player->halfwayBonusGiven) << lap;
        // 30 plus the bonus of 15 makes 45, less the four frames run since the clock was set,
        // about 0.07 s. Asking for more than 44 leaves room for that while still proving the bonus
        // was added.
        EXPECT_GT(player->timeLeft, 44.f) << lap;
        ASSERT_TRUE(Shown("TimeBonusText")) << lap;
        EXPECT_EQ(TextOf(canvas, "TimeBonusText"), "+15 s");
        EXPECT_TRUE(Shown("TimeBonusTextShadow"));
        // 1.8 s and then 2.2 s bracket the two seconds the bonus stays up.
        RunSeconds(1.8f);
        EXPECT_TRUE(Shown("TimeBonusText")) << lap;
        RunSeconds(0.4f);
        EXPECT_FALSE(Shown("TimeBonusText")) << lap;
        // Still beyond halfway, so the position alone would earn the bonus again; the handler's
        // flag has to stop it.
        player->transform()->SetPosition({0.f, 0.f, 700.f});
        RunSeconds(1.f);
        EXPECT_FALSE(Shown("TimeBonusText")) << "given once a race, " << lap;

        // The race again: a new vehicle, whose handler has given nothing yet.
        eng::Destroy(player->gameObject());
        // A frame runs between the removal and the new spawn, so the HUD also passes through the
        // change of vehicle.
        Step();
        SpawnPlayer();
    }
}

// The progress bar's marks sit where its fill reaches halfway and the
// finish; both gauges carry their captions.
TEST_F(HudTest, ProgressBarMarksHalfwayAndTheFinishWhereItsFillReachesThem) {
    race->mode = Mode::Bomb;
    BuildHud();
    SpawnPlayer();
    // Gives an empty rectangle when the object or its RectTransform is missing, so a wrong name
    // ends in a failed check and not in a null access.
    auto rectOf = [this](std::string_view name) {
        eng::GameObject* go = Find(name);
        eng::RectTransform* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
        return rt ? rt->screenRect() : eng::Rect{};
    };
    eng::GameObject* bar = Find("SourseSlider");
    ASSERT_NE(bar, nullptr);
    // Searched below the progress bar only, since the bomb gauge is a slider as well and may have
    // a part of the same name.
    eng::GameObject* fill = UiKit::FindDeep(bar, "Fill");
    ASSERT_NE(fill, nullptr);
    struct Mark {
        float percentage;
        const char* mark;
    } marks[] = {{0.5f, "HalfwayMark"}, {1.f, "FinishMark"}};
    for (const Mark& m : marks) {
        player->percentage = m.percentage;
        Step();
        // The fill's right edge is read after the frame that applied the new percentage. It has to
        // end between the two edges of the mark, which ties the mark to the bar's real layout and
        // not to a fixed position.
        const float reached = fill->GetComponent<eng::RectTransform>()->screenRect().xMax();
        const eng::Rect mark = rectOf(m.mark);
        // A missing mark would come back as an empty rectangle, so its width is checked before its
        // edges are compared.
        EXPECT_GT(mark.width, 0.f) << m.mark;
        EXPECT_GE(reached, mark.xMin()) << m.mark;
        EXPECT_LE(reached, mark.xMax()) << m.mark;
    }
    EXPECT_LT(rectOf("ProgressCaption").xMax(), rectOf("SourseSlider").xMin());
    EXPECT_GT(rectOf("FinishCaption").xMin(), rectOf("FinishMark").xMax());
    EXPECT_EQ(TextOf(canvas, "FinishCaption"), "FINISH");
    EXPECT_TRUE(Shown("ProgressCaption"));
    EXPECT_TRUE(Shown("BombCaption")) << "the bomb gauge shows with its caption";
    race->mode = Mode::OneWay;
    Step();
    EXPECT_FALSE(Shown("BombCaption"));
    // Nothing of the bar's captions sits under the clock or the distance box.
    for (const char* caption : {"ProgressCaption", "FinishCaption", "BombCaption"}) {
        // The rectangles are compared whether or not the objects show. The bomb caption is hidden
        // in one-way mode, yet its place still must not run into the clock or the distance box.
        EXPECT_FALSE(rectOf(caption).Overlaps(rectOf("TimePanel"))) << caption;
        EXPECT_FALSE(rectOf(caption).Overlaps(rectOf("DistancePanel"))) << caption;
    }
}

}  // namespace
