// The character controller base: selection with its edge probe, the relation
// filter of interactions, the walk towards a queued interaction and its
// start, stopping, death and restoration, and the speeds' persistence.
#include <gtest/gtest.h>

#include "rpg/actors/Player.h"
#include "rpg/actors/nyxItem.h"
#include "rpg/actors/nyxObject.h"
#include "services/GameGlobal.h"
#include "services/PersistableObject.h"
#include "tests/rpg/control/ControlTestUtil.h"

using namespace nyxGame;
using controltest::ControlFixture;
using controltest::WalkingController;
using platform::Vector3;
using VIT = CharacterControllerBase::ValidInteractTargets;

namespace {

// Not facing required: interaction starts from any side.
class Signpost : public Targetable {
    NYX_CLASS(Signpost, Targetable)
public:
    // Being an Object, it passes the relation filter under the default flags, so the approach can
    // queue it like a chest.
    Type TargetableType() const override { return Type::Object; }
    bool MustFaceToInteract() const override { return false; }
};

// A controller authored with persistence on.
class KeptWalker : public WalkingController {
    NYX_CLASS(KeptWalker, WalkingController)
public:
    // Set in the constructor because the check for a PersistableObject has already run when
    // AddComponent returns; switching it on afterwards would miss that check.
    KeptWalker() { persistenceOn = true; }
};

// Compares by component within 0.001, since probed points and normalised directions are computed
// in floats. A failure names the axis here, and the SCOPED_TRACE around the call names the row.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
    EXPECT_NEAR(got.z, want.z, 1e-3) << "z";
}

// Gives each test a fresh hero at the origin with a recording controller. Most tests call
// LateFrameStep by hand instead of running frames, so that the requests and messages of exactly
// one step can be counted.
class ControllerTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        platform::Registry::Instance().Class<Signpost>("ControlTest.Signpost", "ActorsTest");
        platform::Registry::Instance().Class<KeptWalker>("ControlTest.KeptWalker", "ActorsTest");
        hero = Walking("Hero", {0, 0, 0}, true);
        c = hero.controller;
    }
    // Another character whose status towards the player is the one given.
    Walker Other(const std::string& name, Vector3 at, StatusTowardsOther status) {
        Walker w = Walking(name, at);
        // The status is fixed on the actor itself, so the filter can be tested without setting up
        // factions.
        w.actor->overwriteStatus = true;
        w.actor->statusTowardsPlayer = status;
        return w;
    }
    // A skill queued on the hero's actor as a forced use queues it.
    actorstest::ScriptedSkill* QueueSkill() {
        auto* s = engine->CreateObject("Slash")->AddComponent<actorstest::ScriptedSkill>();
        // No frame runs here, so the skill is still queued, not executing, when the caller looks
        // at it.
        hero.actor->QueueSkillForExecution(s, true, nullptr, {}, {});
        return s;
    }

    Walker hero;
    WalkingController* c = nullptr;
};

// ---- selection ----

