// The actor on a character: start, death and restoration, removal after
// death, a missing class or controller, skills and the queued-skill pipeline.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "rpg/actors/ActorMover.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;
using actorstest::ScriptedSkill;
using platform::LogLevel;

namespace {

// The tests drive a character by hand: they change it, run a set number of frames, then check the
// actor, the messages its recorder took and the log. The frame counts carry meaning, since start,
// death detection, queued skills and removal happen at fixed points in a frame. Tests that need a
// living, ready warrior call Hero, while those about starting use MakeCharacter and set fields
// before the first frame.
class ActorTest : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        warrior = ClassFab("Warrior", {Settings(health, 20), Settings(strength, 5)});
    }
    // A started warrior, ready.
    Character Hero() {
        Character c = MakeCharacter("Hero", warrior);
        // The class copy is made on the first frame and OnActorReady follows on the second, so
        // fewer than two would hand out a hero that isn't ready.
        Frames(2);
        return c;
    }
    // Valid only after the first frame, when the class copy exists, and only while that copy
    // lives. Nothing is checked for null.
    ActorAttribute& HP(const Character& c) { return *c.actor->actorClass()->HP(); }
    platform::SceneObject* Alive(const std::string& name) { return engine->Find(name, true); }

    ActorClass* warrior = nullptr;
};

TEST_F(ActorTest, StartMakesTheClassCopyAndAnnouncesReadyOnceOnTheSecondFrame) {
    Character c = MakeCharacter("Hero", warrior);
    // Set before the first frame, as the start reads it when it makes the class copy.
    c.actor->startLevel = 3;
    Frames(1);
    ActorClass* cls = c.actor->actorClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->gameObject().name(), "ActorClass: Warrior");
    EXPECT_EQ(cls->gameObject().parent(), c.object);
    EXPECT_EQ(cls->owner(), c.actor);
    EXPECT_EQ(cls->currLevel(), 3);
    EXPECT_EQ(HP(c).ConsumableValue(), 20);
    EXPECT_EQ(c.recorder->Count("OnActorReady"), 0u);
    Frames(1);
    EXPECT_EQ(c.recorder->Count("OnActorReady"), 1u);
    Frames(5);
    EXPECT_EQ(c.recorder->Count("OnActorReady"), 1u);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ActorTest, AHitThatUsesTheHealthUpKillsOnceLateInTheSameFrameAndKeepsTheKiller) {
    Character c = Hero();
    platform::SceneObject* wolf = engine->CreateObject("Wolf");
    auto* body = c.object->AddComponent<platform::SphereCollider>();
    auto* mover = c.object->AddComponent<ActorMover>();
    auto* extra = c.object->AddComponent<actorstest::MessageRecorder>();
    c.actor->disableOnDeath.emplace_back(extra);
    // Drops the messages of the start, so the list below can be compared whole and in order.
    c.recorder->entries.clear();

    HP(c).SetConsumableValue(0, wolf);
    EXPECT_FALSE(c.actor->inDeathLoop);  // seen only in the late step
    Frames(1);
    EXPECT_TRUE(c.actor->IsDead());
    EXPECT_TRUE(c.actor->inDeathLoop);
    // The two change messages come from the hit itself, and the death message follows from the
    // late step.
    EXPECT_EQ(c.recorder->Names(), (std::vector<std::string>{"OnAttributeChange", "OnHPChanged", "OnActorDeath"}));
    // The death event and the rewards after it can still tell who dealt the blow.
    EXPECT_EQ(HP(c).lastInfluence(), wolf);
    EXPECT_EQ(HP(c).lastConsumableValue(), 0);
    EXPECT_FALSE(c.controller->enabled());
    EXPECT_FALSE(c.controller->controlEnabled);
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(mover->enabled());
    EXPECT_FALSE(extra->enabled());

    // Kill on an actor already in its death loop does nothing, so the event count stays at one
    // even after more frames.
    c.actor->Kill();
    Frames(3);
    EXPECT_EQ(c.recorder->Count("OnActorDeath"), 1u);
}

