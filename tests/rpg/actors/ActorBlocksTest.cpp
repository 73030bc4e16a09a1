// The actor, attribute and level blocks in live programs: an event "Go" in
// the state "Idle" of a scripted component on "Obj" (or on a character),
// acting on started warriors with health 50 and strength 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cirq/CommonEvents.h"
#include "cirq/nyxCirqData.h"
#include "rpg/actors/ActorBlocks.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using namespace nyxCirqKit;
using actorstest::BlockProgramFixture;
using platform::LogLevel;
using VT = nyxGame::ActorAttribute::ValueType;

namespace {

// Counts its runs: shows whether a chain went on past a block.
class Tally : public nyxBlock {
    NYX_CLASS(Tally, nyxBlock)
public:
    int runs = 0;
    // Always passes OK on, so the count tells how often the block before it let the chain
    // continue.
    BlockReturn Run(BlockReturn) override {
        ++runs;
        return BlockReturn::OK;
    }
};

constexpr const char* kNoActor = "The Target is invalid. Could not find any nyxGame related Actor component on it.";
// Differs from the text above in "the" for "any". Kill and restore log this one, and the tests
// compare whole lines, so the two cannot be merged.
constexpr const char* kNoActorKill = "The Target is invalid. Could not find the nyxGame related Actor component on it.";

// Gives each test a warrior class, a started hero of that class and an empty program to add blocks
// to. The helpers are public because the case tables call them from lambdas through a reference to
// this class, which protected access would not allow from a test's derived class.
class ActorBlocksTest : public BlockProgramFixture {
protected:
    void SetUp() override {
        BlockProgramFixture::SetUp();
        warrior = ClassFab("Warrior", {Settings(health, 50), Settings(strength, 5)});
        hero = Warrior("Hero");
        // Opened last, so a test can add blocks at once. A test that needs several programs calls
        // it again for each.
        NewProgram();
    }

public:
    // A started character of the warrior class, its messages forgotten.
    Character Warrior(const std::string& name) {
        Character c = MakeCharacter(name, warrior);
        Frames(2);
        // Cleared after the frames that start the character, so the counts in the tests hold just
        // what the blocks caused.
        c.recorder->entries.clear();
        return c;
    }
    WorldObject_Value* Obj(platform::SceneObject* o) { return Val<WorldObject_Value>(platform::Ref<platform::SceneObject>(o)); }

    // Builds the full text a block logs, for example "[Character/Actor (nyxRPG)/Get Level] in
    // [Obj/Idle/Go]: ..." for the menu "Actor (nyxRPG)/Get Level". The object is the one carrying
    // the program, not the block's target.
    static std::string Line(const std::string& menu, const std::string& message, const std::string& object = "Obj") {
        return "[Character/" + menu + "] in [" + object + "/Idle/Go]: " + message;
    }
    static ActorAttribute& Attr(const Character& c, const std::string& name) {
        // Dereferences without a check: the actor must already have its class, and the class an
        // attribute shown under this name.
        return *c.actor->actorClass()->GetAttribute(name, nyxGameObjectIdentifyingType::screenName);
    }

    // A null target makes the block act on the object that carries the program, so it suits
    // programs built on a character.
    template <class B> B* AttributeBlock(VT type, const std::string& name, WorldObject_Value* target) {
        auto* b = Add<B>();
        b->valueType = type;
        b->attribName = name;
        b->target = target;
        return b;
    }

