#pragma once
// A small character for animation tests: "Hero" with the bones
// Hips/Spine/Arm and Hips/Leg, clips made in code that set bones to fixed
// or sliding x positions, and a listener of clip events.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace animtest {

// Records the clip events it gets, with the engine time of each.
class EventListener : public platform::Component {
    NYX_CLASS(EventListener, platform::Component)
public:
    std::vector<std::string> heard;
    void Footstep() { heard.push_back("Footstep"); }
    void Say(std::string text) { heard.push_back("Say:" + text); }
    void Count(int32_t n) { heard.push_back("Count:" + platform::FormatInt(n)); }
};

// Removes another component at once when its step is called.
class PlayerKiller : public platform::Component {
    NYX_CLASS(PlayerKiller, platform::Component)
public:
    platform::Ref<platform::Component> victim;
    void Kill() { engine().DestroyNow(victim.Get()); }
};

inline void RegisterListener() {
    auto& r = platform::Registry::Instance();
    r.Class<EventListener>("AnimTest.EventListener", "TestModule")
        .Step("Footstep", &EventListener::Footstep)
        .Receiver("Say", &EventListener::Say)
        .Receiver("Count", &EventListener::Count);
    r.Class<PlayerKiller>("AnimTest.PlayerKiller", "TestModule").Step("Kill", &PlayerKiller::Kill);
}

// Frames are 0.1 s long.
class AnimFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        platform::registerPlatformTypes(platform::Registry::Instance());
        RegisterListener();
        EngineFixture::SetUp();
        hero = engine->CreateObject("Hero");
        hips = Child(hero, "Hips");
        spine = Child(hips, "Spine");
        arm = Child(spine, "Arm");
        leg = Child(hips, "Leg");
    }

    platform::SceneObject* Child(platform::SceneObject* parent, const std::string& name) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetParent(parent, false);
        return o;
    }

    // A clip holding each named bone at x = value (two keys, 0 and `length`).
    platform::AnimationClip* Hold(const std::string& name, std::initializer_list<std::pair<const char*, float>> bones,
                                  float length = 1, platform::WrapMode wrap = platform::WrapMode::Loop) {
        auto* c = engine->AddAsset<platform::AnimationClip>(name);
        c->wrapMode = wrap;
        for (const auto& [path, x] : bones) {
            platform::ClipCurve curve;
            curve.path = path;
            curve.times = {0, length};
            curve.values = {{x, 0, 0, 0}, {x, 0, 0, 0}};
            EXPECT_FALSE(c->AddCurve(std::move(curve)));
        }
        return c;
    }

    // A clip sliding one bone along x from `from` to `to` over `length` seconds.
    platform::AnimationClip* Slide(const std::string& name, const std::string& path, float from, float to,
                                   float length, platform::WrapMode wrap) {
        auto* c = engine->AddAsset<platform::AnimationClip>(name);
        c->wrapMode = wrap;
        platform::ClipCurve curve;
        curve.path = path;
        curve.times = {0, length};
        curve.values = {{from, 0, 0, 0}, {to, 0, 0, 0}};
        EXPECT_FALSE(c->AddCurve(std::move(curve)));
        return c;
    }

    static float X(const platform::SceneObject* o) { return o->transform().localPosition().x; }

    platform::SceneObject* hero = nullptr;
    platform::SceneObject* hips = nullptr;
    platform::SceneObject* spine = nullptr;
    platform::SceneObject* arm = nullptr;
    platform::SceneObject* leg = nullptr;
};

}  // namespace animtest