TEST_F(ActorTest, KillingALivingActorRecordsNoKiller) {
    Character c = Hero();
    HP(c).SetConsumableValue(12, engine->CreateObject("Wolf"));
    // Unlike a hit that empties the health, Kill takes effect at once: the checks below run
    // without a frame. It also replaces the Wolf recorded by the hit with no one.
    c.actor->Kill();
    EXPECT_EQ(HP(c).ConsumableValue(), 0);
    EXPECT_EQ(HP(c).lastInfluence(), nullptr);
    EXPECT_EQ(c.recorder->Count("OnActorDeath"), 1u);
}

TEST_F(ActorTest, WithoutDeathDetectionAnActorAtNoHealthLivesUntilKilled) {
    Character c = Hero();
    c.actor->autoDetectDeath = false;
    HP(c).SetConsumableValue(0, nullptr);
    // Several late steps pass at zero health, so a death that was merely delayed would show up
    // here.
    Frames(3);
    EXPECT_FALSE(c.actor->inDeathLoop);
    EXPECT_EQ(c.recorder->Count("OnActorDeath"), 0u);
    c.actor->Kill();
    EXPECT_TRUE(c.actor->inDeathLoop);
}

TEST_F(ActorTest, RestoreRefillsHealthGivesControlBackAndALaterKillKillsAgain) {
    Character c = Hero();
    HP(c).SetConsumableValue(0, nullptr);
    Frames(1);
    // Restore has to undo the whole death: the loop flag, the empty health and the switched-off
    // controller. It clears the last influence too, so an old blow isn't credited for a later
    // death.
    c.actor->Restore();
    EXPECT_FALSE(c.actor->inDeathLoop);
    EXPECT_EQ(HP(c).ConsumableValue(), 20);
    EXPECT_EQ(HP(c).lastInfluence(), nullptr);
    EXPECT_TRUE(c.controller->enabled());
    EXPECT_TRUE(c.controller->controlEnabled);
    EXPECT_EQ(c.recorder->Count("OnActorRestored"), 1u);
    // The second event shows that the guard against dying twice was reset by Restore.
    c.actor->Kill();
    EXPECT_EQ(c.recorder->Count("OnActorDeath"), 2u);
}

// The removal the death started, with and without a restoration before it ends.
TEST_F(ActorTest, ARestoredActorIsNeverRemovedByItsEarlierDeath) {
    using M = ObjectDestroyerHandler::DestroyMethod;
    struct Case {
        const char* name;
        M method;
        bool restore;
        bool removed;
    };
    // Both ways of removal run with and without a restoration. The names differ so that a search
    // by name can't find the character of another case.
    const Case cases[] = {{"DelayedDestroy", M::Destroy, false, true},
                          {"DelayedDestroyRestored", M::Destroy, true, false},
                          {"Sink", M::SinkAndDestroy, false, true},
                          {"SinkRestored", M::SinkAndDestroy, true, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Character c = MakeCharacter(k.name, warrior);
        c.actor->objectDestroyer->method = k.method;
        c.actor->objectDestroyer->opt_c = 1;   // ten frames
        c.actor->objectDestroyer->opt_b = 10;  // sinks its unit in a frame or two
        Frames(1);
        c.actor->Kill();
        // Five frames is half of the ten-frame delay, so the removal is under way but not finished
        // when Restore is called.
        Frames(5);
        ASSERT_NE(Alive(k.name), nullptr);
        if (k.restore) c.actor->Restore();
        // Thirty frames go far past the delay. A removal that Restore failed to stop would have
        // taken the object by now.
        Frames(30);
        EXPECT_EQ(Alive(k.name) != nullptr, !k.removed);
        if (!k.removed) {
            // Killed again, the removal runs anew.
            c.actor->Kill();
            Frames(30);
            EXPECT_EQ(Alive(k.name), nullptr);
        }
    }
}

TEST_F(ActorTest, WhilePausedDeathIsSeenButNoQueuedSkillStarts) {
    ScriptedSkill* slash = SkillFab("Slash");
    Character c = Hero();
    ActorSkill* copy = c.actor->LearnSkill(slash, true, false);
    // Queued before the pause, so the test sees that the skill is held back and kept, not refused.
    c.actor->QueueSkillForExecution(copy);
    GameGlobal::Paused = true;
    Frames(2);
    EXPECT_EQ(static_cast<ScriptedSkill*>(copy)->executions, 0);
    EXPECT_EQ(c.actor->queuedSkill(), copy);
    // Pausing stops the skill queue but not the late check for death, which still sees the empty
    // health.
    HP(c).SetConsumableValue(0, nullptr);
    Frames(1);
    EXPECT_TRUE(c.actor->inDeathLoop);
}

TEST_F(ActorTest, WithoutAControllerTheActorIsSwitchedOffAndMakesNoClass) {
    // Built by hand, since a character from MakeCharacter has a controller and that is what must
    // be absent here.
    platform::SceneObject* o = engine->CreateObject("Statue");
    o->AddComponent<PersistableObject>();
    auto* actor = o->AddComponent<Actor>();
    actor->def->screenName = "Statue";
    actor->classId = warrior->id->Copy();
    Frames(2);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(actor->actorClass(), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[Actor: Statue] Could not find the Character component. The Actor object will now be "
                              "deactivated: Statue"));
}