TEST_F(ControllerTest, SelectingRemembersWhereTheTargetStandsAndProbesItsEdge) {
    struct Case {
        const char* label;
        bool edge;
        float sphere;         // the target's volume; 0: none
        bool wallBetween;     // a wall the probe passes before the target
        Vector3 calced;
    };
    // The hero probes from the origin. The target at x = 4 with radius 0.5 has its near side at 4
    // - 0.5 = 3.5. The wall at x = 2, 0.2 thick, has its face at 1.9; a probe that took the first
    // thing it met would answer 1.9 instead of 3.5. Without a volume the probe finds nothing and
    // the centre is kept.
    const Case cases[] = {
        {"centre to centre", false, 0.5f, false, {4, 0, 0}},
        {"edge of the volume", true, 0.5f, false, {3.5f, 0, 0}},
        {"edge behind a wall", true, 0.5f, true, {3.5f, 0, 0}},
        {"no volume to find", true, 0, false, {4, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        heard.clear();
        c->useEdgeToEdge = k.edge;
        auto* t = Target<nyxObject>("Chest", {4, 0, 0}, k.sphere);
        platform::SceneObject* wall = nullptr;
        if (k.wallBetween) {
            wall = engine->CreateObject("Wall");
            wall->transform().SetPosition({2, 0, 0});
            wall->AddComponent<platform::BoxCollider>()->size = {0.2f, 3, 3};
        }
        c->SelectTarget(t);
        EXPECT_EQ(c->selectedTarget.Get(), t);
        // The target's own position is remembered unchanged in every row; only the calculated
        // point depends on the edge setting.
        ExpectNear(c->lastTargetPos, {4, 0, 0});
        ExpectNear(c->lastCalcedTargetPos, k.calced);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].where, "Hero Ears");
        EXPECT_EQ(heard[0].message, "OnTargetSelected");
        EXPECT_EQ(heard[0].arg, t);
        // Deselects before the target is destroyed, so the next row starts without a selection and
        // hears one message, not a clearing first. The cast is needed because a bare nullptr fits
        // both the Targetable and the SceneObject overload.
        c->SelectTarget(static_cast<Targetable*>(nullptr));
        engine->DestroyNow(&t->gameObject());
        if (wall) engine->DestroyNow(wall);
    }
}

TEST_F(ControllerTest, ANewSelectionDropsTheOldOneAndTheSameOneIsAnnouncedAgain) {
    auto* a = Target<nyxObject>("A", {1, 0, 0});
    auto* b = Target<nyxObject>("B", {2, 0, 0});
    c->SelectTarget(a);
    // Selecting the same target again announces it a second time, with no OnTargetCleared in
    // between.
    c->SelectTarget(a);
    // Selecting through the scene object finds its Targetable. Since the target differs, the old
    // one is cleared before the new one is announced.
    c->SelectTarget(&b->gameObject());
    c->SelectTarget(static_cast<platform::SceneObject*>(nullptr));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Hero Ears: OnTargetSelected", "Hero Ears: OnTargetSelected",
                                                 "Hero Ears: OnTargetCleared", "Hero Ears: OnTargetSelected",
                                                 "Hero Ears: OnTargetCleared"}));
    // The clearing message carries the target being dropped, not the one that replaces it.
    EXPECT_EQ(heard[2].arg, a);
    EXPECT_FALSE(c->selectedTarget);
}

TEST_F(ControllerTest, ClearingForgetsTheQueuedSkillEvenWithoutASelection) {
    QueueSkill();
    ASSERT_TRUE(hero.actor->queuedSkill());
    // With nothing selected no OnTargetCleared is sent, yet the queued skill must still go.
    c->ClearTarget();
    EXPECT_FALSE(hero.actor->queuedSkill());
    EXPECT_TRUE(heard.empty());
}

// ---- what may be interacted with ----

