#pragma once
// The player's capsule controllers on a floor: the input service with the
// engine's mouse and stick axes, the named bindings of both controllers
// taken over by the input service, a player camera, and a player standing
// at the origin facing +z on a character capsule. Input is queued as the
// devices would send it and read in the next frame.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Player.h"
#include "services/GameGlobal.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"
#include "tests/rpg/control/ControlTestUtil.h"

namespace controltest {

using platform::KeyCode;

// The engine side of the bindings: the mouse and the first stick's axes.
constexpr const char* kPlayerAxes = R"({"axes": [
    {"name": "nyxMouseX", "type": "mouse", "axis": 0, "sensitivity": 0.1},
    {"name": "nyxMouseY", "type": "mouse", "axis": 1, "sensitivity": 0.1},
    {"name": "nyxScrollWheel", "type": "mouse", "axis": 2, "sensitivity": 1},
    {"name": "nyxPad1A1", "type": "joystick", "joystick": 1, "axis": 0, "dead": 0.19, "sensitivity": 1},
    {"name": "nyxPad1A2", "type": "joystick", "joystick": 1, "axis": 1, "dead": 0.19, "sensitivity": 1},
    {"name": "nyxPad1A3", "type": "joystick", "joystick": 1, "axis": 2, "dead": 0.19, "sensitivity": 1},
    {"name": "nyxPad1A4", "type": "joystick", "joystick": 1, "axis": 3, "dead": 0.19, "sensitivity": 1}
]})";

inline std::shared_ptr<nyxGame::InputBind> KeyBind(KeyCode positive, KeyCode negative = KeyCode::None) {
    auto b = std::make_shared<nyxGame::InputBind>();
    b->key1 = positive;
    b->key2 = negative;
    return b;
}

inline std::shared_ptr<nyxGame::InputBind> MouseBind(nyxGame::InputBind::MouseAxis axis) {
    auto b = std::make_shared<nyxGame::InputBind>();
    b->mouseAxis = axis;
    return b;
}

// Stick axes count up from 1 (Axis1 is the stick's axis 0).
inline std::shared_ptr<nyxGame::InputBind> PadBind(nyxGame::InputBind::GamepadAxis axis, bool invert = false) {
    auto b = std::make_shared<nyxGame::InputBind>();
    b->device = nyxGame::InputBind::Device::Gamepad;
    b->gamepadAxis = axis;
    b->gamepadInvert = invert;
    return b;
}

inline std::shared_ptr<nyxGame::InputDefinition> Binding(nyxGame::InputDefinition::InputType type,
                                                         const std::string& ident,
                                                         std::shared_ptr<nyxGame::InputBind> bind) {
    auto d = std::make_shared<nyxGame::InputDefinition>();
    d->type = type;
    const auto slash = ident.find('/');
    d->category = ident.substr(0, slash);
    d->name = ident.substr(slash + 1);
    d->binds.push_back(std::move(bind));
    return d;
}

class PlayerMoveFixture : public ControlFixture {
protected:
    using Axis = nyxGame::InputBind::GamepadAxis;
    using Type = nyxGame::InputDefinition::InputType;