TEST_F(ActorTest, WithoutAPersistableObjectPersistenceIsTurnedOff) {
    platform::SceneObject* o = engine->CreateObject("Ghost");
    auto* actor = o->AddComponent<Actor>();
    // No frame has run yet: the search for the persistable object happens as the component is
    // added.
    EXPECT_FALSE(actor->persistenceOn);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "PersistableObject not found on [Ghost]. Persistence turned off."));
}

TEST_F(ActorTest, AnUnsetClassTakesTheFirstDefinedOne) {
    Character c = MakeCharacter("Hero", nullptr);
    Frames(1);
    ASSERT_NE(c.actor->actorClass(), nullptr);
    // The actor's own id is filled in as well, not just the class copy made, so later code that
    // reads classId finds the chosen class.
    EXPECT_TRUE(c.actor->classId == warrior->id);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[Actor: Hero] The Actor Class was not set. The first defined Actor Class, Warrior, will "
                              "now be selected for this Actor: Hero::Hero"));
}

// An actor whose class cannot be made logs why, is switched off, and every
// operation on it stays harmless.
TEST_F(ActorTest, AnActorWithoutAClassLogsAndStaysSafe) {
    struct Case {
        const char* name;
        bool plainBlueprint;
        const char* error;
    };
    // The first case has no class defined at all. In the second a blueprint is listed but holds no
    // actor class, so the choice of the first defined one succeeds and the failure comes later,
    // with another error.
    const Case cases[] = {
        {"NoClasses", false,
         "[Actor: NoClasses::NoClasses] The Actor Class definition could not be found. The Character object will now "
         "be disabled."},
        {"NotAClass", true,
         "[Actor: NotAClass::NotAClass] has no Actor Class set. The Character object will now be disabled as it will "
         "throw error and not work correctly until the Actor Class is set in the actor's settings."},
    };
    classesAsset->classFabs.clear();
    classesAsset->UpdateCache();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        log->Clear();
        classesAsset->classFabs.clear();
        if (k.plainBlueprint) classesAsset->classFabs.emplace_back(engine->CreateBlueprint("Rock"));
        // The cache has to be rebuilt after the list changes, or the actor would look up the
        // classes of the case before.
        classesAsset->UpdateCache();
        Character c = MakeCharacter(k.name, nullptr);
        c.actor->persistClass = true;
        Frames(1);
        // Turned on by hand so that Load and the Save further down go through their real work with
        // no class present.
        c.actor->persistenceOn = true;
        c.actor->Load(k.name);  // as the persistable object would, once
        EXPECT_TRUE(log->Contains(LogLevel::Warning,
                                  std::string("[Actor: ") + k.name + "::" + k.name +
                                      "] The Actor Class definition could not be found. Attempting to use first "
                                      "defined class."));
        EXPECT_TRUE(log->Contains(LogLevel::Error, k.error));
        EXPECT_FALSE(c.object->activeSelf());
        EXPECT_EQ(c.actor->actorClass(), nullptr);
        EXPECT_FALSE(c.actor->IsDead());
        // These calls go straight to the actor, though its object is switched off, so each one has
        // to cope with a null class by itself.
        c.actor->Kill();
        c.actor->Restore();
        c.actor->Save(k.name);
        c.actor->LateFrameStep();
        // Switching the object on again must not start the actor anew or give it a class. The
        // search for "Rock (copy)" also shows that the failed attempt left no object behind.
        c.object->SetActive(true);
        Frames(2);
        EXPECT_EQ(c.actor->actorClass(), nullptr);
        EXPECT_EQ(engine->Find("Rock (copy)", true), nullptr);
    }
}

