// The actor's ".act" family: saved by its persistable object, read back by a
// new character of the same key in a fixture scene.
#include <gtest/gtest.h>

#include "cirq/nyxCirq.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;
using actorstest::ScriptedSkill;
using platform::LogLevel;

namespace {

// The tests run the actor through a whole save: a hero is changed, written by SaveIntoSlot, then
// compared both as stored text and as the state a second hero loads. SetUp defines one class and
// two factions before any character exists, because Hero needs them. Again destroys the old hero
// before it builds the next, so the state that comes back can only be read from the slot.
class ActorSaveTest : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        warrior = ClassFab("Warrior", {Settings(health, 20), Settings(strength, 5)});
        platform::SceneObject* m = engine->CreateObject("Manager");
        auto* manager = m->AddComponent<ActorFactionManager>();
        // The order fixes the indexes the tests use: factionIds[0] is Town, the start faction, and
        // factionIds[1] is Wolves.
        for (const char* name : {"Town", "Wolves"}) {
            auto f = std::make_shared<ActorFaction>();
            f->id = nyxCommon::UniqueID::Create();
            f->def->screenName = name;
            f->statusTo = {StatusTowardsOther::Friendly, StatusTowardsOther::Hostile};
            manager->definedFactions.push_back(f);
            factionIds.push_back(f->id->Copy());
        }
    }

    // A skill whose program keeps a persistent "charges" variable.
    ScriptedSkill* SkillWithCharges(const std::string& name) {
        ScriptedSkill* s = SkillFab(name);
        auto* program = s->gameObject().AddComponent<nyxCirqKit::nyxCirq>();
        auto v = std::make_shared<nyxCirqKit::nyxVar>("charges");
        // Three is the authored value, so a copy that reads 3 after a load shows only that nothing
        // else leaked into it. A test has to change the value to prove it was stored.
        v->SetInt(3);
        v->persist = true;
        program->vars.push_back(v);
        // The skill must point at its own program, since Charges and the tests reach the variable
        // through cirq.
        s->cirq = program;
        return s;
    }
    // Needs a learned copy of a skill from SkillWithCharges: neither a null skill nor a missing
    // variable is checked for.
    static int32_t Charges(ActorSkill* s) { return *s->cirq->GetLocalVarValue("charges").Get<int32_t>(); }

    // A hero that keeps everything, started and loaded.
    Character Hero() {
        Character c = MakeCharacter("Hero", warrior, "hero");
        // The persist flags and start factions are set before the first frame runs, because
        // starting and loading take place inside the Frames call below.
        c.actor->persistClass = true;
        c.actor->persistKnowSkills = true;
        c.actor->persistFactions = true;
        c.actor->startFactions = {factionIds[0]->Copy()};
        Frames(3);
        return c;
    }
    // Saved as a game save does, into the slot, with nothing left pending.
    void SaveIntoSlot(Character& c) {
        // Flushing comes before the clear: the texts must have reached the provider before the
        // pending keys are dropped, or the next load would find nothing.
        c.persistable->Save(platform::Variant(), {});
        Flush();
        global->PendingKeys().ClearData();
    }
    // The character goes (not for good) and a new one with its key takes its place.
    Character Again(Character& old) {
        // This must be cleared before Destroy, or the destruction would itself be remembered for
        // the key that the next hero uses.
        old.persistable->persistDestroyedState = false;
        engine->Destroy(old.object);
        Frames(1);
        return Hero();
    }
    std::string Text(const std::string& key) {
        auto it = provider->texts.find("0.1.hero.act" + key);
        return it == provider->texts.end() ? "<none>" : it->second;
    }

    ActorClass* warrior = nullptr;
    std::vector<nyxCommon::UniqueIDPtr> factionIds;
};