TEST_F(ControllerTest, TheRelationFilterDecidesWhatIsQueuedAndTheTargetIsSelectedAnyway) {
    Walker friendly = Other("Friend", {1, 0, 0}, StatusTowardsOther::Friendly);
    Walker neutral = Other("Stranger", {1, 0, 1}, StatusTowardsOther::Neutral);
    Walker hostile = Other("Raider", {1, 0, 2}, StatusTowardsOther::Hostile);
    platform::SceneObject* puppetObject = engine->CreateObject("Puppet");
    puppetObject->AddComponent<actorstest::BareActor>();
    auto* puppet = puppetObject->AddComponent<actorstest::ScriptedController>();  // a character but no controller
    Targetable* object = Target<nyxObject>("Chest", {2, 0, 0});
    Targetable* item = Target<nyxItem>("Coin", {2, 0, 1});
    Targetable* other = Target<Targetable>("Stone", {2, 0, 2});

    struct Case {
        const char* label;
        Targetable* target;
        bool queuedDefault, queuedAll, queuedNone;
    };
    // Items and unknown kinds are queued even with no flag set, so the filter does not apply to
    // them. The puppet is refused even with all flags, because it is a character that is not a
    // CharacterControllerBase.
    const Case cases[] = {
        {"friendly character", friendly.controller, true, true, false},
        {"neutral character", neutral.controller, true, true, false},
        {"hostile character", hostile.controller, false, true, false},
        {"character without a controller", puppet, false, false, false},
        {"object", object, true, true, false},
        {"item", item, true, true, true},
        {"unknown kind", other, true, true, true},
    };
    // Each flag set is paired with the column that holds its expected results. 11 is 8 + 2 + 1; 15
    // adds the bit 4, and the hostile character is the one row that changes between them.
    const std::pair<int32_t, bool Case::*> flagSets[] = {
        {11, &Case::queuedDefault}, {15, &Case::queuedAll}, {0, &Case::queuedNone}};
    for (const auto& [flags, expected] : flagSets) {
        c->validInteractTarget = static_cast<VIT>(flags);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.label) + " with flags " + std::to_string(flags));
            // Starts each row from a cleared selection, so the checks see the effect of this call
            // and not of the row before.
            c->ClearTarget();
            c->SetTargetInteract(k.target);
            EXPECT_EQ(c->selectedTarget.Get(), k.target);
            // Compares with this row's target rather than with null: a refused target must not be
            // the queued one.
            EXPECT_EQ(c->queuedInteract.Get() == k.target, k.*expected);
            // Queueing never starts an interaction by itself, even for a target in reach; that is
            // left to the late step.
            EXPECT_FALSE(c->interactActive);
        }
    }
    // Ties the first column to a new controller: its filter is 11 without being set.
    EXPECT_EQ(static_cast<int32_t>(Walking("Fresh", {}).controller->validInteractTarget), 11);
}

// ---- the approach ----