TEST_F(ActorTest, LearningAndForgettingSkills) {
    ScriptedSkill* fire = SkillFab("Fireball");
    Character c = Hero();
    c.recorder->entries.clear();

    ActorSkill* copy = c.actor->LearnSkill(fire->id, false, true);
    ASSERT_NE(copy, nullptr);
    // The actor holds its own copy, and the blueprint stays untouched. Lookups such as KnowSkill
    // still accept the blueprint or its id.
    EXPECT_NE(copy, fire);
    EXPECT_EQ(copy->gameObject().name(), "Skill: Fireball");
    EXPECT_EQ(copy->gameObject().parent(), c.object);
    EXPECT_EQ(copy->owner(), c.actor);
    ASSERT_EQ(c.recorder->Count("OnLearnSkill"), 1u);
    EXPECT_EQ(c.recorder->entries.back().arg.AsObject(), copy);
    EXPECT_TRUE(c.actor->KnowSkill(fire));

    log->Clear();
    // Learning a known skill returns the copy already held and sends no second event. The second
    // argument decides whether that is an error: true lets it pass, false logs it.
    EXPECT_EQ(c.actor->LearnSkill(fire, true, true), copy);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(c.actor->LearnSkill(fire->id, false, true), copy);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Actor: Hero::Hero] The Actor already knows this skill."));
    EXPECT_EQ(c.recorder->Count("OnLearnSkill"), 1u);
    EXPECT_EQ(c.actor->knownSkills().size(), 1u);

    // The three ids fail for different reasons: null, empty, and well formed but not defined. The
    // reason is logged and null returned even though the second argument is true, which excuses
    // only a skill already known.
    for (auto [id, text] : {std::pair{nyxCommon::UniqueIDPtr{}, "The skill id is null."},
                            {nyxCommon::UniqueID::Empty(), "The skill id is empty."},
                            {nyxCommon::UniqueID::Create(), "The skill definition could not be found."}}) {
        EXPECT_EQ(c.actor->LearnSkill(id, true, true), nullptr);
        EXPECT_TRUE(log->Contains(LogLevel::Error, std::string("[Actor: Hero::Hero] ") + text)) << text;
    }

    c.actor->UnlearnSkill(fire);
    EXPECT_EQ(c.recorder->Count("OnUnLearnSkill"), 1u);
    EXPECT_FALSE(c.actor->KnowSkill(fire->id));
    // The skill is forgotten at once, but its object is gone only after the next frame.
    Frames(1);
    EXPECT_EQ(engine->Find("Skill: Fireball", true), nullptr);
}

TEST_F(ActorTest, StartSkillsAreLearnedSilentlyAndAnUndefinedOneIsReported) {
    ScriptedSkill* fire = SkillFab("Fireball");
    Character c = MakeCharacter("Hero", warrior);
    // The unknown id stands beside a real one to show that it is reported without stopping the
    // other from being learned.
    c.actor->startSkills = {fire->id->Copy(), nyxCommon::UniqueID::Create()};
    Frames(1);
    EXPECT_TRUE(c.actor->KnowSkill(fire));
    EXPECT_EQ(c.recorder->Count("OnLearnSkill"), 0u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "There are undefined skill in your character's Start Skills list: Hero"));
}

