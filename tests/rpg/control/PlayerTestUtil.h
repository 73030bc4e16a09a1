#pragma once
// The player's scenes: a player on the base controller that walks where it
// is sent, the named bindings the player and its camera read, targets of
// each kind on their layers, a camera that looks down on the floor, and
// presses and clicks queued on the scripted input.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "rpg/control/PlayerBaseController.h"
#include "services/GameGlobal.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "tests/rpg/control/ControlTestUtil.h"

namespace controltest {

// The base controller with the simplest movement: it walks straight to the
// point it was sent to, after the base's own frame step, as the real
// controllers do.
class WalkingPlayer : public nyxGame::PlayerBaseController {
    NYX_CLASS(WalkingPlayer, nyxGame::PlayerBaseController)
public:
    bool walking = false;
    Vector3 destination{};
    int moves = 0;

    bool RequestMoveTo(Vector3 p, bool) override {
        ++moves;
        destination = p;
        walking = true;
        return true;
    }
    void Stop() override { walking = false; }
    void FrameStep() override {
        PlayerBaseController::FrameStep();
        if (!walking || !MovementControlAllowed()) return;
        Vector3 to = destination - transform().position();
        to.y = 0;
        const float distance = to.Magnitude();
        if (distance < 0.01f) {
            walking = false;
            return;
        }
        const float step = std::min(distance, moveSpeed * static_cast<float>(engine().time().deltaTime));
        transform().SetRotation(platform::Quaternion::LookRotation(to / distance));
        transform().SetPosition(transform().position() + to * (step / distance));
    }
};

class PlayerFixture : public ControlFixture {
protected:
    using Layers = nyxGame::GameGlobal::LayerMapping;
    using K = platform::KeyCode;

    void SetUp() override {
        ControlFixture::SetUp();
        platform::Registry::Instance().Class<WalkingPlayer>("ControlTest.WalkingPlayer", "ActorsTest");
        input = &engine->AddService<platform::Input>(*engine);
        defs = engine->AddAsset<nyxGame::InputDefAsset>("Input");
        Button("Player", "ClickSelectTarget", K::Mouse0);
        Button("Player", "SelectNextTarget", K::Tab);
        Button("Player", "ClearTarget", K::Escape);
        Button("Player", "ClickInteract", K::Mouse1);
        Button("Player", "Interact", K::F);
        Button("Action", "Action1", K::Alpha1);
    }

    // Bindings are taken over when the input service starts: define them all first.
    std::shared_ptr<nyxGame::InputDefinition> Button(const std::string& category, const std::string& name, K key) {
        auto d = Definition(category, name, nyxGame::InputDefinition::InputType::Button);
        d->binds.front()->key1 = key;
        return d;
    }
    // An axis on two keys (+1 and -1 while held).
    std::shared_ptr<nyxGame::InputDefinition> KeyAxis(const std::string& category, const std::string& name, K plus,
                                                      K minus) {
        auto d = Definition(category, name, nyxGame::InputDefinition::InputType::Axis);
        d->binds.front()->key1 = plus;
        d->binds.front()->key2 = minus;
        return d;
    }
    // An axis on a gamepad stick axis.
    std::shared_ptr<nyxGame::InputDefinition> PadAxis(const std::string& category, const std::string& name,
                                                      nyxGame::InputBind::GamepadAxis axis) {
        auto d = Definition(category, name, nyxGame::InputDefinition::InputType::Axis);
        d->binds.front()->device = nyxGame::InputBind::Device::Gamepad;
        d->binds.front()->gamepadAxis = axis;
        return d;
    }
    std::shared_ptr<nyxGame::InputDefinition> Definition(const std::string& category, const std::string& name,
                                                         nyxGame::InputDefinition::InputType type) {
        auto d = std::make_shared<nyxGame::InputDefinition>();
        d->type = type;
        d->category = category;
        d->name = name;
        d->binds.push_back(std::make_shared<nyxGame::InputBind>());
        defs->inputDefs.push_back(d);
        return d;
    }
    void StartInput() { nyxGame::nyxInput::Init(global, defs); }

