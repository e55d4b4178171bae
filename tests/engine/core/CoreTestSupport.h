// Shared fixture and probes for the engine core tests.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CleanRuntime.h"
#include "engine/core/Core.h"
#include "engine/core/HeadlessDriver.h"

namespace coretest {

// What the probes saw, as "<probe>:<callback>".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Every test starts from an empty world and leaves one behind.
class CoreTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Log().clear();
    }

    eng::HeadlessDriver driver{1.0f / 60.0f};
};

// Records every lifecycle and frame callback.
class Probe : public eng::Behaviour {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    const std::string& id() const { return id_; }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Record(const std::string& what) { Log().push_back(id_ + ":" + what); }

private:
    std::string id_;
};

// Counts how many times an object holding it was destroyed; a sequence
// keeps one as a local to show its frame was destroyed.
struct DestroyCounter {
    int* count;
    explicit DestroyCounter(int* c) : count(c) {}
    DestroyCounter(const DestroyCounter&) = delete;
    DestroyCounter& operator=(const DestroyCounter&) = delete;
    ~DestroyCounter() { ++*count; }
};

}  // namespace coretest
