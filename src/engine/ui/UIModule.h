// The runtime module that runs the UI each frame right after input: a layout
// pass over every canvas, then the current EventSystem's processing. It puts
// itself (after the input module) into the runtime when a canvas or event
// system is enabled, as the runtime forgets its modules on Reset.
#pragma once

#include "engine/core/RuntimeModule.h"

namespace eng {

class UIModule final : public RuntimeModule {
public:
    static UIModule& Get();
    void EnsureRegistered();
    void PollInput() override;

private:
    UIModule() = default;
};

}  // namespace eng
