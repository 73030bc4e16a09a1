/*
 * Turns engine callbacks into text that tests can compare. Recorder components append one line per
 * callback to a single list, and the free functions count or filter that list. PhysicsTest::SetUp
 * empties the list and leaves the physics service uncreated; it comes into being at the first
 * World() call, so a test can place volumes before or after it. Builders such as Box and Ball add
 * the Recorder, while Object gives a bare object that logs nothing until a test adds one.
 */
#pragma once
// Shared by the physics tests: a recorder of every physics and pointer
// notification, and an engine with a world and helpers to build volumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace physicstest {

using namespace platform;
using Lines = std::vector<std::string>;

// The one list that Recorders write to, whatever object they sit on. It outlives a single test, so
// SetUp clears it and tests clear it again before the part they check.
inline Lines& Events() {
    static Lines events;
    return events;
}

inline std::string NameOf(const Ref<Collider>& c) { return c ? c->objectName() : std::string("none"); }

// Writes every physics and pointer notification it gets as "Self.Kind(Other)".
class Recorder : public Component {
    NYX_CLASS(Recorder, Component)
public:
    // Both hooks run after the line is logged, so whatever a hook causes, such as an Ended from
    // destroying an object, lands later in the list.
    std::function<void(Recorder&, const Contact&)> onContactStay;
    std::function<void(Recorder&, Collider&)> onOverlapStay;
    // Copies of the contacts received, Began, Stay and Ended alike, oldest first. Clearing
    // Events() leaves them, so front() is still the first contact and back() the latest.
    std::vector<Contact> contacts;

    void ContactBeganStep(const Contact& c) override { Contacted("ContactBegan", c); }
    void ContactStayStep(const Contact& c) override {
        Contacted("ContactStay", c);
        if (onContactStay) onContactStay(*this, c);
    }
    void ContactEndedStep(const Contact& c) override { Contacted("ContactEnded", c); }
    void OverlapBeganStep(Collider& o) override { Note("OverlapBegan(" + o.objectName() + ")"); }
    void OverlapStayStep(Collider& o) override {
        Note("OverlapStay(" + o.objectName() + ")");
        if (onOverlapStay) onOverlapStay(*this, o);
    }
    void OverlapEndedStep(Collider& o) override { Note("OverlapEnded(" + o.objectName() + ")"); }
    void PointerDownStep() override { Note("PointerDown"); }
    void PointerUpStep() override { Note("PointerUp"); }
    void PointerClickStep() override { Note("PointerClick"); }
    void PointerDragStep() override { Note("PointerDrag"); }
    void PointerEnterStep() override { Note("PointerEnter"); }
    void PointerExitStep() override { Note("PointerExit"); }
    void PointerOverStep() override { Note("PointerOver"); }

private:
    void Note(const std::string& what) { Events().push_back(objectName() + "." + what); }
    void Contacted(const std::string& kind, const Contact& c) {
        Note(kind + "(" + NameOf(c.collider) + ")");
        contacts.push_back(c);
    }
};

// Events of one kind ("ContactStay") folded: how many there were.
inline std::size_t CountOf(const std::string& entry) {
    // Matches whole lines: "Ball.ContactBegan(Floor)" does not count the floor's own line for the
    // same pair.
    return static_cast<std::size_t>(std::count(Events().begin(), Events().end(), entry));
}

inline Lines Without(const std::string& text) {
    Lines out;
    for (const auto& e : Events()) {
        if (e.find(text) == std::string::npos) out.push_back(e);
    }
    return out;
}

// Matches anywhere in the line, so "Ball" finds lines where the ball is the receiver and lines
// where it is the other side.
inline Lines Mentioning(const std::string& text) {
    Lines out;
    for (const auto& e : Events()) {
        if (e.find(text) != std::string::npos) out.push_back(e);
    }
    return out;
}

// Layer numbers, not masks: queries need them passed through LayerBit.
constexpr int kFloorLayer = 8;
constexpr int kWallLayer = 9;
constexpr int kPlayerLayer = 18;
constexpr int kNpcLayer = 19;

class PhysicsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();
        engine->SetFrameTime(0.02);  // one physics step per frame
        // Restart() calls SetUp again on the same fixture, and the old pointer would belong to the
        // engine that was torn down.
        world_ = nullptr;
        Events().clear();
    }

    PhysicsWorld& World() {
        if (!world_) world_ = &engine->AddService<PhysicsWorld>(*engine);
        return *world_;
    }

    SceneObject* Object(const std::string& name, Vector3 pos, int layer = 0) {
        SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(pos);
        o->SetLayer(layer);
        return o;
    }

    SceneObject* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
        SceneObject* o = Object(name, pos, layer);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        o->AddComponent<Recorder>();
        return o;
    }

    SceneObject* Floor() { return Box("Floor", {0, 0, 0}, {40, 1, 40}, kFloorLayer); }  // top at 0.5

    SceneObject* Ball(const std::string& name, Vector3 pos, float radius, bool body, int layer = 0) {
        SceneObject* o = Object(name, pos, layer);
        o->AddComponent<SphereCollider>()->radius = radius;
        if (body) o->AddComponent<Rigidbody>();
        o->AddComponent<Recorder>();
        return o;
    }

    CharacterController* Character(Vector3 pos) {
        SceneObject* o = Object("Hero", pos, kPlayerLayer);
        auto* cc = o->AddComponent<CharacterController>();
        o->AddComponent<Recorder>();
        return cc;
    }

    // Asks for the move anew before each frame; at 0.02 s a frame, speed 5 for 50 frames covers
    // about 5 units.
    void Walk(CharacterController* cc, Vector3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            cc->SimpleMove(speed);
            Frames(1);
        }
    }

    // Lets a character fall onto what is below it.
    void Settle(CharacterController* cc) { Walk(cc, {}, 120); }

    // A new engine with a world and its floor, for each case of a table.
    void Restart() {
        // Object and world pointers from before this call are dead afterwards.
        TearDown();
        SetUp();
        World();
        Floor();
    }

    PhysicsWorld* world_ = nullptr;
};

// ---- queries ----

}  // namespace physicstest