    ActorClass* warrior = nullptr;
    Character hero;
};

TEST_F(ActorBlocksTest, AttributeBlocksChangeOrSetTheChosenNumberAndGetReadsItBack) {
    // One row is one change or set on a fresh warrior, followed by the three numbers read back and
    // the number of OnAttributeChange messages expected.
    struct Case {
        const char* what;
        bool set;
        VT type;
        const char* attribute;
        float amount;
        bool attacker;
        // What the attribute holds afterwards. The value includes the bonus: strength 5 with a
        // bonus of 3 reads as 8, while the consumable part stays 5.
        float value, consumable, bonus;
        std::size_t announced;
    };
    // Amounts for a value or bonus lose their fraction towards zero: 3.7 counts as 3, and -0.5 as
    // 0, which changes nothing and announces nothing. Consumable amounts stop at 0, so 50 - 80
    // gives 0. Raising the base to 12 leaves the consumable at 5, but a base of 0 pulls it down to
    // 0 as well.
    const Case cases[] = {
        {"a hit with an attacker", false, VT::ConsumableValue, "Health", -30, true, 50, 20, 0, 1},
        {"a hit past zero", false, VT::ConsumableValue, "Health", -80, false, 50, 0, 0, 1},
        {"experience 2.9 adds 2", false, VT::Value, "Experience", 2.9f, false, 2, 0, 0, 1},
        {"experience -0.5 adds nothing", false, VT::Value, "Experience", -0.5f, false, 0, 0, 0, 0},
        {"a bonus change is truncated", false, VT::Bonus, "Strength", 3.7f, false, 8, 5, 3, 1},
        {"a base set is truncated", true, VT::Value, "Strength", 12.9f, false, 12, 5, 0, 1},
        {"a negative base becomes 0", true, VT::Value, "Strength", -3, false, 0, 0, 0, 1},
        {"health set with an attacker", true, VT::ConsumableValue, "Health", 10, true, 50, 10, 0, 1},
        {"a bonus set is truncated", true, VT::Bonus, "Strength", 3.7f, false, 8, 5, 3, 1},
    };
    platform::SceneObject* wolf = engine->CreateObject("Wolf");
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new character for each row, because changes left by an earlier row would add to the
        // next one's numbers.
        Character c = Warrior("Knight" + std::to_string(n++));
        NewProgram();
        nyxBlock* change = nullptr;
        // Without an attacker the field stays null, and the attribute is then expected to remember
        // nobody.
        WorldObject_Value* influence = k.attacker ? Obj(wolf) : nullptr;
        if (k.set) {
            auto* b = AttributeBlock<ActorAttribute_Set_nyxBlock>(k.type, k.attribute, Obj(c.object));
            b->val = Val<Float_Value>(k.amount);
            b->influence = influence;
            change = b;
        } else {
            auto* b = AttributeBlock<ActorAttribute_Change_nyxBlock>(k.type, k.attribute, Obj(c.object));
            b->val = Val<Float_Value>(k.amount);
            b->influence = influence;
            change = b;
        }
        // The three readers are created with the program but left out of its chain. They are run
        // by hand after the event, so they see the finished change.
        auto* value = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, k.attribute, Obj(c.object));
        auto* consumable = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::ConsumableValue, k.attribute, Obj(c.object));
        auto* bonus = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Bonus, k.attribute, Obj(c.object));
        Build({change});
        Go();
        EXPECT_EQ(c.recorder->Count("OnAttributeChange"), k.announced);
        EXPECT_EQ(value->RunAndGetFloat(), k.value);
        EXPECT_EQ(consumable->RunAndGetFloat(), k.consumable);
        EXPECT_EQ(bonus->RunAndGetFloat(), k.bonus);
        ActorAttribute& a = Attr(c, k.attribute);
        EXPECT_EQ(a.ConsumableValue(), k.consumable);
        // The last influence is checked just for the consumable rows, the ones in which an
        // attacker may be given.
        if (k.type == VT::ConsumableValue) {
            EXPECT_EQ(a.lastInfluence(), k.attacker ? wolf : nullptr);
        }
    }
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ActorBlocksTest, TheAttributeIsNamedByTheChosenText) {
    auto* byIdent = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "str", Obj(hero.object));
    byIdent->identType = nyxGameObjectIdentifyingType::ident;
    // Keeps the default kind of name, under which the other tests find this attribute as
    // "Strength", so "str" matches nothing.
    auto* wrongKind = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "str", Obj(hero.object));
    Build({});
    EXPECT_EQ(byIdent->RunAndGetFloat(), 5);
    EXPECT_EQ(wrongKind->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Logged(Line("Actor (nyxRPG)/Get Attribute", "The Attribute [str] could not be found on the Actor [Hero]")),
              1u);
}

