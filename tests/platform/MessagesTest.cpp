/*
 * Exercises the delivery of messages to scene objects: to one object, up through its parents or
 * down to those below it, by plain text or by a name resolved beforehand. Receivers write a line
 * into a shared journal, and the tests compare the whole journal, so who was reached and in which
 * order are checked together. The fixture registers the receiver methods by name, builds a small
 * tree of objects and hands out their listeners. A table of routes lets one test body cover the
 * different ways of sending.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/core/NumberText.h"
#include "tests/platform/Probe.h"

using namespace platform;
using platformtest::Journal;
using platformtest::Note;
using Lines = std::vector<std::string>;

namespace {

class Listener : public Component {
    NYX_CLASS(Listener, Component)
public:
    bool removeOwnObject = false;
    SceneObject* relayTo = nullptr;  // gets a message of its own, below and upwards, from within Ping
    void Ping() {
        // Noted before the relaying, so in the journal the line of the outer message stands ahead
        // of those it sets off.
        Note(objectName() + ".Ping");
        if (relayTo) {
            relayTo->BroadcastMessage("Take", Variant(int32_t{1}));
            relayTo->SendMessageUpwards("Take", Variant(int32_t{2}));
        }
        // Kept as the last statement: the object that owns this component is destroyed here, so
        // nothing after it may touch the listener.
        if (removeOwnObject) engine().DestroyNow(&gameObject());
    }
    void Take(int32_t n) { Note(objectName() + ".Take " + FormatInt(n)); }
};

// Only the misfit test uses it: a misfit is reported once per receiver for
// the whole run.
class Picky : public Component {
    NYX_CLASS(Picky, Component)
public:
    void Hit(int32_t n) { Note(objectName() + ".Hit " + FormatInt(n)); }
};

class MessagesTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // This runs again for each test, and within one test that calls SetUp by hand, against the
        // one registry instance. It relies on the same class being registered repeatedly without
        // harm.
        Registry::Instance()
            .Class<Listener>("Test.Listener", "TestModule")
            .Receiver("Ping", &Listener::Ping)
            .Receiver("Take", &Listener::Take);
        Registry::Instance().Class<Picky>("Test.Picky", "TestModule").Receiver("Hit", &Picky::Hit);
    }

    Listener* Add(const std::string& name, SceneObject* parent) {
        SceneObject* o = engine->CreateObject(name);
        if (parent) o->SetParent(parent);
        return o->AddComponent<Listener>();
    }

    // Root > Mid > Leaf, Root > Side, Mid > Off (inactive) > OffChild.
    void BuildTree() {
        root = Add("Root", nullptr);
        mid = Add("Mid", &root->gameObject());
        leaf = Add("Leaf", &mid->gameObject());
        Add("Side", &root->gameObject());
        Listener* off = Add("Off", &mid->gameObject());
        // OffChild is active itself and must be passed over because its parent is inactive; Off is
        // switched off only after the child hangs below it.
        Add("OffChild", &off->gameObject());
        off->gameObject().SetActive(false);
        mid->SetEnabled(false);  // disabled components still receive
    }

    Listener* root = nullptr;
    Listener* mid = nullptr;
    Listener* leaf = nullptr;
};

enum class Route { One, Upwards, Below, BelowResolved };

// One resolved name per text, made once for the whole run.
const MessageName& Resolved(std::string_view name) {
    // The transparent comparison lets a string_view be looked up without building a string.
    // Entries are never erased, so the returned references stay valid and the same text gives the
    // same MessageName each time.
    static std::map<std::string, std::unique_ptr<MessageName>, std::less<>> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(std::string(name), std::make_unique<MessageName>(name)).first;
    return *it->second;
}

void Send(SceneObject& o, Route route, std::string_view name) {
    switch (route) {
        case Route::One: o.SendMessage(name); break;
        case Route::Upwards: o.SendMessageUpwards(name); break;
        case Route::Below: o.BroadcastMessage(name); break;
        // This route takes an argument in any case, so an empty Variant stands for none, and Ping,
        // which has no parameter, must still be called.
        case Route::BelowResolved: o.BroadcastMessage(Resolved(name), Variant()); break;
    }
}

void Send(SceneObject& o, Route route, std::string_view name, const Variant& arg) {
    switch (route) {
        case Route::One: o.SendMessage(name, arg); break;
        case Route::Upwards: o.SendMessageUpwards(name, arg); break;
        case Route::Below: o.BroadcastMessage(name, arg); break;
        case Route::BelowResolved: o.BroadcastMessage(Resolved(name), arg); break;
    }
}

struct RouteCase {
    const char* label;
    Route route;
    Lines ping;
    Lines take;
};

// The expected lines hold for messages sent to Mid in the tree of BuildTree. Upwards gives Mid,
// then Root; below gives Mid, then Leaf. Side hangs under Root and is on neither way, and Off and
// OffChild are inactive.
const RouteCase kRoutes[] = {
    {"to one object", Route::One, {"Mid.Ping"}, {"Mid.Take 5"}},
    {"upwards", Route::Upwards, {"Mid.Ping", "Root.Ping"}, {"Mid.Take 5", "Root.Take 5"}},
    {"to all below", Route::Below, {"Mid.Ping", "Leaf.Ping"}, {"Mid.Take 5", "Leaf.Take 5"}},
    {"to all below by a resolved name", Route::BelowResolved, {"Mid.Ping", "Leaf.Ping"}, {"Mid.Take 5", "Leaf.Take 5"}},
};

TEST_F(MessagesTest, EachRouteReachesItsActiveObjectsEnabledOrNot) {
    BuildTree();
    for (const auto& c : kRoutes) {
        SCOPED_TRACE(c.label);
        Journal().clear();
        Send(mid->gameObject(), c.route, "Ping");
        EXPECT_EQ(Journal(), c.ping);
        Journal().clear();
        Send(mid->gameObject(), c.route, "Take", Variant(int32_t{5}));
        EXPECT_EQ(Journal(), c.take);
    }
}

TEST_F(MessagesTest, AMissingReceiverIsNoError) {
    BuildTree();
    leaf->gameObject().AddComponent<platformtest::Probe>();  // a component without receivers
    Journal().clear();
    for (const auto& c : kRoutes) {
        Send(mid->gameObject(), c.route, "Nobody");
        // A message nobody receives stays silent with an argument too: there is no parameter that
        // it could fail to fit.
        Send(mid->gameObject(), c.route, "Nobody", Variant("x"));
    }
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(MessagesTest, AnArgumentThatDoesNotFitIsLoggedOncePerReceiver) {
    SceneObject* top = engine->CreateObject("Top");
    SceneObject* a = engine->CreateObject("A");
    a->SetParent(top);
    a->AddComponent<Picky>();
    top->AddComponent<Picky>();

    // Two sends to two objects make four failed deliveries, but both objects share the one
    // receiver Picky::Hit, so a single error is logged. Neither the text nor the 1.5 may reach Hit
    // as a number.
    top->BroadcastMessage("Hit", Variant("text"));
    top->BroadcastMessage("Hit", Variant(1.5f));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Journal().empty());

    // An earlier misfit does not shut the receiver off: a fitting argument is delivered to both
    // objects, parent first.
    top->BroadcastMessage("Hit", Variant(int32_t{2}));
    EXPECT_EQ(Journal(), (Lines{"Top.Hit 2", "A.Hit 2"}));
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(MessagesTest, AReceiverThatRemovesItsObjectEndsOnlyThatObjectsDelivery) {
    // One row for each entry of kRoutes, matched by position, so a new route needs a row here as
    // well. Upwards, Root is still reached after Mid is gone; downwards, Leaf goes with its parent
    // Mid and gets nothing.
    const Lines expected[] = {{"Mid.Ping"}, {"Mid.Ping", "Root.Ping"}, {"Mid.Ping"}, {"Mid.Ping"}};
    int i = 0;
    for (const auto& c : kRoutes) {
        SCOPED_TRACE(c.label);
        // Each route destroys Mid, so the next needs a new tree. The framework's own SetUp before
        // the loop and TearDown after it keep the pairs balanced.
        TearDown();
        SetUp();
        BuildTree();
        mid->removeOwnObject = true;
        // Taken before the send, because the mid pointer must not be used once its object is
        // destroyed; the reference turns false instead.
        Ref<SceneObject> midObject(&mid->gameObject());
        Journal().clear();
        Send(mid->gameObject(), c.route, "Ping");
        EXPECT_FALSE(midObject);
        EXPECT_EQ(Journal(), expected[i++]);
    }
}

// The lists of a message's objects are kept for the next ones: a message
// sent from inside another must neither cut the outer one short nor reach
// the outer one's objects.
TEST_F(MessagesTest, AMessageSentByAReceiverLeavesTheOuterOnesObjectsAlone) {
    BuildTree();
    leaf->relayTo = &mid->gameObject();
    root->relayTo = &leaf->gameObject();
    Journal().clear();
    root->gameObject().BroadcastMessage("Ping");
    // Root's Ping first sends to Leaf: 1 downwards reaches Leaf alone, 2 upwards reaches Leaf, Mid
    // and Root. Then the outer message goes on with Mid and Leaf, whose Ping sends to Mid in the
    // same way. Side.Ping at the end shows that the outer list outlived both.
    EXPECT_EQ(Journal(), (Lines{"Root.Ping", "Leaf.Take 1", "Leaf.Take 2", "Mid.Take 2", "Root.Take 2", "Mid.Ping",
                                "Leaf.Ping", "Mid.Take 1", "Leaf.Take 1", "Mid.Take 2", "Root.Take 2", "Side.Ping"}));
    // And again, with the kept lists.
    Journal().clear();
    leaf->gameObject().SendMessageUpwards("Ping");
    EXPECT_EQ(Journal(), (Lines{"Leaf.Ping", "Mid.Take 1", "Leaf.Take 1", "Mid.Take 2", "Root.Take 2", "Mid.Ping",
                                "Root.Ping", "Leaf.Take 1", "Leaf.Take 2", "Mid.Take 2", "Root.Take 2"}));
}

// Registered only by the test below, after its first delivery.
class LateListener : public Component {
    NYX_CLASS(LateListener, Component)
public:
    void Ping() { Note(objectName() + ".LatePing"); }
};

TEST_F(MessagesTest, AResolvedNameFindsAReceiverRegisteredAfterItsFirstUse) {
    SceneObject* o = engine->CreateObject("Late");
    o->AddComponent<LateListener>();
    Journal().clear();
    // This first use finds no receiver. If the resolved name remembered that miss for good, the
    // second broadcast would find none either, since Resolved hands back the same object.
    o->BroadcastMessage(Resolved("LatePing"), Variant());
    EXPECT_TRUE(Journal().empty());
    Registry::Instance().Class<LateListener>("Test.LateListener", "TestModule").Receiver("LatePing", &LateListener::Ping);
    o->BroadcastMessage(Resolved("LatePing"), Variant());
    EXPECT_EQ(Journal(), (Lines{"Late.LatePing"}));
}

}  // namespace