// Adds to the warrior a learned skill and a selected target at (4, 0, 0). The ScriptedSkill copy
// answers range, facing and cooldown from plain fields, so a test sets those and runs frames to
// walk the queue through waiting, starting, ending or being dropped.
class SkillQueueTest : public ActorTest {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        fab = SkillFab("Slash");
        c = Hero();
        target = engine->CreateObject("Dummy")->AddComponent<Targetable>();
        target->transform().SetPosition({4, 0, 0});
        c.controller->selectedTarget = target;
        // The cast holds because the learned copy is made from a ScriptedSkill blueprint. Tests
        // must change this copy, as the actor runs it and not fab.
        skill = static_cast<ScriptedSkill*>(c.actor->LearnSkill(fab, true, false));
    }
    ScriptedSkill* fab = nullptr;
    Character c;
    Targetable* target = nullptr;
    ScriptedSkill* skill = nullptr;
};

TEST_F(SkillQueueTest, AQueuedSkillStartsLateInTheFrameAndHoldsTheCharacterUntilItEnds) {
    c.actor->QueueSkillForExecution(skill);
    EXPECT_EQ(c.actor->queuedSkill(), skill);
    EXPECT_EQ(c.actor->queuedSkill_SelectedObject.Get(), target);
    target->transform().SetPosition({5, 0, 1});  // the skill follows a moving target
    Frames(1);
    EXPECT_EQ(skill->executions, 1);
    EXPECT_EQ(skill->executedAt.Get(), target);
    // The target stood at (4, 0, 0) when the skill was queued, so (5, 0, 1) proves the position is
    // read again at the start of the skill.
    EXPECT_EQ(skill->executedTowards, platform::Vector3(5, 0, 1));
    EXPECT_EQ(c.actor->executingSkill(), skill);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    EXPECT_TRUE(c.controller->hint_DoNotMove);
    EXPECT_EQ(c.controller->stops, 1);
    // The hold lasts as long as the skill reports that it is executing. It has no time limit of
    // its own, and only the cleared flag below ends it.
    Frames(2);
    EXPECT_TRUE(c.controller->hint_DoNotMove);
    skill->executing = false;
    Frames(1);
    EXPECT_FALSE(c.controller->hint_DoNotMove);
    EXPECT_EQ(c.actor->executingSkill(), nullptr);
}

TEST_F(SkillQueueTest, OutOfRangeTheCharacterWalksAndARefusalDropsTheSkill) {
    skill->inRange = false;
    skill->walkTo = {2, 0, 0};
    c.actor->QueueSkillForExecution(skill);
    Frames(2);
    // The move order is given again on both frames while the skill waits in the queue, hence two
    // equal entries.
    EXPECT_EQ(c.controller->movesTo, (std::vector<platform::Vector3>{{2, 0, 0}, {2, 0, 0}}));
    EXPECT_EQ(c.actor->queuedSkill(), skill);
    skill->inRange = true;
    Frames(1);
    EXPECT_EQ(skill->executions, 1);

    skill->executing = false;
    Frames(1);
    skill->inRange = false;
    // A character that refuses to move can never come into range, so the skill is dropped instead
    // of waiting without end. The count of executions stays at the one from before.
    c.controller->acceptMove = false;
    c.actor->QueueSkillForExecution(skill);
    Frames(1);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    EXPECT_EQ(skill->executions, 1);
}

TEST_F(SkillQueueTest, ASkillThatMustFaceTurnsTheCharacterFirst) {
    skill->actorMustFaceTarget = true;
    // The skill never reports that it faces the target here, so it can only wait or be dropped,
    // and executions stays 0.
    skill->facing = false;
    skill->executionTimeout = 0.02f;
    c.actor->QueueSkillForExecution(skill);
    Frames(1);
    EXPECT_EQ(c.controller->faceDelays, std::vector<float>{0.1f});
    // The target at (4, 0, 0) gives a direction of length one, (1, 0, 0), not the offset itself.
    EXPECT_EQ(c.actor->targetDirectionForSkill, platform::Vector3(1, 0, 0));
    EXPECT_EQ(c.actor->queuedSkill(), skill);
    // A refused turn drops the skill just as a refused move does.
    c.controller->acceptFace = false;
    Frames(1);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    EXPECT_EQ(skill->executions, 0);
}