    // The player at the position facing +z, with an actor and a recorder below.
    template <class C = WalkingPlayer> C* MakePlayer(Vector3 at = {0, 0, 0}, const std::string& name = "Hero") {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        playerActor = o->AddComponent<actorstest::BareActor>();
        C* c = o->AddComponent<C>();
        platform::SceneObject* ears = engine->CreateObject(name + " Ears");
        ears->SetParent(o);
        ears->AddComponent<TargetingRecorder>()->sink = &heard;
        return c;
    }

    // A non-player character on its layer, its status towards the player set.
    WalkingController* Npc(const std::string& name, Vector3 at,
                           nyxGame::StatusTowardsOther status = nyxGame::StatusTowardsOther::Hostile) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->SetLayer(Layers::NPC);
        o->transform().SetPosition(at);
        o->AddComponent<platform::SphereCollider>()->radius = 0.5f;
        auto* a = o->AddComponent<actorstest::BareActor>();
        a->overwriteStatus = true;
        a->statusTowardsPlayer = status;
        auto* c = o->AddComponent<WalkingController>();
        o->AddComponent<TargetingRecorder>()->sink = &heard;
        return c;
    }
    // An interactive object or an item on its layer.
    template <class T> T* Thing(const std::string& name, Vector3 at) {
        const bool item = std::is_base_of_v<nyxGame::nyxItem, T>;
        T* t = Target<T>(name, at, 0.5f);
        t->gameObject().SetLayer(item ? Layers::nyxItem : Layers::nyxObject);
        return t;
    }
    platform::SceneObject* Floor() {
        platform::SceneObject* floor = engine->CreateObject("Floor");
        floor->SetLayer(Layers::Floor);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->size = {60, 1, 60};
        return floor;
    }
    // A camera high above the point, looking straight down, as the player camera.
    platform::Camera* LookDownOn(Vector3 at, bool register_ = true) {
        platform::SceneObject* o = engine->CreateObject("Camera");
        o->transform().SetPosition(at + Vector3{0, 20, 0});
        o->transform().SetRotation(platform::Quaternion::LookRotation({0, -1, 0}, {0, 0, 1}));
        auto* cam = o->AddComponent<platform::Camera>();
        if (register_) nyxGame::Player::Camera = cam;
        return cam;
    }

    // The key goes down in the next frame and up in the one after.
    void Press(K key) {
        Queue(platform::InputEvent::Type::KeyDown, static_cast<int32_t>(key));
        Frames(1);
        Queue(platform::InputEvent::Type::KeyUp, static_cast<int32_t>(key));
        Frames(1);
    }
    void Hold(K key, bool down) {
        Queue(down ? platform::InputEvent::Type::KeyDown : platform::InputEvent::Type::KeyUp, static_cast<int32_t>(key));
    }
    // A click of the mouse button with the pointer over the world point, as
    // the camera sees it.
    void ClickOn(Vector3 world, int button, const platform::Camera& cam) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        platform::InputEvent move;
        move.type = platform::InputEvent::Type::PointerMove;
        move.position = {s.x, s.y};
        input->Queue(move);
        Press(static_cast<K>(platform::MouseButtonCode(button)));
    }
    void Stick(int axis, float value) {
        platform::InputEvent e;
        e.type = platform::InputEvent::Type::JoystickAxis;
        e.axis = axis;
        e.value = value;
        input->Queue(e);
    }

    platform::Input* input = nullptr;
    nyxGame::InputDefAsset* defs = nullptr;
    nyxGame::Actor* playerActor = nullptr;

private:
    void Queue(platform::InputEvent::Type type, int32_t key) {
        platform::InputEvent e;
        e.type = type;
        e.key = key;
        input->Queue(e);
    }
};

}  // namespace controltest
