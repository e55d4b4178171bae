// The SDL backend translating pushed SDL events (and a virtual controller)
// into the Input state. Skipped when SDL cannot start here.
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "InputTestSupport.h"
#include "engine/input/Screen.h"
#include "engine/input_sdl/SdlInputBackend.h"

using eng::Input;
using eng::KeyCode;
using eng::Vector2;

namespace {

// Adds SDL and its backend on top of the scripted fixture. Input arrives through SDL's queue,
// while the frames are still driven by Step.
class SdlInputTest : public inputtest::InputTest {
protected:
    void SetUp() override {
        inputtest::InputTest::SetUp();
        // A window-less video driver where there is one, as the game runs
        // headless; events alone are enough for these tests.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Falls back to events alone when no video driver starts. The offscreen driver is only a
        // default: setenv with 0 keeps a value that is already set. A skip leaves SetUp at once
        // and the test body doesn't run, but TearDown still does.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 && SDL_Init(SDL_INIT_EVENTS) != 0)
            GTEST_SKIP() << "SDL cannot start: " << SDL_GetError();
        auto backend = std::make_unique<eng::SdlInputBackend>();
        if (!backend->ok()) GTEST_SKIP() << "SDL input backend cannot start";
        // The plain pointer has to be taken before the move, as the module owns the backend from
        // the next line on. It is valid only while that backend stays installed.
        sdl = backend.get();
        eng::InputModule::Get().SetBackend(std::move(backend));
        // Throws away whatever starting SDL put in the queue, so the first pump sees only events
        // pushed by the test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        inputtest::InputTest::TearDown();  // drops the backend before SDL quits
        SDL_Quit();
    }
    // Pushes through SDL's own queue, pumps it into the backend, runs a frame.
    void PushAndStep(SDL_Event e) {
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative value on error. It copies the event, so the by-value parameter may end with
        // this call. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        sdl->PumpEvents();
        Step();
    }

    // Not owned. It stays null when SetUp skips before the backend is made.
    eng::SdlInputBackend* sdl = nullptr;
};

// All other fields are zero, including the scancode, so the backend can recognise the key only by
// its keycode. The pressed state follows from the event type, so the two can't disagree.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Positions are SDL's normalised 0 to 1 with y running down from the top. The touch device id is
// the same for each finger, so they all belong to one surface.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST_F(SdlInputTest, KeysArriveWithTheirEdges) {
    PushAndStep(Key(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // The repeat flag is what tells this event from a second press, as type and key are the same
    // as before. Held must remain true while down goes back to false.
    PushAndStep(Key(SDL_KEYDOWN, SDLK_SPACE, 1));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "SDL's key repeat is no new press";
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    PushAndStep(Key(SDL_KEYUP, SDLK_SPACE));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    PushAndStep(Key(SDL_KEYDOWN, SDLK_F11));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    PushAndStep(Key(SDL_KEYDOWN, SDLK_KP_0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Keypad0));
}

TEST_F(SdlInputTest, FingersBecomeTouchesInBottomLeftPixels) {
    // Fixes the size that the normalised positions are multiplied by; the expected pixels below
    // depend on it.
    eng::Screen::SetSize(1000, 500);
    PushAndStep(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.2f));
    ASSERT_EQ(Input::touchCount(), 1);
    eng::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0) << "SDL's finger ids map to small ids";
    EXPECT_EQ(t.phase, eng::TouchPhase::Began);
    // x is 0.25 * 1000 = 250, and y is flipped: (1 - 0.2) * 500 = 400.
    EXPECT_NEAR(t.position.x, 250.0f, 1e-3f);
    EXPECT_NEAR(t.position.y, 400.0f, 1e-3f) << "y measured from the bottom";

    PushAndStep(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);

    PushAndStep(Finger(SDL_FINGERMOTION, 123456789, 0.3f, 0.2f));
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Moved);
    // The finger moved by 0.3 - 0.25 = 0.05 of the width, which is 50 of 1000 pixels.
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 50.0f, 1e-3f);

    PushAndStep(Finger(SDL_FINGERUP, 123456789, 0.3f, 0.2f));
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
    // The ended touch still occupies its place for a frame. This step removes it, so the next
    // landing can take small id 0 again.
    Step();
    PushAndStep(Finger(SDL_FINGERDOWN, 555, 0.1f, 0.1f));
    ASSERT_EQ(Input::touchCount(), 2);
    // The index and the id differ here: finger 42 landed earlier and moved up to index 0 with id
    // 1, so the new finger is at index 1 with the reused id 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "a freed id is reused";
}

TEST_F(SdlInputTest, MouseIsFlippedAndSynthesisedEventsAreDropped) {
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 10;
    m.button.y = 0;
    PushAndStep(m);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse positions are whole pixels, so the top row 0 becomes height - 1, not height.
    EXPECT_EQ(Input::mousePosition(), Vector2(10, static_cast<float>(eng::Screen::height() - 1)));

    SDL_Event fromTouch = m;
    fromTouch.type = SDL_MOUSEBUTTONUP;
    // SDL marks mouse events it makes from touches with this id. If the backend let this release
    // through, button 0 would read as up although the real mouse never let go.
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    PushAndStep(fromTouch);
    EXPECT_TRUE(Input::GetMouseButton(0)) << "SDL's touch-made mouse events are not ours";

    // The button is still held at this point, so its up edge can only come from the loss of focus.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    PushAndStep(focus);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlInputTest, VirtualControllerDrivesTheGamepadState) {
    // SDL counts subsystem starts, so this one is paired with a quit both on the skip path below
    // and at the end of the test.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    // Attaching only announces the device. The backend has to handle that event and open the
    // controller before a frame can report it as connected.
    sdl->PumpEvents();
    Step();
    ASSERT_TRUE(Input::gamepadConnected());

    // SDL finds a joystick by instance id only among those already opened, so a non-null result
    // also shows that the backend opened this one.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);
    // SDL's stick y grows downwards, so the lowest value means fully up and must arrive as +1
    // after the sign is turned.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    // The virtual setters only store values. This update turns them into events that the pump can
    // then deliver.
    SDL_JoystickUpdate();
    sdl->PumpEvents();
    Step();
    EXPECT_NEAR(Input::GetGamepadAxis(eng::GamepadAxis::LeftY), 1.0f, 1e-6f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-6f);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));

    // The button is still pressed when the device goes, so the backend must pass on the removal
    // for the up edge to appear.
    SDL_JoystickDetachVirtual(index);
    sdl->PumpEvents();
    Step();
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_TRUE(Input::GetGamepadButtonUp(eng::GamepadButton::A));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