TEST_F(SkillQueueTest, MovementAndMoveOrdersDropAQueuedSkillUnlessItMayRunWhileMoving) {
    c.actor->QueueSkillForExecution(skill);
    c.actor->ReceivedMoveCommand();
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    EXPECT_EQ(c.actor->queuedSkill_SelectedObject.Get(), nullptr);

    // A target and positions passed in are used as given: the stored position is (1, 2, 3), not
    // the target's own (4, 0, 0).
    c.actor->QueueSkillForExecution(skill, true, target, {1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(c.actor->queuedSkill_TargetPosition, platform::Vector3(1, 2, 3));
    // Here no move order is given. Moving at all is enough for the late step to drop the skill.
    c.controller->velocity = {0.5f, 0, 0};
    Frames(1);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);

    // The velocity set above is still 0.5, so the skill starts while the character really moves.
    // It neither stops the character nor holds it in place.
    skill->mayPerformWhileMove = true;
    c.actor->QueueSkillForExecution(skill);
    c.actor->ReceivedMoveCommand();
    Frames(1);
    EXPECT_EQ(skill->executions, 1);
    EXPECT_EQ(c.controller->stops, 0);
    EXPECT_FALSE(c.controller->hint_DoNotMove);
}

TEST_F(SkillQueueTest, QueueingAnUnknownSkillWithAutoLearnLearnsItWithTheEvent) {
    ScriptedSkill* kick = SkillFab("Kick");
    // Without auto-learning an unknown skill is refused, and the result says so.
    EXPECT_FALSE(c.actor->QueueSkillForExecution(kick, false));
    c.recorder->entries.clear();
    EXPECT_TRUE(c.actor->QueueSkillForExecution(kick, true));
    ActorSkill* copy = c.actor->GetKnownSkill(kick);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(c.recorder->Count("OnLearnSkill"), 1u);
    EXPECT_EQ(c.actor->queuedSkill(), copy);
    // The queue holds the copy while the blueprint is passed, so the cancel has to match them as
    // the same skill.
    c.actor->CancelIfQueued(kick);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
}

TEST_F(SkillQueueTest, ASkillThatCannotBeQueuedIsRefusedWhileAnotherExecutesOrItCoolsDown) {
    c.actor->QueueSkillForExecution(skill);
    Frames(1);
    ASSERT_EQ(c.actor->executingSkill(), skill);
    ActorSkill* kick = c.actor->LearnSkill(SkillFab("Kick"), true, false);
    // The refusal concerns the queue alone: learning Kick just above works while Slash is
    // executing.
    c.actor->QueueSkillForExecution(kick);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);

    skill->executing = false;
    Frames(1);
    // Slash has ended, so the cooldown is the only thing left that can refuse Kick.
    static_cast<ScriptedSkill*>(kick)->cooling = true;
    c.actor->QueueSkillForExecution(kick);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    // This lets the skill enter the queue during its cooldown, but not start. It stays queued
    // through the frames below because cooling is never cleared.
    kick->canBeQueued = true;
    c.actor->QueueSkillForExecution(kick);
    EXPECT_EQ(c.actor->queuedSkill(), kick);
    Frames(2);  // queued, but not ready while it cools down
    EXPECT_EQ(c.actor->queuedSkill(), kick);
}

TEST_F(SkillQueueTest, ASelectedTargetMustBeValidForASkillAimedAtIt) {
    skill->targetLocation = ActorSkill::TargetLocation::AtSelected;
    skill->validTarget = false;
    // The target is judged when the skill is queued, not at its start, so no frame is needed to
    // see the refusal.
    c.actor->QueueSkillForExecution(skill);
    EXPECT_EQ(c.actor->queuedSkill(), nullptr);
    skill->validTarget = true;
    c.actor->QueueSkillForExecution(skill);
    EXPECT_EQ(c.actor->queuedSkill(), skill);
    // With no positions passed in, both are taken from the selected target at (4, 0, 0), the mouse
    // position included.
    EXPECT_EQ(c.actor->queuedSkill_TargetPosition, platform::Vector3(4, 0, 0));
    EXPECT_EQ(c.actor->queuedSkill_MousePosition, platform::Vector3(4, 0, 0));
}

}  // namespace