TEST_F(ControllerTest, TheApproachWalksIntoRangeTurnsAndThenStartsTheInteraction) {
    struct Case {
        const char* label;
        Vector3 at;
        bool mustFace;
        bool paused;
        std::size_t moves, faces;  // requests in the first frame
        bool startsAtOnce;
    };
    // The raised target is sqrt(9 + 2.25), about 3.35, away in a straight line but 1.5 on the
    // ground, and it starts at once, so only the flat distance counts. The target behind is in
    // reach too, but asks for a turn first unless facing is not required.
    const Case cases[] = {
        {"far away", {0, 0, 6}, true, false, 1, 0, false},
        {"in reach and in front", {0, 0, 1.5f}, true, false, 0, 0, true},
        {"in reach, higher up: height ignored", {0, 3, 1.5f}, true, false, 0, 0, true},
        {"in reach behind", {0, 0, -1.5f}, true, false, 0, 1, false},
        {"in reach behind, facing not needed", {0, 0, -1.5f}, false, false, 0, 0, true},
        {"paused", {0, 0, 6}, true, true, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        // The rows' positions are meant relative to a hero at the origin facing +z, so the pose is
        // put back each time.
        c->transform().SetPosition({});
        c->transform().SetRotation(platform::Quaternion{});
        // Both arms are cast to the common base because the conditional operator cannot find a
        // shared type for two unrelated derived pointers.
        Targetable* t = k.mustFace ? static_cast<Targetable*>(Target<nyxObject>("Chest", k.at))
                                   : static_cast<Targetable*>(Target<Signpost>("Post", k.at));
        c->SetTargetInteract(t);
        // Cleared after the queueing, which also selects the target and announces it; what remains
        // is the work of the one late step below.
        c->movesTo.clear();
        c->faces.clear();
        c->stops = 0;
        heard.clear();
        GameGlobal::Paused = k.paused;
        c->LateFrameStep();
        // The pause flag is static, so it is put back right after the step; left on, it would hold
        // up later rows and tests.
        GameGlobal::Paused = false;
        EXPECT_EQ(c->movesTo.size(), k.moves);
        if (k.moves) ExpectNear(c->movesTo[0], k.at);
        ASSERT_EQ(c->faces.size(), k.faces);
        if (k.faces) {
            // A unit direction from the hero to the target: {0, 0, -1.5} becomes {0, 0, -1}.
            ExpectNear(c->faces[0].first, {0, 0, -1});
            EXPECT_FLOAT_EQ(c->faces[0].second, 0.1f);
        }
        EXPECT_EQ(c->interactActive, k.startsAtOnce);
        EXPECT_EQ(c->Interacting(), k.startsAtOnce);
        if (k.startsAtOnce) {
            // Starting the interaction stops the movement once. The hero's own listeners are told
            // first, with the target as argument, and then the target, with the controller as
            // argument. Until the interaction ends the character may not be moved.
            EXPECT_EQ(c->stops, 1);
            EXPECT_EQ(Heard(), (std::vector<std::string>{"Hero Ears: OnInteractStarted",
                                                         t->objectName() + ": OnInteract"}));
            EXPECT_EQ(heard[0].arg, t);
            EXPECT_EQ(heard[1].arg, c);
            EXPECT_FALSE(c->MovementControlAllowed());
        } else {
            EXPECT_TRUE(heard.empty());
        }
        c->ClearTarget();
        engine->DestroyNow(&t->gameObject());
    }
}

TEST_F(ControllerTest, QueueingTheSameInteractionAgainChangesNothing) {
    auto* chest = Target<nyxObject>("Chest", {0, 0, 1});
    c->SetTargetInteract(chest);
    c->LateFrameStep();
    ASSERT_TRUE(c->interactActive);
    heard.clear();
    c->SetTargetInteract(chest);
    EXPECT_TRUE(c->interactActive);
    // Not even OnTargetSelected is heard, although SelectTarget alone would announce the same
    // target again.
    EXPECT_TRUE(heard.empty());
}

TEST_F(ControllerTest, EdgeToEdgeWalksToTheProbedPointOrToTheTargetWhenTheProbeMisses) {
    c->useEdgeToEdge = true;
    auto* big = Target<nyxObject>("Boulder", {0, 0, 6}, 1.0f);
    c->SetTargetInteract(big);
    c->LateFrameStep();
    ASSERT_EQ(c->movesTo.size(), 1u);
    ExpectNear(c->movesTo[0], {0, 0, 5});  // the near side, not the centre

    // Moved since it was selected: the probe looks where it stands now.
    big->transform().SetPosition({6, 0, 0});
    // No frame runs between the move and the step, so the new position is handed to physics by
    // hand before the probe looks for it. The near side is then at 6 - 1 = 5 on the x axis.
    physics->SyncTransforms();
    c->LateFrameStep();
    ASSERT_EQ(c->movesTo.size(), 2u);
    ExpectNear(c->movesTo[1], {5, 0, 0});

    auto* ghost = Target<nyxObject>("Ghost", {0, 0, 6});  // nothing for the probe to meet
    c->SetTargetInteract(ghost);
    c->LateFrameStep();
    ASSERT_EQ(c->movesTo.size(), 3u);
    ExpectNear(c->movesTo[2], {0, 0, 6});

    // Within reach of the boulder's surface though its centre is not.
    c->SetTargetInteract(big);
    // From x = 3.5 the boulder's surface at 5 is 1.5 away and its centre at 6 is 2.5 away.
    c->transform().SetPosition({3.5f, 0, 0});
    // A nyxObject must be faced, so the hero is turned towards +x; otherwise the step would ask
    // for a turn instead of starting.
    c->transform().SetRotation(platform::Quaternion::LookRotation({1, 0, 0}));
    c->LateFrameStep();
    EXPECT_EQ(c->movesTo.size(), 3u);
    EXPECT_TRUE(c->interactActive);
}

TEST_F(ControllerTest, TheApproachWaitsWhileASkillExecutes) {
    // A real actor, which runs its skills in its late step.
    platform::SceneObject* o = engine->CreateObject("Mage");
    o->AddComponent<PersistableObject>()->customKey = "Mage";
    auto* actor = o->AddComponent<Actor>();
    // The class is assigned before the first frames, in which the actor starts.
    actor->classId = ClassFab("Wizard", {Settings(health, 20)})->id->Copy();
    auto* mage = o->AddComponent<WalkingController>();
    Frames(2);
    auto* skill = static_cast<actorstest::ScriptedSkill*>(actor->LearnSkill(SkillFab("Spark"), true, false));
    ASSERT_TRUE(skill);
    actor->QueueSkillForExecution(skill, true, nullptr, {}, {});
    Frames(1);
    ASSERT_EQ(actor->executingSkill(), skill);

    // Eight units is out of reach, so without the running skill the first late step would already
    // ask for a move.
    mage->SetTargetInteract(Target<nyxObject>("Chest", {0, 0, 8}));
    Frames(3);
    EXPECT_TRUE(mage->movesTo.empty());
    // The scripted skill goes on executing until this flag is cleared. The queued interaction has
    // survived the wait, and the approach begins without being asked for again.
    skill->executing = false;
    Frames(2);
    EXPECT_FALSE(mage->movesTo.empty());
}

// ---- stopping, death and restoration ----

TEST_F(ControllerTest, StopAllEndsTheInteractionAndTheQueuedSkillButKeepsTheSelection) {
    auto* chest = Target<nyxObject>("Chest", {0, 0, 1});
    c->SetTargetInteract(chest);
    c->LateFrameStep();
    ASSERT_TRUE(c->interactActive);
    QueueSkill();
    heard.clear();
    // The start of the interaction has already counted one stop, so the counter is reset to see
    // the one from StopAll.
    c->stops = 0;
    c->StopAll();
    EXPECT_EQ(c->selectedTarget.Get(), chest);
    EXPECT_FALSE(c->queuedInteract);
    EXPECT_FALSE(c->interactActive);
    EXPECT_FALSE(hero.actor->queuedSkill());
    EXPECT_EQ(c->stops, 1);
    // The same order as at the start: the hero's listeners first, then the target, which receives
    // the controller.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Hero Ears: OnInteractStopped", "Chest: OnInteractStop"}));
    EXPECT_EQ(heard[1].arg, c);
    // An approach that never arrived stops without a word.
    c->SetTargetInteract(Target<nyxObject>("Far", {0, 0, 9}));
    // Queueing the far target also changed the selection, and those messages are dropped. No late
    // step has run, so the interaction was never active and there is no stop to announce.
    heard.clear();
    c->StopInteract();
    EXPECT_FALSE(c->queuedInteract);
    EXPECT_TRUE(heard.empty());
}

TEST_F(ControllerTest, AnInteractionWhoseTargetIsDestroyedEndsQuietlyWhenTheSelectionIsCleared) {
    auto* loot = Target<nyxItem>("Loot", {0, 0, 1});
    c->SetTargetInteract(loot);
    c->LateFrameStep();
    ASSERT_TRUE(c->interactActive);
    // The target goes away while the interaction is active, so nobody is left to be told of its
    // end. Clearing must still reset interactActive, or movement control would stay refused.
    engine->DestroyNow(&loot->gameObject());
    heard.clear();
    c->ClearTarget();
    EXPECT_FALSE(c->interactActive);
    EXPECT_TRUE(c->MovementControlAllowed());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ControllerTest, DeathAndRestorationDropTheSelectionSwitchControlAndTellTheirListeners) {
    std::vector<std::string> told;
    c->onDeath.Add(nyxCommon::GeneralCallback(&told, "death", [&](const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
        // A wrong sender or unexpected arguments are recorded as "wrong", so the comparison at the
        // end checks them along with the order and the number of calls.
        told.push_back(sender.AsObject() == c && args.empty() ? "death" : "wrong");
    }));
    c->onRestore.Add(nyxCommon::GeneralCallback(&told, "restore", [&](const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
        told.push_back(sender.AsObject() == c && args.empty() ? "restore" : "wrong");
    }));
    auto* chest = Target<nyxObject>("Chest", {0, 0, 1});
    c->SetTargetInteract(chest);
    c->OnDeath();
    EXPECT_FALSE(c->selectedTarget);
    EXPECT_FALSE(c->queuedInteract);
    EXPECT_FALSE(c->controlEnabled);
    EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(c->MovementControlAllowed());
    // Selecting still works on a dead, disabled controller; this gives OnRestore a selection to
    // drop.
    c->SelectTarget(chest);
    c->OnRestore();
    EXPECT_FALSE(c->selectedTarget);
    EXPECT_TRUE(c->controlEnabled);
    EXPECT_TRUE(c->enabled());
    EXPECT_EQ(told, (std::vector<std::string>{"death", "restore"}));
}

// ---- the neutral requests ----

TEST_F(ControllerTest, TheBaseMovesNothingAndLooksAtAPointThroughItsFacingRequest) {
    platform::SceneObject* o = engine->CreateObject("Statue");
    auto* base = o->AddComponent<CharacterControllerBase>();
    EXPECT_FALSE(base->RequestMoveTo({1, 0, 0}, true));
    EXPECT_FALSE(base->RequestFaceDirection({1, 0, 0}, 1));
    // The look request passes on the answer of the facing request, which the base refuses.
    EXPECT_FALSE(base->RequestLookAt({1, 0, 0}, 1));
    EXPECT_FALSE(base->IsPlayer());
    EXPECT_TRUE(base->Grounded());
    EXPECT_EQ(base->Velocity(), Vector3{});
    EXPECT_EQ(base->Movement(), Vector3{});
    EXPECT_EQ(base->TargetableType(), Targetable::Type::Character);
    // The base only stores the speeds; nothing here moves by them.
    base->SetMoveSpeed(7);
    base->SetTurnSpeed(3);
    EXPECT_EQ(base->MoveSpeed(), 7);
    EXPECT_EQ(base->TurnSpeed(), 3);
    base->EnableControl(false);
    EXPECT_FALSE(base->controlEnabled);

    c->transform().SetPosition({1, 1, 1});
    c->RequestLookAt({1, 4, 5}, 0.5f);
    ASSERT_EQ(c->faces.size(), 1u);
    // From {1, 1, 1} to {1, 4, 5} is {0, 3, 4}, of length 5, which gives {0, 0.6, 0.8}.
    ExpectNear(c->faces[0].first, {0, 0.6f, 0.8f});  // the height difference counts
    EXPECT_EQ(c->faces[0].second, 0.5f);
    EXPECT_EQ(c->DataObject().AsObject(), hero.actor);
    EXPECT_EQ(c->actor(), hero.actor);
}

// ---- persistence ----

TEST_F(ControllerTest, SpeedsAreKeptOnlyWithBothSwitchesAndThePlayersPositionAlways) {
    struct Case {
        bool persistenceOn, persistSpeed, player;
        bool keys;
    };
    // The speeds need persistenceOn and persistSpeed together. Being the player does not replace
    // either: the last row saves no speeds, yet its position is still marked for saving.
    const Case cases[] = {
        {true, true, false, true},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, true, true},
        {false, false, true, false},
    };
    int n = 0;
    for (const Case& k : cases) {
        // A name of its own for each row keeps the rows' keys apart in the shared session data.
        const std::string name = "Walker" + std::to_string(n++);
        SCOPED_TRACE(name);
        platform::SceneObject* o = engine->CreateObject(name);
        auto* po = o->AddComponent<PersistableObject>();
        po->customKey = name;
        // Switched off beforehand, so that a true value after Save can only come from the
        // controller.
        po->persistPosition = false;
        auto* w = o->AddComponent<WalkingController>();
        w->persistenceOn = k.persistenceOn;
        w->persistSpeed = k.persistSpeed;
        w->player = k.player;
        w->moveSpeed = 3;
        w->turnSpeed = 4;
        w->Save(name);
        EXPECT_EQ(po->persistPosition, k.player);
        // -1 is the fallback for a missing key, so it shows that nothing was written.
        EXPECT_EQ(GameGlobal::GetFloatKey(name + ".chr.spdm", -1), k.keys ? 3 : -1);
        EXPECT_EQ(GameGlobal::GetFloatKey(name + ".chr.spdt", -1), k.keys ? 4 : -1);

        // Written by hand in every row, so that Load finds values even where Save wrote none. A
        // controller that does not keep its speeds must ignore them and stay at 3 and 4.
        GameGlobal::SetFloatKey(name + ".chr.spdm", 8);
        GameGlobal::SetFloatKey(name + ".chr.spdt", 9);
        w->Load(name);
        EXPECT_EQ(w->moveSpeed, k.keys ? 8 : 3);
        EXPECT_EQ(w->turnSpeed, k.keys ? 9 : 4);
        w->DeleteSaveData(name);
        // Deletion follows the same switches: where the speeds are not kept, the keys written by
        // hand stay at 8 and 9.
        EXPECT_EQ(GameGlobal::GetFloatKey(name + ".chr.spdm", -1), k.keys ? -1 : 8);
        EXPECT_EQ(GameGlobal::GetFloatKey(name + ".chr.spdt", -1), k.keys ? -1 : 9);
        w->DisablePersistence();
        EXPECT_FALSE(w->persistenceOn);
    }
}

