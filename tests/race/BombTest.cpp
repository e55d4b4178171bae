/*
 * Checks how the bomb device on a bike beeps, lights up and hides. Each test builds a small scene
 * through MakeBike, writes the gauge and armed flag straight into the player handler, and steps a
 * 50 Hz headless driver to see how the device reacts. The race controller supplies the mode, so it
 * has to exist before the first frame for the device to show.
 */
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "race/Veloq_Bomb.h"
#include "race/Veloq_GamePlayHandler.h"
#include "race/Veloq_PlayerHandler.h"

namespace {

class BombTest : public RuntimeTest {
protected:
    // A vehicle with a handler and the bomb device on a child; the session's
    // mode decides whether the device shows.
    Veloq_Bomb* MakeBike(Mode mode, bool withRace = true) {
        // The mode is stored before the controller is added, because the controller reads the
        // stored choices as it is created.
        if (withRace) {
            eng::Prefs::SetInt("SelectedModeIndex", static_cast<int>(mode));
            eng::GameObject::Create("GamePlayHandler")->AddComponent<Veloq_GamePlayHandler>();
        }
        auto* bike = eng::GameObject::Create("Bike");
        handler = bike->AddComponent<Veloq_PlayerHandler>();
        auto* device = eng::GameObject::Create("Bomb");
        device->transform()->SetParent(bike->transform(), false);
        light = device->AddComponent<eng::Light>();
        return device->AddComponent<Veloq_Bomb>();
    }
    Veloq_PlayerHandler* handler = nullptr;
    eng::Light* light = nullptr;
    eng::HeadlessDriver driver{1.f / 50.f};
};

TEST_F(BombTest, TickRateFollowsTheGauge) {
    struct Case {
        float gauge, perSecond;
    } cases[] = {{100, 1}, {50, 3}, {0, 5}, {150, 1}, {-10, 5}};
    // The values fit 5 - 4 * gauge / 100 with the gauge held to 0..100: 50 gives 3, 150 counts as
    // 100 and gives 1, -10 counts as 0 and gives 5.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Veloq_Bomb::TickRate(c.gauge), c.perSecond) << c.gauge;
}

TEST_F(BombTest, BeepsOncePerSecondAtAFullGaugeAndFiveTimesWhenEmpty) {
    Veloq_Bomb* bomb = MakeBike(Mode::Bomb);
    driver.StepFrames(1);
    ASSERT_TRUE(bomb->gameObject()->activeSelf());
    handler->bombArmed = true;
    handler->gameOver = true;  // keep the handler's own gauge logic out of it
    handler->bombGauge = 100.f;
    driver.RunSeconds(4.f, eng::HeadlessDriver::Clock::Game);
    // Four seconds at one beep per second; the tolerance of one allows for where in its cycle the
    // first beep falls.
    EXPECT_NEAR(bomb->beeps(), 4, 1);
    // The count keeps running, so the second part measures a difference: 2 s at 5 per second is
    // 10.
    int before = bomb->beeps();
    handler->bombGauge = 0.f;
    driver.RunSeconds(2.f, eng::HeadlessDriver::Clock::Game);
    EXPECT_NEAR(bomb->beeps() - before, 10, 1);
}

TEST_F(BombTest, SilentAndDarkUntilArmed) {
    Veloq_Bomb* bomb = MakeBike(Mode::Bomb);
    driver.RunSeconds(3.f);
    EXPECT_EQ(bomb->beeps(), 0);
    EXPECT_FLOAT_EQ(light->intensity, 0.f);
    // Darkness comes from zero intensity, and the light component itself stays enabled.
    EXPECT_TRUE(light->enabled());
}

TEST_F(BombTest, HiddenOutsideBombRacesAndWithoutARace) {
    Veloq_Bomb* bomb = MakeBike(Mode::OneWay);
    driver.StepFrames(1);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    eng::Runtime::Get().Reset();
    // The reset did away with the first scene, so the old pointer is replaced before use. With
    // withRace false the mode argument is not stored and no controller exists.
    bomb = MakeBike(Mode::Bomb, false);
    driver.StepFrames(1);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
}

}  // namespace
