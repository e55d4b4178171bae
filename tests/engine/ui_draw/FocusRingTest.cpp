// The keyboard focus ring the UI drawer puts around the selected control:
// drawn when keys or a gamepad worked the UI last, not after a click, and
// never around a control that cannot be used.
#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/overlay/OverlayCanvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui_draw/UiDrawer.h"

namespace {

// Two buttons side by side on one canvas, drawn into a recording canvas, so the ring can be judged
// from the drawer's stats and the vertex count without a window or GPU.
class FocusRingTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        eng::Screen::SetSize(640, 360);
        eng::GameObject* root = eng::CreateRectObject("Canvas");
        // The reference resolution equals the screen size, so one canvas unit is one pixel and the
        // positions below are also mouse positions.
        root->AddComponent<eng::Canvas>()->SetReferenceResolution({640, 360});
        events = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* go = eng::CreateRectObject(i == 0 ? "A" : "B", root->transform());
            auto* rt = go->GetComponent<eng::RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetPivot({0, 0});
            rt->SetSizeDelta({120, 40});
            // A covers x 100 to 220 and B 300 to 420 at the same height, so the right arrow leads
            // from A to B.
            rt->SetAnchoredPosition({100.f + 200.f * static_cast<float>(i), 100});
            go->AddComponent<eng::Image>()->SetColor(eng::Color{0.12f, 0.45f, 0.85f, 1.f});
            buttons[i] = go->AddComponent<eng::Button>();
        }
        driver.StepFrames(1);
    }
    eng::UiDrawer::FrameStats Draw() {
        // Clearing first makes the vertex count that of a single draw, which the comparisons
        // between draws rely on.
        out.Reset(640, 360);
        return drawer.Draw(out);
    }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    eng::EventSystem* events = nullptr;
    eng::Button* buttons[2] = {};
    eng::UiDrawer drawer;
    eng::OverlayCanvas out{640, 360};
};

TEST_F(FocusRingTest, RingAroundTheKeySelectedControlOnlyAfterKeys) {
    EXPECT_FALSE(Draw().focusRing) << "nothing selected";

    events->SetFirstSelectedGameObject(buttons[0]->gameObject());
    // With nothing selected yet, the first key press selects the first control, A; the second one
    // moves on to B.
    in().TapKey(eng::KeyCode::RightArrow);
    driver.StepFrames(1);
    in().TapKey(eng::KeyCode::RightArrow);
    driver.StepFrames(1);
    ASSERT_EQ(events->currentSelectedGameObject(), buttons[1]->gameObject());
    const auto keyed = Draw();
    ASSERT_TRUE(keyed.focusRing);
    const eng::Rect b = buttons[1]->rectTransform()->screenRect();
    EXPECT_LT(keyed.focusRect.xMin(), b.xMin());
    EXPECT_GT(keyed.focusRect.xMax(), b.xMax());
    EXPECT_LT(keyed.focusRect.yMin(), b.yMin());
    EXPECT_GT(keyed.focusRect.yMax(), b.yMax());
    EXPECT_LT(keyed.focusRect.width, b.width + 40.f) << "a ring close around it, not a frame of the screen";
    // Drawing again with nothing changed must give the same count. It then serves as the measure
    // for the draw without a ring.
    const size_t withRing = out.vertices().size();
    Draw();
    EXPECT_EQ(out.vertices().size(), withRing);

    // A click selects A; no ring until a key is used again.
    in().MoveMouse({150, 120});
    // The mouse is inside A (100 to 220 across, 100 to 140 up). Press and release get a frame each
    // so that both are seen.
    in().MouseButton(0, true);
    driver.StepFrames(1);
    in().MouseButton(0, false);
    driver.StepFrames(1);
    ASSERT_EQ(events->currentSelectedGameObject(), buttons[0]->gameObject());
    EXPECT_FALSE(Draw().focusRing);
    EXPECT_LT(out.vertices().size(), withRing);
    in().TapKey(eng::KeyCode::RightArrow);
    driver.StepFrames(1);
    EXPECT_TRUE(Draw().focusRing);

    // No frame runs between this and the draw, so the drawer itself has to look at the control's
    // current state; the selection alone is not enough.
    buttons[1]->SetInteractable(false);
    EXPECT_FALSE(Draw().focusRing) << "an unusable control shows no focus";
}

}  // namespace
