/*
 * Drives objects and components through creation, enabling, frames, copying and removal, and
 * checks which steps run and in what order. Probe components write lines such as "A.FrameStep" to
 * a shared journal, which tests compare whole or filtered through Only. Tests clear the journal
 * after their setup, so that only the action under test is compared. Ref handles are taken before
 * a removal, because raw pointers cannot tell afterwards whether their object still exists. Tables
 * that need a new engine for each row call TearDown and SetUp themselves.
 */
#include <gtest/gtest.h>

#include "tests/platform/Probe.h"

using namespace platform;
using platformtest::Journal;
using platformtest::Only;
using platformtest::Probe;
using Lines = std::vector<std::string>;

namespace {

// A component with fields, for copies.
class Holder : public Component {
    NYX_CLASS(Holder, Component)
public:
    int32_t count = 0;
    std::string label;
    // In the copy test, target points inside the copied tree and outside points at an object
    // beyond it, so the two must be treated differently.
    Ref<SceneObject> target;
    Ref<SceneObject> outside;

    // What the copy could see of itself when it was created.
    int32_t seenTargetCount = -1;
    std::size_t seenChildren = 0;
    // Looks through target at the other Holder as soon as this one is created. The count stays -1
    // if target is none or has no Holder, so a copy whose references were not yet in place would
    // be noticed.
    void OnCreated() override {
        Holder* h = target ? target->GetComponent<Holder>() : nullptr;
        seenTargetCount = h ? h->count : -1;
        seenChildren = gameObject().children().size();
    }
};

class ObjectLifecycleTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Lists the fields by name for the copy test. The two seen fields are left out, as they
        // record what one instance saw and are not data to carry over.
        Registry::Instance()
            .Class<Holder>("Test.Holder", "TestModule")
            .Field("count", &Holder::count)
            .Field("label", &Holder::label)
            .Field("target", &Holder::target)
            .Field("outside", &Holder::outside);
    }
};

TEST_F(ObjectLifecycleTest, AddComponentCreatesThenEnablesAtOnce) {
    Make("On");
    EXPECT_EQ(Journal(), (Lines{"On.OnCreated", "On.OnEnabledStep"}));

    Journal().clear();
    // On an inactive object OnCreated still runs at once, but OnEnabledStep waits until the object
    // is switched on.
    SceneObject* off = engine->CreateObject("Off");
    off->SetActive(false);
    off->AddComponent<Probe>();
    EXPECT_EQ(Journal(), (Lines{"Off.OnCreated"}));
    off->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"Off.OnCreated", "Off.OnEnabledStep"}));
}

TEST_F(ObjectLifecycleTest, OnStartedRunsOnceBeforeTheFirstFrameStep) {
    Probe* a = Make("A");
    Frames(2);
    a->SetEnabled(false);
    Frames(1);
    a->SetEnabled(true);
    Frames(1);
    // Four frames give three FrameStep lines, since the third frame passes while A is disabled.
    // Enabling it again does not repeat OnStarted.
    EXPECT_EQ(Only({"OnStarted", "FrameStep"}), (Lines{"A.OnStarted", "A.FrameStep", "A.FrameStep", "A.FrameStep"}));
}

TEST_F(ObjectLifecycleTest, AComponentThatWasNeverActiveNeverStarts) {
    SceneObject* parent = engine->CreateObject("Parent");
    Probe* p = Make("Child", parent);
    parent->SetActive(false);
    // Two ways of being inactive are covered: Child through its parent, Other through its own
    // enabled flag.
    Probe* disabledAtOnce = Make("Other");
    disabledAtOnce->SetEnabled(false);
    Frames(3);
    EXPECT_TRUE(Only({"OnStarted", "FrameStep"}).empty());

    // Other is removed while still waiting to start, so the next frame must start Child alone.
    engine->DestroyNow(&disabledAtOnce->gameObject());
    parent->SetActive(true);
    Journal().clear();
    Frames(1);
    EXPECT_TRUE(p->started());
    EXPECT_EQ(Only({"OnStarted", "FrameStep"}), (Lines{"Child.OnStarted", "Child.FrameStep"}));
}