// Every actor block fails once on a target without an actor and is skipped
// from then on; kill and restore never stop their chain.
TEST_F(ActorBlocksTest, AFailedLookupIsLoggedOnceAndTheBlockIsSkippedFromThenOn) {
    platform::SceneObject* rock = engine->CreateObject("Rock");
    hero.actor->def->screenName = "";  // the actor is then named by its object where a block does so
    using Make = std::function<nyxBlock*(ActorBlocksTest&)>;
    // A row expects the block to fail for good on its first run. Most targets are the rock, which
    // has no actor. The "Mana" rows have an actor but no such attribute, and one Get Level row
    // sets no target and so looks at Obj itself.
    struct Case {
        const char* menu;
        // A factory rather than a finished block: the table is built once, but a block has to be
        // added to the program opened for its own row.
        Make make;
        const char* message;
        // How often the block after the failing one runs in two events: 0 when the failure stops
        // the chain, 2 when the chain goes on regardless.
        int tallyRuns;
    };
    // Makes a new target value on each call, so it belongs to the program that is current then.
    // The rock is captured by value as a pointer.
    auto at = [rock](ActorBlocksTest& t) { return t.Obj(rock); };
    const Case cases[] = {
        {"Change Attribute",
         [&](ActorBlocksTest& t) {
             auto* b = t.AttributeBlock<ActorAttribute_Change_nyxBlock>(VT::Value, "Health", at(t));
             // The amount has to be given even though it is never used: a missing one would
             // already make the block invalid at creation, with another message.
             b->val = t.Val<Float_Value>(1.0f);
             return b;
         },
         kNoActor, 0},
        {"Get Attribute",
         [&](ActorBlocksTest& t) { return t.AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "Health", at(t)); },
         kNoActor, 0},
        {"Set Attribute",
         [&](ActorBlocksTest& t) {
             auto* b = t.AttributeBlock<ActorAttribute_Set_nyxBlock>(VT::Value, "Health", at(t));
             b->val = t.Val<Float_Value>(1.0f);
             return b;
         },
         kNoActor, 0},
        {"Change Attribute",
         [&](ActorBlocksTest& t) {
             auto* b = t.AttributeBlock<ActorAttribute_Change_nyxBlock>(VT::Value, "Mana", t.Obj(t.hero.object));
             // This block prints the actor's screen name as it is, so the emptied name shows as
             // []. The Get block in the next row falls back to the object's name and shows [Hero].
             b->val = t.Val<Float_Value>(1.0f);
             return b;
         },
         "The Attribute [Mana] could not be found on the Actor []", 0},
        {"Get Attribute",
         [&](ActorBlocksTest& t) {
             return t.AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "Mana", t.Obj(t.hero.object));
         },
         "The Attribute [Mana] could not be found on the Actor [Hero]", 0},
        {"Get Level",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<ActorLevel_Get_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActor, 0},
        {"Get Level", [](ActorBlocksTest& t) { return t.Add<ActorLevel_Get_nyxBlock>(); }, kNoActor, 0},
        {"Set Level",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<ActorLevel_Set_nyxBlock>();
             b->target = at(t);
             b->val = t.Val<Int_Value>(2);
             return b;
         },
         kNoActor, 0},
        {"Is Essential",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<Actor_GetEssential_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActor, 0},
        {"Set Essential",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<Actor_SetEssential_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActor, 0},
        {"Kill Actor",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<Actor_Kill_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActorKill, 2},
        {"Restore Actor",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<Actor_Respawned_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActorKill, 2},
        {"Level to XP",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<Get_XPNeeded_nyxBlock>();
             b->target = at(t);
             // Set for the same reason as the amounts above: without a level the block is refused
             // before it looks for an actor.
             b->lv = t.Val<Int_Value>(2);
             return b;
         },
         kNoActor, 0},
        {"Get Status Towards Player",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<StatusToPlayer_Get_nyxBlock>();
             b->target = at(t);
             return b;
         },
         kNoActor, 0},
        {"Set Status Towards Player",
         [&](ActorBlocksTest& t) {
             auto* b = t.Add<StatusToPlayer_Set_nyxBlock>();
             b->target = at(t);
             b->val = t.Val<Int_Value>(1);
             return b;
         },
         kNoActor, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.menu) + ": " + k.message);
        NewProgram();
        nyxBlock* block = k.make(*this);
        auto* tally = Add<Tally>();
        Build({block, tally});
        // The first event logs the failure and marks the block invalid. The second skips the
        // block, so the message must still be there exactly once.
        Go();
        Go();
        EXPECT_EQ(Logged(Line(std::string("Actor (nyxRPG)/") + k.menu, k.message)), 1u);
        EXPECT_FALSE(block->blockIsValid);
        EXPECT_EQ(tally->runs, k.tallyRuns);
        // The program's object is removed and a frame run to let that take effect before the next
        // row builds its own. The log is emptied because two Get Level rows expect the same line
        // and each counts it once.
        engine->Destroy(&cirq->gameObject());
        Frames(1);
        log->Clear();
    }
}