TEST_F(ActorSaveTest, EverythingTheActorKeepsComesBackForANewCharacterOfTheSameKey) {
    ScriptedSkill* fire = SkillWithCharges("Fireball");
    ScriptedSkill* frost = SkillWithCharges("Frost");
    Character c = Hero();
    ActorClass* cls = c.actor->actorClass();
    ASSERT_NE(cls, nullptr);
    ASSERT_EQ(c.actor->factions().size(), 1u);
    cls->XP()->SetBaseValue(cls->LevelToXP(4));
    cls->HP()->SetConsumableValue(7, nullptr);
    ActorSkill* firstCopy = c.actor->LearnSkill(fire, true, false);
    c.actor->LearnSkill(frost, true, false);
    // Only the Fireball copy is changed, to 1, while Frost keeps 3. Different values show after
    // the load whether the skills' variables were swapped.
    firstCopy->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(1)));
    c.actor->JoinFaction(factionIds[1], true);
    // The hero now belongs to Wolves only, although its start list still names Town. The new hero
    // has the same start list, so the stored list has to win over it.
    c.actor->LeaveFaction(factionIds[0], true);
    c.actor->overwriteStatus = true;
    c.actor->statusTowardsPlayer = StatusTowardsOther::Hostile;
    c.actor->essential = true;
    SaveIntoSlot(c);

    EXPECT_EQ(Text(".stp"), "2");
    EXPECT_EQ(Text(".ess"), "1");
    EXPECT_EQ(Text(".class"), warrior->id->KeyText());
    EXPECT_EQ(Text(".lv"), "4");
    // An entry ends with the separator, the last one included, so two ids give two separators.
    EXPECT_EQ(Text(".skills"), fire->id->KeyText() + "\x1F" + frost->id->KeyText() + "\x1F");
    // The literal is split because a hex escape takes in all hex digits that follow: "\x1E1" would
    // be read as one escape, not as a separator and a 1.
    EXPECT_EQ(Text(".skill.0"), "charges\x1E" "1\x1E" "1\x1F");
    EXPECT_EQ(Text(".fac"), factionIds[1]->KeyText() + "\x1F");

    Character back = Again(c);
    cls = back.actor->actorClass();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->gameObject().parent(), back.object);
    EXPECT_EQ(cls->currLevel(), 4);
    // Seven is the saved value. A class copy made without loading would show the full 20.
    EXPECT_EQ(cls->HP()->ConsumableValue(), 7);
    ASSERT_EQ(back.actor->knownSkills().size(), 2u);
    EXPECT_EQ(Charges(back.actor->GetKnownSkill(fire)), 1);
    EXPECT_EQ(Charges(back.actor->GetKnownSkill(frost)), 3);
    // Skills that come back from a save are learned without the event, so listeners don't take
    // them for new ones.
    EXPECT_EQ(back.recorder->Count("OnLearnSkill"), 0u);
    // The start faction it had left stays left.
    ASSERT_EQ(back.actor->factions().size(), 1u);
    EXPECT_TRUE(back.actor->factions()[0]->id == factionIds[1]);
    EXPECT_TRUE(back.actor->overwriteStatus);
    EXPECT_EQ(back.actor->statusTowardsPlayer, StatusTowardsOther::Hostile);
    EXPECT_TRUE(back.actor->essential);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ActorSaveTest, ForgottenSkillsLoseTheirKeysAndNoSkillAtAllIsSavedAsZero) {
    std::vector<ScriptedSkill*> fabs;
    for (const char* name : {"A", "B", "C", "D", "E"}) fabs.push_back(SkillWithCharges(name));
    Character c = Hero();
    for (ScriptedSkill* f : fabs) c.actor->LearnSkill(f, true, false);
    SaveIntoSlot(c);
    EXPECT_NE(Text(".skill.4"), "<none>");
    // Removing D and B leaves A, C and E, which are numbered anew as 0, 1 and 2. Keys 3 and 4 from
    // the first save would be left over if the second save didn't remove them.
    c.actor->UnlearnSkill(fabs[3]);
    c.actor->UnlearnSkill(fabs[1]);
    SaveIntoSlot(c);
    for (int i = 0; i < 3; ++i) EXPECT_NE(Text(".skill." + std::to_string(i)), "<none>") << i;
    EXPECT_EQ(Text(".skill.3"), "<none>");
    EXPECT_EQ(Text(".skill.4"), "<none>");

    // B and D are already forgotten here, so this also covers unlearning a skill that isn't known.
    for (ScriptedSkill* f : fabs) c.actor->UnlearnSkill(f);
    SaveIntoSlot(c);
    EXPECT_EQ(Text(".skills"), "0");
    EXPECT_EQ(Text(".skill.0"), "<none>");

    // "0" forgets the skills a character already had.
    Character back = MakeCharacter("Hero", warrior, "hero");
    back.actor->persistKnowSkills = true;
    back.actor->startSkills = {fabs[0]->id->Copy()};
    Frames(1);
    // The start skill is there after the first frame, and the stored "0" takes it away in the next
    // two. Checking both moments proves it was learned first and then removed.
    ASSERT_EQ(back.actor->knownSkills().size(), 1u);
    Frames(2);
    EXPECT_TRUE(back.actor->knownSkills().empty());
    EXPECT_EQ(engine->Find("Skill: A", true), nullptr);
}

// The stored status towards the player decides, whatever the authored override says.
TEST_F(ActorSaveTest, TheStoredStatusTowardsThePlayerOverridesTheAuthoredOne) {
    struct Case {
        const char* stored;
        bool authored;
        bool overwrite;
        StatusTowardsOther status;
        bool warned;
    };
    // "2" turns the override on as Hostile, "-1" turns it off, and "7" names no status, so the
    // authored values stay and a warning is logged. A null stored text writes no key, which keeps
    // the authored values without a warning.
    const Case cases[] = {{"2", false, true, StatusTowardsOther::Hostile, false},
                          {"-1", true, false, StatusTowardsOther::Neutral, false},
                          {"7", true, true, StatusTowardsOther::Neutral, true},
                          {nullptr, true, true, StatusTowardsOther::Neutral, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored ? k.stored : "nothing stored");
        log->Clear();
        // The cases share the key "guard", so texts of the case before must go or the last case
        // would find a stored status.
        provider->texts.clear();
        if (k.stored) provider->texts["0.1.guard.act.stp"] = k.stored;
        Character c = MakeCharacter("Guard", warrior, "guard");
        c.actor->overwriteStatus = k.authored;
        c.actor->statusTowardsPlayer = StatusTowardsOther::Neutral;
        Frames(2);
        EXPECT_EQ(c.actor->overwriteStatus, k.overwrite);
        EXPECT_EQ(c.actor->statusTowardsPlayer, k.status);
        EXPECT_EQ(log->Count(LogLevel::Warning), k.warned ? 1u : 0u);
        c.persistable->persistDestroyedState = false;
        engine->Destroy(c.object);
        Frames(1);
    }
}

TEST_F(ActorSaveTest, DeletingTheSaveDataRemovesTheWholeFamily) {
    Character c = Hero();
    c.actor->LearnSkill(SkillWithCharges("A"), true, false);
    SaveIntoSlot(c);
    ASSERT_NE(Text(".skill.0"), "<none>");
    c.actor->DeleteSaveData("hero");
    Flush();
    for (const char* k : {".stp", ".ess", ".class", ".lv", ".skills", ".skill.0", ".fac"}) {
        EXPECT_EQ(Text(k), "<none>") << k;
    }
    // With persistence off, Save must leave the slot as the deletion left it.
    c.actor->DisablePersistence();
    c.actor->Save("hero");
    Flush();
    EXPECT_EQ(Text(".stp"), "<none>");
}

}  // namespace