TEST_F(ControllerTest, MissingKeysLeaveTheSpeedsAsTheyAre) {
    platform::SceneObject* o = engine->CreateObject("Fresh");
    o->AddComponent<PersistableObject>()->customKey = "Fresh";
    auto* w = o->AddComponent<WalkingController>();
    w->persistenceOn = true;
    w->moveSpeed = 2.5f;
    w->Load("Fresh");
    EXPECT_EQ(w->moveSpeed, 2.5f);
    // 10 is the value a new controller starts with; a missing key must not turn it into 0.
    EXPECT_EQ(w->turnSpeed, 10);
}

TEST_F(ControllerTest, PersistenceWithoutAPersistableObjectIsTurnedOffWithAnError) {
    platform::SceneObject* kept = engine->CreateObject("Kept");
    // Added before the controller, which looks for it while it is being added itself.
    kept->AddComponent<PersistableObject>();
    EXPECT_TRUE(kept->AddComponent<KeptWalker>()->persistenceOn);
    EXPECT_FALSE(engine->CreateObject("Loner")->AddComponent<KeptWalker>()->persistenceOn);
    // Exactly one error is expected, so the object that has its PersistableObject must not
    // complain.
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              std::vector<std::string>{"PersistableObject not found on [Loner]. Persistence turned off."});
}

TEST_F(ControllerTest, TheSharedOverlapBufferIsSizedOnceByTheSetting) {
    // The buffer is static and may still have its size from an earlier test; emptied, it is sized
    // anew by the next controller.
    CharacterControllerBase::colliderHits.clear();
    settings->sphereCastResultsSize = 7;
    Walking("First", {});
    Frames(1);
    EXPECT_EQ(CharacterControllerBase::colliderHits.size(), 7u);
    settings->sphereCastResultsSize = 3;
    Walking("Second", {});
    Frames(1);
    // The second controller finds the buffer already sized and leaves it at 7 despite the new
    // setting of 3.
    EXPECT_EQ(CharacterControllerBase::colliderHits.size(), 7u);
    // A setting of 0 leaves it empty, and the next controller tries again.
    CharacterControllerBase::colliderHits.clear();
    settings->sphereCastResultsSize = 0;
    Walking("Third", {});
    Frames(1);
    EXPECT_TRUE(CharacterControllerBase::colliderHits.empty());
    // The ray buffer does not follow the setting: it holds 12 entries even with the setting at 0.
    EXPECT_EQ(CharacterControllerBase::rayHits.size(), 12u);
}

}  // namespace