TEST_F(ActorBlocksTest, CreationRequiresTheValueFieldsAndCachesTheBlocksOwnActor) {
    auto* noLevel = Add<Get_XPNeeded_nyxBlock>();
    auto* noAmount = Add<ActorAttribute_Change_nyxBlock>();
    auto* noValue = Add<ActorAttribute_Set_nyxBlock>();
    auto* noLevelToSet = Add<ActorLevel_Set_nyxBlock>();
    auto* noStatus = Add<StatusToPlayer_Set_nyxBlock>();
    auto* self = Add<ActorLevel_Get_nyxBlock>();
    auto* other = Add<ActorLevel_Get_nyxBlock>();
    other->target = Obj(hero.object);
    auto* kill = Add<Actor_Kill_nyxBlock>();
    auto* restore = Add<Actor_Respawned_nyxBlock>();
    auto* essential = Add<Actor_SetEssential_nyxBlock>();
    // An empty chain is enough here: blocks are checked when the program is created, not when an
    // event reaches them.
    Build({});
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Actor (nyxRPG)/Level to XP", "Level should be set.")));
    // These four share one message and differ in the menu name. Level to XP has a text of its own
    // and is checked apart.
    for (auto [block, menu] : {std::pair<nyxBlock*, const char*>{noAmount, "Change Attribute"},
                               {noValue, "Set Attribute"},
                               {noLevelToSet, "Set Level"},
                               {noStatus, "Set Status Towards Player"}}) {
        EXPECT_TRUE(log->Contains(LogLevel::Error, Line(std::string("Actor (nyxRPG)/") + menu, "All fields should be set.")))
            << menu;
        EXPECT_FALSE(block->blockIsValid) << menu;
    }
    EXPECT_FALSE(noLevel->blockIsValid);
    EXPECT_TRUE(self->blockIsValid);
    // A block without a target works on its own object, which does not change, so it turns keeping
    // on by itself. With a target value that may later point elsewhere it stays off.
    EXPECT_TRUE(self->cacheTarget);
    EXPECT_FALSE(other->cacheTarget);
    // Kill and restore let the chain go on after an error. Set Essential stands for the blocks
    // that stop it.
    EXPECT_FALSE(kill->stopAllOnError);
    EXPECT_FALSE(restore->stopAllOnError);
    EXPECT_TRUE(essential->stopAllOnError);
}

TEST_F(ActorBlocksTest, LevelBlocksSetClampAndConvertLevels) {
    // On the character itself: no target needed.
    auto* set = Add<ActorLevel_Set_nyxBlock>();
    auto* to = Val<Int_Value>(3);
    set->val = to;
    auto* get = Add<ActorLevel_Get_nyxBlock>();
    auto* xp = Add<Get_XPNeeded_nyxBlock>();
    auto* level = Val<Int_Value>(1);
    xp->lv = level;
    // The program sits on the hero, so the three blocks find the actor and its class without a
    // target.
    Build({}, hero.object);
    ActorClass& cls = *hero.actor->actorClass();

    struct Case {
        int32_t set, level;
    };
    // Levels are held between 1 and 50: 0 and -4 become 1, and 99 becomes 50. The value is read
    // again on each run, so changing it between runs is enough.
    for (const Case& k : {Case{3, 3}, Case{0, 1}, Case{99, 50}, Case{-4, 1}}) {
        SCOPED_TRACE(k.set);
        to->value = k.set;
        EXPECT_EQ(set->Run(BlockReturn::OK), BlockReturn::OK);
        EXPECT_EQ(get->RunAndGetInt(), k.level);
        // Setting a level moves the experience to the amount where that level begins, so the two
        // stay in step.
        EXPECT_EQ(cls.XP()->Value(), static_cast<float>(cls.LevelToXP(k.level)));
    }
    // None of the four sets above may announce a level change to the character.
    EXPECT_EQ(hero.recorder->Count("OnLevelChanged"), 0u);

    // Here the first number is the level asked about and the second its experience. The amounts
    // rise evenly from 0 at level 1 to 100000 at level 50 and lose their fraction: one step is
    // 100000 / 49 = 2040.8, giving 2040, and two are 4081.6, giving 4081.
    for (const Case& k : {Case{1, 0}, Case{2, 2040}, Case{3, 4081}, Case{50, 100000}}) {
        SCOPED_TRACE(k.set);
        level->value = k.set;
        EXPECT_EQ(xp->RunAndGetFloat(), static_cast<float>(k.level));
    }
    // Level 0 lies before the curve begins. The block still succeeds with 0, and the log gets an
    // information line, not an error.
    level->value = 0;
    EXPECT_EQ(xp->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(xp->value, 0);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "[nyxCurve] The xValue is out of range."));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// A class is made by the actor's load when it is persisted: until then the
