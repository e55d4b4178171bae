// The interface through which the backends (input, physics, drawing, sound)
// take part in the frame. The runtime calls its modules in the order they
// were added; see Runtime::RunFrame for where each hook runs.
#pragma once

namespace eng {

class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;

    // Start of the frame: read devices, fill input state.
    virtual void PollInput() {}
    // One physics step of dt seconds, after every FixedUpdate of the step.
    // The module dispatches contact and trigger callbacks itself.
    virtual void FixedStep(float dt) { (void)dt; }
    // After LateUpdate.
    virtual void Draw() {}
    // After Draw, with the real (unscaled) frame time.
    virtual void AudioUpdate(float unscaledDt) { (void)unscaledDt; }
    // Before the objects of the unloading scene are destroyed.
    virtual void OnSceneUnloading() {}
};

}  // namespace eng