TEST_F(ObjectLifecycleTest, AComponentAddedDuringAPassRunsFromTheNextFrame) {
    Probe* a = Make("A");
    SceneObject* b = engine->CreateObject("B");
    Frames(1);
    // The hook clears itself after its work, so a second Probe is not added in the next frame.
    a->onFrame = [b](Probe& self) {
        b->AddComponent<Probe>();
        self.onFrame = nullptr;
    };
    Journal().clear();
    Frames(1);
    // B is created and enabled inside A's step, yet gets no start, frame, late or draw step in
    // this frame, even though the late and draw passes come afterwards.
    EXPECT_EQ(Only({"OnCreated", "OnEnabledStep", "OnStarted", "FrameStep", "LateFrameStep", "DrawImmediate"}),
              (Lines{"A.FrameStep", "B.OnCreated", "B.OnEnabledStep", "A.LateFrameStep", "A.DrawImmediate"}));
    Journal().clear();
    Frames(1);
    // B.OnStarted comes before A.FrameStep: waiting components start before the frame pass begins,
    // not just ahead of their own first step.
    EXPECT_EQ(Only({"OnStarted", "FrameStep"}), (Lines{"B.OnStarted", "A.FrameStep", "B.FrameStep"}));
}

TEST_F(ObjectLifecycleTest, AComponentDestroyedDuringAPassIsSkippedFromThenOn) {
    struct Case {
        const char* label;
        bool now;
        Lines frame;
    };
    // B comes after A in the pass, so B.FrameStep is missing in both rows. The rows differ in when
    // B is taken down: Destroy leaves it until after the draw step, DestroyNow does it within A's
    // step.
    const Case cases[] = {
        {"Destroy", false,
         {"A.FrameStep", "A.LateFrameStep", "A.DrawImmediate", "B.OnDisabledStep", "B.OnRemoved"}},
        {"DestroyNow", true,
         {"A.FrameStep", "B.OnDisabledStep", "B.OnRemoved", "A.LateFrameStep", "A.DrawImmediate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The framework calls SetUp once per test, not per row, so each row rebuilds the engine to
        // begin without the objects of the previous one.
        TearDown();
        SetUp();
        Probe* a = Make("A");
        Probe* b = Make("B");
        Frames(1);
        bool now = c.now;
        a->onFrame = [b, now](Probe& self) {
            if (now) self.engine().DestroyNow(b);
            else self.engine().Destroy(b);
            self.onFrame = nullptr;
        };
        Journal().clear();
        Frames(1);
        EXPECT_EQ(Only({"OnDisabledStep", "OnRemoved", "FrameStep", "LateFrameStep", "DrawImmediate"}), c.frame);
    }
}

TEST_F(ObjectLifecycleTest, DestroyRemovesAtTheEndOfTheFrameChildrenFirst) {
    Probe* p = Make("P");
    Probe* c = Make("C", &p->gameObject());
    Probe* d = Make("D", &p->gameObject());
    // A disabled component gets no second OnDisabledStep on removal, so D is expected to log
    // OnRemoved alone.
    d->SetEnabled(false);
    Ref<SceneObject> parent(&p->gameObject());
    Ref<Probe> child(c);
    Journal().clear();

    engine->Destroy(parent.Get());
    // Marked, still answering until the frame ends.
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_EQ(parent->name(), "P");
    EXPECT_EQ(parent->GetComponent<Probe>(), p);
    EXPECT_TRUE(Journal().empty());

    Frames(1);
    EXPECT_EQ(Only({"OnDisabledStep", "OnRemoved"}),
              (Lines{"C.OnDisabledStep", "C.OnRemoved", "D.OnRemoved", "P.OnDisabledStep", "P.OnRemoved"}));
    // The mark set by Destroy already keeps the objects out of this frame's pass, although they
    // are removed only at its end.
    EXPECT_TRUE(Only({"FrameStep"}).empty());
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // The second argument includes inactive objects, so this shows that C is gone and not merely
    // switched off.
    EXPECT_EQ(engine->Find("C", true), nullptr);
}

TEST_F(ObjectLifecycleTest, DestroyingAComponentLeavesItsObject) {
    struct Case {
        const char* label;
        bool now;
        Lines atOnce;
    };
    const Case cases[] = {
        {"Destroy", false, {}},
        {"DestroyNow", true, {"A.OnDisabledStep", "A.OnRemoved"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* a = Make("A");
        Ref<Probe> ref(a);
        Journal().clear();
        if (c.now) engine->DestroyNow(a);
        else engine->Destroy(a);
        // Destroy has logged nothing yet, while DestroyNow has already run both steps. After the
        // frame both rows must hold the same two lines, which also shows that no step ran twice.
        EXPECT_EQ(Journal(), c.atOnce);
        Frames(1);
        EXPECT_EQ(Journal(), (Lines{"A.OnDisabledStep", "A.OnRemoved"}));
        EXPECT_FALSE(ref);
        ASSERT_NE(engine->Find("A"), nullptr);
        EXPECT_EQ(engine->Find("A")->GetComponent<Probe>(), nullptr);
    }
}

TEST_F(ObjectLifecycleTest, AHandleToARemovedObjectIsNone) {
    Probe* a = Make("A");
    Ref<SceneObject> object(&a->gameObject());
    Ref<Probe> component(a);
    // A handle to the base type, made from another handle, must also notice the removal.
    Ref<Component> base(component);
    engine->DestroyNow(object.Get());

    // Copied after the removal, so the copy has to begin as none.
    Ref<SceneObject> copy = object;
    for (bool isSet : {static_cast<bool>(object), static_cast<bool>(component), static_cast<bool>(base),
                       static_cast<bool>(copy)}) {
        EXPECT_FALSE(isSet);
    }
    EXPECT_TRUE(object == nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    // Reading through an empty handle with the arrow or the star throws NullReferenceError, so
    // callers can catch it.
    EXPECT_THROW((void)object->name(), NullReferenceError);
    EXPECT_THROW(component->SetEnabled(false), NullReferenceError);
    EXPECT_THROW((void)*base, NullReferenceError);
}

TEST_F(ObjectLifecycleTest, SwitchingOnAndOffCallsTheAffectedComponentsInOrder) {
    Probe* p = Make("P");
    Probe* c1 = Make("C1", &p->gameObject());
    Make("C2", &c1->gameObject());
    Probe* off = Make("Off", &p->gameObject());
    // Off now has its own active flag cleared, so switching P later must not call its component in
    // either direction.
    off->gameObject().SetActive(false);
    Journal().clear();

    p->gameObject().SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"P.OnDisabledStep", "C1.OnDisabledStep", "C2.OnDisabledStep"}));
    EXPECT_FALSE(c1->isActiveAndEnabled());
    c1->SetEnabled(false);  // no call: its object is inactive
    Journal().clear();

    p->gameObject().SetActive(true);
    // C1 was disabled while its object was inactive, so it is passed over. C2 below it is still
    // called, because a component's enabled flag does not reach child objects; only the active
    // flag of an object does.
    EXPECT_EQ(Journal(), (Lines{"P.OnEnabledStep", "C2.OnEnabledStep"}));
    c1->SetEnabled(true);
    // Setting the flag to the value it already has makes no further call.
    c1->SetEnabled(true);
    EXPECT_EQ(Journal(), (Lines{"P.OnEnabledStep", "C2.OnEnabledStep", "C1.OnEnabledStep"}));
    EXPECT_FALSE(off->gameObject().activeInHierarchy());
}

TEST_F(ObjectLifecycleTest, StepsThatRemoveOtherObjectsAreSafe) {
    // A step removes an object that the engine was about to visit next.
    struct Case {
        const char* label;
        // Each row enters the teardown or switch-off from a different engine call, while the same
        // hooks remove C2 and R2 in the middle of it.
        std::function<void(SceneObject& p)> act;
        bool parentRemains;
    };
    const Case cases[] = {
        {"removing the parent", [this](SceneObject& p) { engine->DestroyNow(&p); }, false},
        {"switching the parent off", [](SceneObject& p) { p.SetActive(false); }, true},
        {"unloading the scene", [this](SceneObject&) { engine->UnloadScene(*scene); }, false},
        {"shutting down", [this](SceneObject&) { engine.reset(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        Probe* p = Make("P");
        Probe* c1 = Make("C1", &p->gameObject());
        Probe* c2 = Make("C2", &p->gameObject());
        Probe* r2 = Make("R2");  // a second root, after P
        Ref<SceneObject> second(&c2->gameObject()), otherRoot(&r2->gameObject()), parent(&p->gameObject());
        // The hook can run several times in one row, so it holds handles and tests them before
        // each removal. It takes the engine from self because the last row is resetting the
        // fixture's own pointer at that moment.
        auto removeOthers = [second, otherRoot](Probe& self) {
            if (second) self.engine().DestroyNow(second.Get());
            if (otherRoot) self.engine().DestroyNow(otherRoot.Get());
        };
        c1->onRemoved = removeOthers;
        p->onDisabled = removeOthers;
        p->onRemoved = removeOthers;

        c.act(p->gameObject());
        EXPECT_FALSE(second);
        EXPECT_FALSE(otherRoot);
        EXPECT_EQ(static_cast<bool>(parent), c.parentRemains);
        for (const char* name : {"P", "C1", "C2", "R2"}) {
            // Nested removals may reach an object by two routes, but its OnRemoved must run at
            // most once. Zero is allowed, since P stays when it is only switched off.
            EXPECT_LE(std::count(Journal().begin(), Journal().end(), std::string(name) + ".OnRemoved"), 1) << name;
        }
    }
}

TEST_F(ObjectLifecycleTest, AStartStepThatRemovesAWaitingComponent) {
    SceneObject* waiting = engine->CreateObject("Waiting");
    waiting->SetActive(false);
    waiting->AddComponent<Probe>();  // never active: waits to start
    Probe* b = Make("B");
    Ref<SceneObject> target(waiting);
    // Runs during the start pass and removes a component that is still on the waiting side of that
    // pass.
    b->onStarted = [target](Probe& self) {
        if (target) self.engine().DestroyNow(target.Get());
    };
    // Several frames are run so that a leftover entry for the removed component would be met in a
    // later start pass too.
    Frames(3);
    EXPECT_FALSE(target);
    EXPECT_EQ(Only({"OnStarted"}), (Lines{"B.OnStarted"}));
}

// The two Holders refer to each other, so no order of copying one object after the other could
// fill both references. All copies have to exist before references are redirected and before
// OnCreated runs.
TEST_F(ObjectLifecycleTest, InstantiateCopiesTheWholeBlueprintFirst) {
    SceneObject* world = engine->CreateObject("World");
    SceneObject* orc = engine->CreateBlueprint("Orc");
    SceneObject* weapon = engine->CreateBlueprint("Weapon");
    weapon->SetParent(orc);
    Holder* orcHolder = orc->AddComponent<Holder>();
    orcHolder->count = 7;
    orcHolder->label = "grunt";
    orcHolder->target = weapon;
    orcHolder->outside = world;
    Holder* weaponHolder = weapon->AddComponent<Holder>();
    weaponHolder->count = 3;
    weaponHolder->target = orc;
    orc->AddComponent<Probe>();
    // The disabled flag must be copied as well, which is why the copied Weapon logs OnCreated but
    // no OnEnabledStep.
    weapon->AddComponent<Probe>()->SetEnabled(false);
    EXPECT_TRUE(Journal().empty()) << "a blueprint is never stepped";

    SceneObject* copy = engine->Instantiate(*orc);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Orc (copy)");
    ASSERT_EQ(copy->children().size(), 1u);
    SceneObject* copiedWeapon = copy->children()[0];
    EXPECT_EQ(copiedWeapon->name(), "Weapon");
    EXPECT_NE(copiedWeapon, weapon);

    Holder* h = copy->GetComponent<Holder>();
    Holder* wh = copiedWeapon->GetComponent<Holder>();
    ASSERT_TRUE(h && wh);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->label, "grunt");
    EXPECT_EQ(h->target.Get(), copiedWeapon) << "references inside the copy lead to the copies";
    EXPECT_EQ(wh->target.Get(), copy);
    EXPECT_EQ(h->outside.Get(), world) << "references outside stay";
    EXPECT_EQ(h->seenTargetCount, 3) << "OnCreated ran after the whole copy existed";
    EXPECT_EQ(h->seenChildren, 1u);
    // Still the initial -1, so OnCreated did not run on the blueprint itself.
    EXPECT_EQ(orcHolder->seenTargetCount, -1);

    // The parent's component finishes both of its steps before the child's begins. Only the copied
    // root gets the " (copy)" suffix.
    EXPECT_EQ(Journal(), (Lines{"Orc (copy).OnCreated", "Orc (copy).OnEnabledStep", "Weapon.OnCreated"}));
    EXPECT_FALSE(copiedWeapon->GetComponent<Probe>()->enabled());
    EXPECT_EQ(engine->Find("Orc", true), nullptr);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Only({"FrameStep"}), (Lines{"Orc (copy).FrameStep"}));
}

TEST_F(ObjectLifecycleTest, FindingByNameTagTypeAndAmongChildren) {
    SceneObject* root = engine->CreateObject("Root");
    Probe* a = Make("A", root);
    Probe* a1 = Make("A1", &a->gameObject());
    Probe* b = Make("B", root);
    b->gameObject().SetTag("Enemy");
    // B carries the same tag as C and comes first, but is inactive, so the tag searches below must
    // pass over it.
    b->gameObject().SetActive(false);
    Probe* c = Make("C", root);
    c->gameObject().SetTag("Enemy");

    EXPECT_EQ(engine->Find("B"), nullptr);
    EXPECT_EQ(engine->Find("B", true), &b->gameObject());
    EXPECT_EQ(engine->FindWithTag("Enemy"), &c->gameObject());
    EXPECT_EQ(engine->FindAllWithTag("Enemy"), (std::vector<SceneObject*>{&c->gameObject()}));
    EXPECT_EQ(engine->FindObjectOfType<Probe>(), a);
    // The order is depth first: A, then its child A1, and only then A's sibling C. With true, the
    // inactive B takes its place before C.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{a, a1, c}));
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{a, a1, b, c}));
    // A1 is a grandchild of Root, and FindChild looks at direct children only.
    EXPECT_EQ(root->FindChild("A1"), nullptr);
    // The search upward begins with the object itself, so A1 finds its own Probe before that of A.
    EXPECT_EQ(a1->gameObject().GetComponentInParent<Probe>(), a1);
}

}  // namespace