// class blocks wait rather than fail for good.
TEST_F(ActorBlocksTest, AnActorWithoutAClassIsWarnedAboutAndTriedAgain) {
    // Made without the Warrior helper, which would run frames and start the actor before
    // persistClass is set.
    Character late = MakeCharacter("Late", warrior);
    late.actor->persistClass = true;
    auto* get = Add<ActorLevel_Get_nyxBlock>();
    get->target = Obj(late.object);
    auto* strength = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "Strength", Obj(late.object));
    Build({});
    Frames(1);  // started, and the class is left to the load
    ASSERT_EQ(late.actor->actorClass(), nullptr);
    EXPECT_EQ(get->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, Line("Actor (nyxRPG)/Get Level", "The Actor [Late] has no Actor Class.")));
    // Unlike a target without an actor, this failure leaves the block valid, so the same block can
    // succeed once the class is there.
    EXPECT_TRUE(get->blockIsValid);
    EXPECT_EQ(strength->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(strength->blockIsValid);
    Frames(3);  // the persistable object loads the actor, which makes its class
    ASSERT_NE(late.actor->actorClass(), nullptr);
    // A level set by hand, so that reading 4 shows the block has reached the newly made class.
    late.actor->actorClass()->SetCurrLevel(4);
    EXPECT_EQ(get->RunAndGetInt(), 4);
    EXPECT_EQ(strength->RunAndGetFloat(), 5);
}

