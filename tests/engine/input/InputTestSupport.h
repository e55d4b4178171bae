// A fixture for input tests: an empty world, fresh input state and a
// scripted backend, stepped at a fixed 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include "CleanRuntime.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/ScriptedInput.h"

namespace inputtest {

class InputTest : public RuntimeTest {
protected:
    void Step(int frames = 1) { driver.StepFrames(frames); }
    eng::ScriptedInput& in() { return eng::InputModule::Get().scripted(); }

    eng::HeadlessDriver driver{1.0f / 60.0f};
};

}  // namespace inputtest
