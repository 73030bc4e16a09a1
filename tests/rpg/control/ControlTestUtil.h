#pragma once
// Characters driven by a walking controller: it takes every movement request
// (or refuses, as the test chooses), walks its capsule towards the point it
// was sent to at its move speed and turns at once. Around it, the actors'
// fixture with live event programs and a physics world for the probes.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/control/ControlTypes.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

namespace controltest {

using platform::Vector3;

class WalkingController : public nyxGame::CharacterControllerBase {
    NYX_CLASS(WalkingController, nyxGame::CharacterControllerBase)
public:
    bool player = false;
    bool acceptMove = true;
    bool acceptFace = true;
    int stops = 0;
    std::vector<Vector3> movesTo;
    std::vector<std::pair<Vector3, float>> faces;
    bool walking = false;
    Vector3 destination{};

    bool IsPlayer() const override { return player; }
    bool RequestMoveTo(Vector3 p, bool) override {
        movesTo.push_back(p);
        if (!acceptMove) return false;
        destination = p;
        walking = true;
        return true;
    }
    bool RequestFaceDirection(Vector3 d, float delayAfter) override {
        faces.emplace_back(d, delayAfter);
        if (!acceptFace) return false;
        Face(d);
        return true;
    }
    void Stop() override {
        ++stops;
        walking = false;
    }
    Vector3 Velocity() const override {
        const auto* capsule = GetComponent<platform::CharacterController>();
        return capsule && walking ? capsule->velocity() : Vector3{};
    }
    void FrameStep() override {
        if (!walking || !controlEnabled) return;
        Vector3 to = destination - transform().position();
        to.y = 0;
        const float distance = to.Magnitude();
        if (distance < 0.01f) {
            walking = false;
            return;
        }
        const float step = std::min(distance, moveSpeed * static_cast<float>(engine().time().deltaTime));
        const Vector3 motion = to * (step / distance);
        Face(motion);
        if (auto* capsule = GetComponent<platform::CharacterController>()) {
            capsule->Move(motion);
        } else {
            transform().SetPosition(transform().position() + motion);
        }
    }

private:
    void Face(Vector3 d) {
        d.y = 0;
        if (d.SqrMagnitude() > 1e-8f) transform().SetRotation(platform::Quaternion::LookRotation(d.Normalized()));
    }
};

// Writes down the selection and interaction messages it receives, in order,
// into a log shared by every recorder of a test.
class TargetingRecorder : public platform::Component {
    NYX_CLASS(TargetingRecorder, platform::Component)
public:
    struct Entry {
        std::string where;
        std::string message;
        const platform::Object* arg = nullptr;
    };
    std::vector<Entry>* sink = nullptr;

    void Note(const char* message, const platform::Variant& a) {
        if (sink) sink->push_back({objectName(), message, a.AsObject()});
    }
    void OnTargetSelected(platform::Variant a) { Note("OnTargetSelected", a); }
    void OnTargetCleared(platform::Variant a) { Note("OnTargetCleared", a); }
    void OnInteractStarted(platform::Variant a) { Note("OnInteractStarted", a); }
    void OnInteractStopped(platform::Variant a) { Note("OnInteractStopped", a); }
    void OnInteract(platform::Variant a) { Note("OnInteract", a); }
    void OnInteractStop(platform::Variant a) { Note("OnInteractStop", a); }
};

inline void RegisterControlTestTypes() {
    auto& r = platform::Registry::Instance();
    nyxGame::registerControlTypes(r);
    r.Class<WalkingController>("ControlTest.WalkingController", "ActorsTest");
    r.Class<TargetingRecorder>("ControlTest.TargetingRecorder", "ActorsTest")
        .Receiver("OnTargetSelected", &TargetingRecorder::OnTargetSelected)
        .Receiver("OnTargetCleared", &TargetingRecorder::OnTargetCleared)
        .Receiver("OnInteractStarted", &TargetingRecorder::OnInteractStarted)
        .Receiver("OnInteractStopped", &TargetingRecorder::OnInteractStopped)
        .Receiver("OnInteract", &TargetingRecorder::OnInteract)
        .Receiver("OnInteractStop", &TargetingRecorder::OnInteractStop);
}

class ControlFixture : public rpgeventstest::RpgEventsFixture {
protected:
    void SetUp() override {
        RpgEventsFixture::SetUp();
        RegisterControlTestTypes();
        physics = &engine->AddService<platform::PhysicsWorld>(*engine);
    }

    struct Walker {
        platform::SceneObject* object = nullptr;
        nyxGame::Actor* actor = nullptr;
        WalkingController* controller = nullptr;
        TargetingRecorder* recorder = nullptr;
    };
    // A character at the position, facing +z: a bare actor (no class, no
    // steps of its own), a walking controller and a recorder below.
    Walker Walking(const std::string& name, Vector3 at, bool player = false) {
        Walker w;
        w.object = engine->CreateObject(name);
        w.object->transform().SetPosition(at);
        w.actor = w.object->AddComponent<actorstest::BareActor>();
        w.controller = w.object->AddComponent<WalkingController>();
        w.controller->player = player;
        platform::SceneObject* ears = engine->CreateObject(name + " Ears");
        ears->SetParent(w.object);
        w.recorder = ears->AddComponent<TargetingRecorder>();
        w.recorder->sink = &heard;
        return w;
    }
    // A target of kind T at the position, with a recorder of its own and,
    // when asked, a sphere volume of that radius made before it.
    template <class T> T* Target(const std::string& name, Vector3 at, float sphere = 0) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<TargetingRecorder>()->sink = &heard;
        if (sphere > 0) o->AddComponent<platform::SphereCollider>()->radius = sphere;
        return o->AddComponent<T>();
    }
    // What was heard, as "where: message".
    std::vector<std::string> Heard() const {
        std::vector<std::string> out;
        for (const auto& e : heard) out.push_back(e.where + ": " + e.message);
        return out;
    }

    std::vector<TargetingRecorder::Entry> heard;

    platform::PhysicsWorld* physics = nullptr;
};

}  // namespace controltest
