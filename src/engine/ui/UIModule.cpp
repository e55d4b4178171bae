#include "engine/ui/UIModule.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace eng {

UIModule& UIModule::Get() {
    static UIModule* module = new UIModule();
    return *module;
}

void UIModule::EnsureRegistered() {
    // Input first: the module order is the order of their PollInput calls.
    InputModule::Get().EnsureRegistered();
    Runtime::Get().AddModule(this);
}

void UIModule::PollInput() {
    Canvas::ForceUpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

}  // namespace eng
