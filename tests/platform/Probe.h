#pragma once
// A component that writes every step it gets into one journal, as
// "ObjectName.Step", and a fixture that registers it. Hooks let a test act
// from inside a step.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "tests/support/EngineFixture.h"

namespace platformtest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(std::string entry) { Journal().push_back(std::move(entry)); }

class Probe : public platform::Component {
    NYX_CLASS(Probe, platform::Component)
public:
    std::function<void(Probe&)> onFrame;
    std::function<void(Probe&)> onStarted;
    std::function<void(Probe&)> onDisabled;
    std::function<void(Probe&)> onRemoved;

    void OnCreated() override { Note(objectName() + ".OnCreated"); }
    void OnStarted() override {
        Note(objectName() + ".OnStarted");
        if (onStarted) onStarted(*this);
    }
    void OnEnabledStep() override { Note(objectName() + ".OnEnabledStep"); }
    void OnDisabledStep() override {
        Note(objectName() + ".OnDisabledStep");
        if (onDisabled) onDisabled(*this);
    }
    void OnRemoved() override {
        Note(objectName() + ".OnRemoved");
        if (onRemoved) onRemoved(*this);
    }
    void PhysicsStep() override { Note(objectName() + ".PhysicsStep"); }
    void FrameStep() override {
        Note(objectName() + ".FrameStep");
        if (onFrame) onFrame(*this);
    }
    void LateFrameStep() override { Note(objectName() + ".LateFrameStep"); }
    void DrawImmediate() override { Note(objectName() + ".DrawImmediate"); }

    // Steps reachable by delayed calls.
    void Tick() { Note(objectName() + ".Tick"); }
    void Tock() { Note(objectName() + ".Tock"); }
};

inline void RegisterProbe() {
    platform::Registry::Instance()
        .Class<Probe>("Test.Probe", "TestModule")
        .Step("Tick", &Probe::Tick)
        .Step("Tock", &Probe::Tock);
}

// The journal entries whose step is one of `steps`, in order.
inline std::vector<std::string> Only(std::initializer_list<std::string> steps) {
    std::vector<std::string> out;
    for (const auto& e : Journal()) {
        std::string step = e.substr(e.rfind('.') + 1);
        if (std::find(steps.begin(), steps.end(), step) != steps.end()) out.push_back(e);
    }
    return out;
}

class PlatformTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        platform::registerPlatformTypes(platform::Registry::Instance());
        RegisterProbe();
        EngineFixture::SetUp();
        Journal().clear();
    }

    // A new scene object (under `parent` when given) with a Probe.
    Probe* Make(const std::string& name, platform::SceneObject* parent = nullptr) {
        platform::SceneObject* o = engine->CreateObject(name);
        if (parent) o->SetParent(parent);
        return o->AddComponent<Probe>();
    }
};

}  // namespace platformtest