    void SetUp() override {
        ControlFixture::SetUp();
        input = &engine->AddService<platform::Input>(*engine);
        std::vector<platform::AxisConfig> axes;
        std::vector<std::string> errors;
        ASSERT_TRUE(platform::ReadAxesConfig(kPlayerAxes, "axes.json", axes, errors));
        input->SetAxes(std::move(axes));

        // Both controllers' bindings: keys, the right mouse button and the
        // mouse's x to turn, the left stick to move and the right stick's x to turn.
        bindings = engine->AddAsset<nyxGame::InputDefAsset>("Input");
        auto& defs = bindings->inputDefs;
        defs.push_back(Binding(Type::Button, "Player Top-Down/ClickMove", KeyBind(KeyCode::Mouse0)));
        defs.push_back(Binding(Type::Axis, "Player Top-Down/ForwardBack Move", KeyBind(KeyCode::W, KeyCode::S)));
        defs.push_back(Binding(Type::Axis, "Player Top-Down/LeftRight Move", KeyBind(KeyCode::D, KeyCode::A)));
        defs.push_back(Binding(Type::Button, "Player Top-Down/Jump", KeyBind(KeyCode::Space)));
        defs.push_back(Binding(Type::Axis, "Player Top-Down/Gamepad ForwardBack Move", PadBind(Axis::Axis2, true)));
        defs.push_back(Binding(Type::Axis, "Player Top-Down/Gamepad LeftRight Move", PadBind(Axis::Axis1)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/ForwardBack Move", KeyBind(KeyCode::W, KeyCode::S)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/LeftRight Move", KeyBind(KeyCode::E, KeyCode::Q)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/LeftRight Turn", KeyBind(KeyCode::D, KeyCode::A)));
        defs.push_back(Binding(Type::Button, "Player 3rd Person/Jump", KeyBind(KeyCode::Space)));
        defs.push_back(Binding(Type::Button, "Player 3rd Person/Hold to Turn", KeyBind(KeyCode::Mouse1)));
        defs.push_back(
            Binding(Type::Axis, "Player 3rd Person/Turn Axis", MouseBind(nyxGame::InputBind::MouseAxis::MouseX)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/Gamepad ForwardBack Move", PadBind(Axis::Axis2, true)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/Gamepad LeftRight Move", PadBind(Axis::Axis1)));
        defs.push_back(Binding(Type::Axis, "Player 3rd Person/Gamepad LeftRight Turn", PadBind(Axis::Axis3)));
        nyxGame::nyxInput::Init(global, bindings);

        platform::SceneObject* floor = engine->CreateObject("Floor");
        floor->SetLayer(nyxGame::GameGlobal::LayerMapping::Floor);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->size = {60, 1, 60};
    }

    void TearDown() override {
        nyxGame::GameGlobal::Paused = false;
        nyxGame::nyxInput::Init(global, nullptr);
        ControlFixture::TearDown();
    }

    // A camera on the player's registry, looking down at `tilt` degrees along `yaw`.
    platform::Camera* PlayerCamera(float yaw, float tilt = 45, platform::Vector3 at = {0, 8, -8}) {
        platform::SceneObject* o = engine->CreateObject("Player Camera");
        o->transform().SetPosition(at);
        o->transform().SetEulerAngles({tilt, yaw, 0});
        platform::Camera* c = o->AddComponent<platform::Camera>();
        nyxGame::Player::Camera = c;
        return c;
    }

    // "Hero" at the origin facing +z: an actor, a capsule standing on the
    // floor, then the controller.
    template <class C> C* MakePlayer(bool withCapsule = true) {
        hero = engine->CreateObject("Hero");
        heroActor = hero->AddComponent<actorstest::BareActor>();
        if (withCapsule) {
            capsule = hero->AddComponent<platform::CharacterController>();
            capsule->center = {0, 1, 0};
            capsule->radius = 0.4f;
            capsule->height = 2;
        }
        return hero->AddComponent<C>();
    }

    void Key(KeyCode key, bool down) {
        platform::InputEvent e;
        e.type = down ? platform::InputEvent::Type::KeyDown : platform::InputEvent::Type::KeyUp;
        e.key = static_cast<int32_t>(key);
        input->Queue(e);
    }
    void Press(KeyCode key) { Key(key, true); }
    void Release(KeyCode key) { Key(key, false); }
    // The first stick's axis (0 is its x) at a value from -1 to 1.
    void Stick(int axis, float value) {
        platform::InputEvent e;
        e.type = platform::InputEvent::Type::JoystickAxis;
        e.joystick = 1;
        e.axis = axis;
        e.value = value;
        input->Queue(e);
    }
    // The pointer over a screen pixel; moved by `delta` pixels since the last frame when given.
    void Pointer(platform::Vector2 at, const platform::Vector2* delta = nullptr) {
        platform::InputEvent e;
        e.type = platform::InputEvent::Type::PointerMove;
        e.position = at;
        if (delta) {
            e.delta = *delta;
            e.hasDelta = true;
        }
        input->Queue(e);
    }
    // The pointer over the point of the world as the player camera sees it.
    void PointAt(platform::Vector3 world) {
        const platform::Vector3 s = nyxGame::Player::Camera->WorldToScreenPoint(world);
        Pointer({s.x, s.y});
    }

    float Yaw() const { return hero->transform().eulerAngles().y; }
    platform::Vector3 At() const { return hero->transform().position(); }
    static float Level(platform::Vector3 a, platform::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    platform::Input* input = nullptr;
    nyxGame::InputDefAsset* bindings = nullptr;
    platform::SceneObject* hero = nullptr;
    nyxGame::Actor* heroActor = nullptr;
    platform::CharacterController* capsule = nullptr;
};

}  // namespace controltest
