// A fixture for UI tests: an empty world, fresh input, a 1280 x 720 screen,
// one canvas (reference 1280 x 720, so one canvas unit is one pixel unless a
// test changes it) and an event system, stepped at 1/60 s. The probes record
// the pointer events an object receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

// Records press, click and hover events.
class PressProbe : public eng::Behaviour,
                   public eng::IPointerDownHandler,
                   public eng::IPointerUpHandler,
                   public eng::IPointerClickHandler,
                   public eng::IPointerEnterHandler,
                   public eng::IPointerExitHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(eng::PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(eng::PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(eng::PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(eng::PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(eng::PointerEventData&) override { events.push_back("exit"); }
};

// Records drag and drop events too.
class DragProbe : public PressProbe,
                  public eng::IBeginDragHandler,
                  public eng::IDragHandler,
                  public eng::IEndDragHandler,
                  public eng::IDropHandler {
public:
    void OnBeginDrag(eng::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(eng::PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(eng::PointerEventData&) override { events.push_back("end"); }
    void OnDrop(eng::PointerEventData&) override { events.push_back("drop"); }
};

class UITest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvasObject = eng::CreateRectObject("Canvas");
        canvas = canvasObject->AddComponent<eng::Canvas>();
        canvas->SetReferenceResolution({1280, 720});
        eventSystem = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    }

    void Step(int frames = 1) { driver.StepFrames(frames); }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }

    // A rectangle anchored at the parent's bottom-left corner, so the
    // anchored position is its lower-left corner in parent units.
    eng::GameObject* Box(const std::string& name, eng::Vector2 lowerLeft, eng::Vector2 size,
                         eng::GameObject* parent = nullptr) {
        eng::GameObject* go = eng::CreateRectObject(name, (parent ? parent : canvasObject)->transform());
        auto* rt = go->GetComponent<eng::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(lowerLeft);
        return go;
    }
    eng::Button* MakeButton(const std::string& name, eng::Vector2 lowerLeft, eng::Vector2 size,
                            eng::GameObject* parent = nullptr) {
        eng::GameObject* go = Box(name, lowerLeft, size, parent);
        go->AddComponent<eng::Image>();
        return go->AddComponent<eng::Button>();
    }
    template <typename Probe = PressProbe>
    Probe* MakeProbe(const std::string& name, eng::Vector2 lowerLeft, eng::Vector2 size,
                     eng::GameObject* parent = nullptr) {
        eng::GameObject* go = Box(name, lowerLeft, size, parent);
        go->AddComponent<eng::Image>();
        return go->AddComponent<Probe>();
    }
    // One scripted finger: lands, optionally moves, lifts, a frame each.
    void Tap(eng::Vector2 down, eng::Vector2 up, int finger = 0) {
        in().TouchBegin(finger, down);
        Step();
        if (!(up == down)) {
            in().TouchMove(finger, up);
            Step();
        }
        in().TouchEnd(finger, up);
        Step();
    }

    eng::HeadlessDriver driver{1.0f / 60.0f};
    eng::GameObject* canvasObject = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::EventSystem* eventSystem = nullptr;
};

}  // namespace uitest
