#pragma once
// A character whose controller reports whatever velocity and ground state
// the test sets, with clips made in code that hold one bone still for a
// given length, for the animation drivers.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/ContentJson.h"
#include "rpg/control/CharacterControllerBase.h"
#include "tests/rpg/control/ControlTestUtil.h"

namespace controltest {

class SteeredController : public nyxGame::CharacterControllerBase {
    NYX_CLASS(SteeredController, nyxGame::CharacterControllerBase)
public:
    Vector3 velocity{};
    bool grounded = true;
    Vector3 Velocity() const override { return velocity; }
    bool Grounded() const override { return grounded; }
    // The controller's own jump: asks the driver for its wind-up.
    float Jump() {
        if (!onJump) return -1;
        const platform::Variant v = onJump(platform::Variant(static_cast<platform::Object*>(this)), nyxCommon::CallbackArgs{});
        const float* f = v.Get<float>();
        return f ? *f : -1;
    }
};

// The game's machine for a driven warrior, read from its source as content reads it.
inline platform::AnimatorController* LoadWarriorMachine(platform::Engine& engine) {
    std::ifstream in(std::string(NYX_SOURCE_ROOT) + "/game/content-src/assets/animators/WarriorCharacter.json");
    std::stringstream text;
    text << in.rdbuf();
    auto owned = std::make_unique<platform::AnimatorController>();
    owned->SetName("WarriorCharacter");
    auto* c = static_cast<platform::AnimatorController*>(engine.AddAsset(std::move(owned), false));
    platform::ContentReader reader(engine, "WarriorCharacter.json");
    reader.ReadFields(platform::Json::parse(text.str()).at("fields"), *c, "fields");
    c->CheckContent([&](const std::string& where, const std::string& what) { reader.Error(where, what); });
    c->OnLoaded();
    EXPECT_TRUE(reader.errors().empty()) << reader.errors().front();
    return c;
}

class AnimDriverFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        platform::Registry::Instance().Class<SteeredController>("ControlTest.SteeredController", "ActorsTest");
    }

    platform::AnimationClip* Clip(const std::string& name, float length,
                                  platform::WrapMode wrap = platform::WrapMode::Default) {
        auto* c = engine->AddAsset<platform::AnimationClip>(name);
        c->wrapMode = wrap;
        platform::ClipCurve curve;
        curve.path = "Hips";
        curve.times = {0, length};
        curve.values = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        EXPECT_FALSE(c->AddCurve(std::move(curve)));
        return c;
    }

    // "Hero" facing +z with a bone "Hips", the actor and the steered controller.
    platform::SceneObject* Character() {
        platform::SceneObject* o = engine->CreateObject("Hero");
        platform::SceneObject* hips = engine->CreateObject("Hips");
        hips->SetParent(o);
        o->AddComponent<actorstest::BareActor>();
        mover = o->AddComponent<SteeredController>();
        return o;
    }

    SteeredController* mover = nullptr;
};

}  // namespace controltest