TEST_F(ActorBlocksTest, EssentialDeathAndRestoration) {
    auto* setEssential = Add<Actor_SetEssential_nyxBlock>();
    setEssential->target = Obj(hero.object);
    auto* isEssential = Add<Actor_GetEssential_nyxBlock>();
    isEssential->target = Obj(hero.object);
    auto* kill = Add<Actor_Kill_nyxBlock>();
    kill->target = Obj(hero.object);
    auto* restore = Add<Actor_Respawned_nyxBlock>();
    restore->target = Obj(hero.object);
    Build({});

    // One block is used for both directions: the choice is read when it runs, not when the program
    // is built.
    setEssential->setto = Actor_SetEssential_nyxBlock::SetTo::Essential;
    EXPECT_EQ(setEssential->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_TRUE(hero.actor->essential);
    EXPECT_TRUE(isEssential->RunAndGetBool());
    setEssential->setto = Actor_SetEssential_nyxBlock::SetTo::NonEssential;
    setEssential->Run(BlockReturn::OK);
    EXPECT_FALSE(isEssential->RunAndGetBool());

    // Lowered to 30 first, so that 50 after the restoration shows health being filled up, not the
    // old number being put back.
    Attr(hero, "Health").SetConsumableValue(30, nullptr);
    EXPECT_EQ(kill->Run(BlockReturn::OK), BlockReturn::OK);
    // Killing empties the health and puts the actor in its death loop. Restoring undoes both, and
    // each step is announced once.
    EXPECT_TRUE(hero.actor->inDeathLoop);
    EXPECT_EQ(Attr(hero, "Health").ConsumableValue(), 0);
    EXPECT_EQ(restore->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(hero.actor->inDeathLoop);
    EXPECT_EQ(Attr(hero, "Health").ConsumableValue(), 50);
    EXPECT_EQ(hero.recorder->Count("OnActorDeath"), 1u);
    EXPECT_EQ(hero.recorder->Count("OnActorRestored"), 1u);
}

TEST_F(ActorBlocksTest, StatusTowardsThePlayerIsSetOnlyToAKnownStatusAndReadBack) {
    auto* get = Add<StatusToPlayer_Get_nyxBlock>();
    get->target = Obj(hero.object);
    auto* set = Add<StatusToPlayer_Set_nyxBlock>();
    set->target = Obj(hero.object);
    auto* to = Val<Int_Value>(2);
    set->val = to;
    Build({});

    // No player in the scene: only an override says anything.
    EXPECT_EQ(get->RunAndGetInt(), 0);
    Character player = Warrior("Player");
    player.controller->player = true;
    Player::Instance = player.controller;
    EXPECT_EQ(get->RunAndGetInt(), 0);  // neither is in a faction
    EXPECT_EQ(set->Run(BlockReturn::OK), BlockReturn::OK);
    // Setting a status turns the override on. From then on the reader gives that status without
    // consulting the player, so it still says 2 after the player is gone.
    EXPECT_TRUE(hero.actor->overwriteStatus);
    EXPECT_EQ(get->RunAndGetInt(), 2);
    Player::Instance = nullptr;
    EXPECT_EQ(get->RunAndGetInt(), 2);

    // The two numbers next to the range of known statuses, one at each end. Either must stop the
    // chain and be logged once over two events.
    for (int32_t bad : {3, -1}) {
        SCOPED_TRACE(bad);
        NewProgram();
        auto* wrong = Add<StatusToPlayer_Set_nyxBlock>();
        wrong->target = Obj(hero.object);
        wrong->val = Val<Int_Value>(bad);
        auto* tally = Add<Tally>();
        Build({wrong, tally});
        Go();
        Go();
        EXPECT_EQ(Logged(Line("Actor (nyxRPG)/Set Status Towards Player",
                              "The status value is invalid: " + std::to_string(bad))),
                  1u);
        EXPECT_EQ(tally->runs, 0);
        // Still the status set by the earlier 2: a refused number leaves the actor as it was.
        EXPECT_EQ(hero.actor->statusTowardsPlayer, StatusTowardsOther::Hostile);
        // Removed before the next number, whose program is built on a new object.
        engine->Destroy(&cirq->gameObject());
        Frames(1);
    }
}

TEST_F(ActorBlocksTest, IsActorAndIsNpcAskAboutAnyObject) {
    Character player = Warrior("Player");
    player.controller->player = true;
    // Being the player is recorded twice, as the controller's flag and as this instance. The check
    // after the table clears the flag and relies on the instance alone.
    Player::Instance = player.controller;
    platform::SceneObject* rock = engine->CreateObject("Rock");
    platform::SceneObject* puppet = engine->CreateObject("Puppet");
    // A controller without an actor separates the two questions: Is NPC looks at the controller,
    // Is Actor at the actor component, so this object answers true to the first and false to the
    // second.
    puppet->AddComponent<actorstest::ScriptedController>();
    struct Case {
        const char* what;
        platform::SceneObject* target;
        bool actor, npc;
    };
    const Case cases[] = {
        {"a non-player character", hero.object, true, true},
        {"the player", player.object, true, false},
        {"a controller without an actor", puppet, false, true},
        {"a plain object", rock, false, false},
        {"no target: the block's own object", nullptr, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        NewProgram();
        auto* isActor = Add<Is_Actor_nyxBlock>();
        auto* isNpc = Add<Is_NPC_nyxBlock>();
        // For the row without a target both fields stay null and the blocks ask about Obj, which
        // has neither component.
        if (k.target) {
            isActor->target = Obj(k.target);
            isNpc->target = Obj(k.target);
        }
        Build({});
        EXPECT_EQ(isActor->RunAndGetBool(), k.actor);
        EXPECT_EQ(isNpc->RunAndGetBool(), k.npc);
    }
    // The player's controller counts as the player's even when it does not say so.
    player.controller->player = false;
    NewProgram();
    auto* isNpc = Add<Is_NPC_nyxBlock>();
    isNpc->target = Obj(player.object);
    Build({});
    EXPECT_FALSE(isNpc->RunAndGetBool());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// ---- what a block keeps ----

TEST_F(ActorBlocksTest, AKeptActorThatIsDestroyedIsLookedUpAgain) {
    auto* essential = Add<Actor_GetEssential_nyxBlock>();
    essential->target = Obj(hero.object);
    // Switched on by hand, because a block with a target does not keep what it finds by default.
    essential->cacheTarget = true;
    Build({});
    // The first run is what makes the block keep the actor. Without it there would be nothing
    // stale to test.
    EXPECT_FALSE(essential->RunAndGetBool());

    // Removes the component alone. The object stays, so the target remains right while the kept
    // actor is gone once the frame has run.
    engine->Destroy(hero.actor);
    Frames(1);
    auto* replacement = hero.object->AddComponent<Actor>();
    // The old actor was not essential, so an answer of true can come from nobody but the
    // replacement.
    replacement->essential = true;
    EXPECT_TRUE(essential->RunAndGetBool());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ActorBlocksTest, AKeptAttributeFollowsTheClassWhenItsAttributesAreRebuilt) {
    auto* hit = AttributeBlock<ActorAttribute_Change_nyxBlock>(VT::ConsumableValue, "Health", nullptr);
    hit->val = Val<Float_Value>(-30);
    Build({}, hero.object);
    // Nothing set this: with a null target, creation turned it on. The test depends on it, since
    // without keeping there would be no old attribute to hold on to.
    ASSERT_TRUE(hit->cacheTarget);
    hit->Run(BlockReturn::OK);
    EXPECT_EQ(Attr(hero, "Health").ConsumableValue(), 20);

    // A class load rebuilds every attribute, full.
    hero.actor->actorClass()->Init(hero.actor, 1);
    ASSERT_EQ(Attr(hero, "Health").ConsumableValue(), 50);
    hit->Run(BlockReturn::OK);
    EXPECT_EQ(Attr(hero, "Health").ConsumableValue(), 20);
}

TEST_F(ActorBlocksTest, ALoadedSlotDropsWhatBlocksKept) {
    Character other = Warrior("Other");
    other.actor->essential = true;
    auto* kept = Add<Actor_GetEssential_nyxBlock>();
    // Each block gets a target value of its own, so that each can be pointed at the other
    // character below.
    auto* keptTarget = Obj(hero.object);
    kept->target = keptTarget;
    kept->cacheTarget = true;
    auto* followed = Add<Actor_GetEssential_nyxBlock>();
    auto* followedTarget = Obj(hero.object);
    followed->target = followedTarget;
    auto* strength = AttributeBlock<ActorAttribute_Get_nyxBlock>(VT::Value, "Strength", nullptr);
    auto* strengthTarget = Obj(hero.object);
    strength->target = strengthTarget;
    strength->cacheTarget = true;
    Build({});
    // These first runs fill what the keeping blocks hold: the hero, who is not essential and has
    // strength 5.
    EXPECT_FALSE(kept->RunAndGetBool());
    EXPECT_FALSE(followed->RunAndGetBool());
    EXPECT_EQ(strength->RunAndGetFloat(), 5);

    keptTarget->value = other.object;
    followedTarget->value = other.object;
    strengthTarget->value = other.object;
    // Differs from the hero's 5, so the number read tells which character it came from.
    Attr(other, "Strength").SetBaseValue(9);
    EXPECT_FALSE(kept->RunAndGetBool()) << "kept until a load";
    // The block that does not keep its target looks it up on each run and sees the change at once,
    // while the two keeping blocks still answer for the hero.
    EXPECT_TRUE(followed->RunAndGetBool());
    EXPECT_EQ(strength->RunAndGetFloat(), 5);

    // Reports a loaded slot to the listeners. The blocks drop what they kept, and their next run
    // looks up the current target, which is now the other character.
    GameGlobal::InvokeLoadSaveListeners(global->LS_LoadEventListeners, {0, 1});
    EXPECT_TRUE(kept->RunAndGetBool());
    EXPECT_EQ(strength->RunAndGetFloat(), 9);
}

// Stored programs name the classes and their labelled fields.
TEST_F(ActorBlocksTest, StoredProgramsNameTheBlocksAndTheirFields) {
    // The expected names are written out by hand, so renaming a class or moving its menu entry
    // makes a row fail instead of quietly losing stored programs.
    struct Case {
        const char* className;
        const char* sub;
        const char* menu;
        BlockType type;
    };
    const Case cases[] = {
        {"ActorAttribute_Change_nyxBlock", "Actor (nyxRPG)", "Change Attribute", BlockType::Action},
        {"ActorAttribute_Get_nyxBlock", "Actor (nyxRPG)", "Get Attribute", BlockType::Variable},
        {"ActorAttribute_Set_nyxBlock", "Actor (nyxRPG)", "Set Attribute", BlockType::Action},
        {"ActorLevel_Get_nyxBlock", "Actor (nyxRPG)", "Get Level", BlockType::Variable},
        {"ActorLevel_Set_nyxBlock", "Actor (nyxRPG)", "Set Level", BlockType::Action},
        {"Actor_GetEssential_nyxBlock", "Actor (nyxRPG)", "Is Essential", BlockType::Condition},
        {"Actor_SetEssential_nyxBlock", "Actor (nyxRPG)", "Set Essential", BlockType::Action},
        {"Actor_Kill_nyxBlock", "Actor (nyxRPG)", "Kill Actor", BlockType::Action},
        {"Actor_Respawned_nyxBlock", "Actor (nyxRPG)", "Restore Actor", BlockType::Action},
        {"Get_XPNeeded_nyxBlock", "Actor (nyxRPG)", "Level to XP", BlockType::Variable},
        {"StatusToPlayer_Get_nyxBlock", "Actor (nyxRPG)", "Get Status Towards Player", BlockType::Variable},
        {"StatusToPlayer_Set_nyxBlock", "Actor (nyxRPG)", "Set Status Towards Player", BlockType::Action},
        {"Is_Actor_nyxBlock", "Common (nyxRPG)", "Is Actor", BlockType::Condition},
        {"Is_NPC_nyxBlock", "Common (nyxRPG)", "Is NPC", BlockType::Condition},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.className);
        // Looks the class up by its full name, in the form stored programs use. A null result
        // means such a program could no longer create the block.
        const platform::TypeInfo* t = platform::Registry::Instance().Find(std::string("nyxGame.") + k.className, "nyxRPG");
        ASSERT_NE(t, nullptr);
        const auto* menu = t->Attribute<nyxBlockAttribute>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->MainGroup, "Character");
        EXPECT_EQ(menu->SubGroup, k.sub);
        EXPECT_EQ(menu->Name, k.menu);
        EXPECT_EQ(menu->Type, k.type);
    }

    // Written and read back, a program still finds the attribute and the amount.
    auto* change = AttributeBlock<ActorAttribute_Change_nyxBlock>(VT::Value, "Strength", nullptr);
    auto* by = Val<Float_Value>(2.0f);
    by->owner = change;
    change->val = by;
    evt->firstBlock = change;
    std::shared_ptr<nyxCirqData> data = nyxCirqData::Serialize({evt});
    // The change block and its amount are both stored, with the chain's first block in front. Its
    // target is null and adds nothing.
    ASSERT_EQ(data->blockTypes.size(), 2u);
    EXPECT_EQ(data->blockTypes[0], "nyxGame.ActorAttribute_Change_nyxBlock");
    auto state = std::make_shared<nyxState>("Idle");
    state->data = data;
    auto c = std::make_unique<nyxCirq>();
    c->states = {state};
    // Ownership moves to the hero's object, so the component is reached through the returned
    // pointer from here on.
    auto* stored = static_cast<nyxCirq*>(hero.object->Attach(std::move(c), true));
    // The new component was given stored data and no blocks, so finding the event shows that it
    // was rebuilt from that data.
    ASSERT_NE(stored->GetEvent("Go"), nullptr);
    stored->RunEvent("Go");
    // The program now sits on the hero and has no target, so it raises his own strength: 5 + 2 =
    // 7. A lost attribute name or amount would give another number.
    EXPECT_EQ(Attr(hero, "Strength").Value(), 7);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

}  // namespace
