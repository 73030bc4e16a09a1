/*
 * Checks how a character class ties its level, experience and attributes together. Many cases take
 * a health-and-strength class from Warrior(), change its experience or level, then compare the
 * level, the regrown strength and the messages in the shared recorder. Experience decides the
 * level through a 50-point curve, and the level decides strength through a second curve. Because
 * Warrior() empties the recorder after Init, later message checks see what the case itself caused.
 * Other cases cover missing definitions, lookups, saved data, switching off and copying.
 */
#include <gtest/gtest.h>

#include "platform/core/NumberText.h"

#include "cirq/nyxCirq.h"
#include "rpg/actors/ActorClass.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;

namespace {

class ActorClassTest : public ActorsFixture {
protected:
    // Health 20 and a strength that grows 10, 20 ... 100 over levels 1 to 10.
    ActorClass* Warrior(int32_t startLevel = 1) {
        // The 1 given here does not last: with canGrow set, Init replaces the value with the
        // curve's entry for the level, so level 5 gives 50.
        auto str = Settings(strength, 1);
        str->canGrow = true;
        str->growthCurve = std::make_shared<nyxCommon::nyxCurve>(10, 10, 100);
        ActorClass* c = MakeClass({Settings(health, 20), str});
        c->Init(actor, startLevel);
        recorder->entries.clear();
        return c;
    }
    // Picks the level announcements out of the shared recorder, in the order heard, and skips
    // other messages. The payload is read through an unchecked int32_t pointer, so OnLevelChanged
    // must carry exactly that type.
    std::vector<std::string> LevelMessages() const {
        std::vector<std::string> out;
        for (const auto& e : recorder->entries) {
            if (e.message == "OnLevelChanged") out.push_back("level " + platform::FormatInt(*e.arg.Get<int32_t>()));
        }
        return out;
    }
};

TEST_F(ActorClassTest, LevelFollowsExperienceAcrossTheDefaultCurve) {
    struct Case {
        int32_t xp;
        int32_t level;
    };
    // The rows run on one object in order, so the level must fall as well as rise. The curve
    // spreads 100000 over 49 steps, about 2040.8 each, with fractions dropped: level 5 starts at 4
    // * 2040.8 = 8163. Amounts beyond 100000 stay at level 50.
    const Case cases[] = {{0, 1},     {2039, 1},   {2040, 2},      {4081, 3},  {8163, 5},
                          {99999, 49}, {100000, 50}, {2000000, 50}, {3000, 2}, {0, 1}};
    ActorClass* c = Warrior();
    for (const Case& k : cases) {
        SCOPED_TRACE("xp " + platform::FormatInt(k.xp));
        c->XP()->SetBaseValue(k.xp);
        EXPECT_EQ(c->currLevel(), k.level);
    }
}

TEST_F(ActorClassTest, DefaultExperienceTableStartsEachLevel) {
    ActorClass* c = Warrior();
    EXPECT_EQ(c->LevelToXP(1), 0);
    EXPECT_EQ(c->LevelToXP(2), 2040);
    EXPECT_EQ(c->LevelToXP(4), 6122);
    EXPECT_EQ(c->LevelToXP(50), 100000);
    // This has to come before the lookup of 51, which writes the very message whose absence is
    // checked here.
    EXPECT_FALSE(log->Contains("[nyxCurve] The xValue is out of range."));
    EXPECT_EQ(c->LevelToXP(51), 0);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "[nyxCurve] The xValue is out of range."));
}

TEST_F(ActorClassTest, SettingTheLevelClampsSetsExperienceAndDoesNotAnnounce) {
    ActorClass* c = Warrior();
    // The order matters: the checks after the loop read the state that the last pair leaves,
    // experience 8163 and strength 50.
    for (auto [set, level] : {std::pair{0, 1}, {-4, 1}, {75, 50}, {5, 5}}) {
        SCOPED_TRACE("set " + platform::FormatInt(set));
        c->SetCurrLevel(set);
        EXPECT_EQ(c->currLevel(), level);
        EXPECT_EQ(c->XP()->data()->baseValue, c->LevelToXP(level));
    }
    EXPECT_EQ(c->XP()->data()->baseValue, 8163);
    EXPECT_TRUE(LevelMessages().empty());
    EXPECT_EQ(c->GetAttribute(strength->id)->Value(), 50);  // regrown at level 5
}

TEST_F(ActorClassTest, ALevelPastTheExperienceCurveKeepsTheExperienceAtTheTop) {
    ActorClass* c = Warrior();
    c->maxLevel = 60;  // more levels than the 50-point curve holds
    c->SetCurrLevel(55);
    EXPECT_EQ(c->XP()->data()->baseValue, 100000);
    EXPECT_EQ(c->currLevel(), 50);  // what that experience reaches, not 1
    EXPECT_EQ(LevelMessages(), std::vector<std::string>{"level 50"});
}

TEST_F(ActorClassTest, GainingExperienceAnnouncesThenLevelsUpThenRegrows) {
    ActorClass* c = Warrior();
    ActorAttributePtr str = c->GetAttribute(strength->id);
    float strengthWhenLevelHeard = -1;
    recorder->entries.clear();
    int owner = 0;
    // The class's own listener was registered earlier, so this one is called after it and sees the
    // regrown strength.
    c->XP()->RegisterChangeListener(nyxCommon::GeneralCallback(
        &owner, "after", [&](const platform::Variant&, const nyxCommon::CallbackArgs&) { strengthWhenLevelHeard = str->Value(); }));

    c->XP()->ChangeBaseValueBy(3000);
    EXPECT_EQ(recorder->Names(), (std::vector<std::string>{"OnAttributeChange", "OnXPChanged", "OnLevelChanged"}));
    EXPECT_EQ(LevelMessages(), std::vector<std::string>{"level 2"});
    EXPECT_EQ(c->currLevel(), 2);
    EXPECT_EQ(str->Value(), 20);
    EXPECT_EQ(strengthWhenLevelHeard, 20);  // the class's listener ran first and regrew it

    c->XP()->ChangeBaseValueBy(10);  // same level: nothing more
    EXPECT_EQ(LevelMessages(), std::vector<std::string>{"level 2"});
}

TEST_F(ActorClassTest, ExperienceBonusCountsTowardTheLevel) {
    ActorClass* c = Warrior();
    c->XP()->SetBaseValue(2000);
    EXPECT_EQ(c->currLevel(), 1);
    // The base stays at 2000, but the level is worked out from the value with its bonus: 2100
    // passes the 2040 needed for level 2.
    c->XP()->SetSimpleBonus(100);
    EXPECT_EQ(c->currLevel(), 2);
}

TEST_F(ActorClassTest, AClassThatListsNeitherHealthNorExperienceGetsBoth) {
    ActorClass* c = MakeClass({Settings(strength, 4)});
    c->maxXP = 5000;
    c->Init(actor, 3);
    ASSERT_TRUE(c->HP());
    ASSERT_TRUE(c->XP());
    EXPECT_TRUE(c->HP()->id == health->id);
    EXPECT_EQ(c->HP()->Value(), 5);
    EXPECT_EQ(c->HP()->ConsumableValue(), 5);
    EXPECT_EQ(c->XP()->data()->maxValue, 5000);
    EXPECT_EQ(c->XP()->data()->baseValue, c->LevelToXP(3));
    EXPECT_EQ(c->currLevel(), 3);
    EXPECT_EQ(c->attributes().size(), 3u);
    EXPECT_EQ(c->HP()->owner(), c);
}

TEST_F(ActorClassTest, MissingDefinitionsAreLoggedAndSkipped) {
    auto ghost = std::make_shared<ActorAttributeData>();
    ghost->id = nyxCommon::UniqueID::Create();
    // Pointing both ids at values with no definition makes the automatic adding of health and
    // experience fail too, besides the unknown ghost entry in the list.
    attributesAsset->hpAttribId = nyxCommon::UniqueID::Create();
    attributesAsset->xpAttribId = nyxCommon::UniqueID::Create();
    ActorClass* c = MakeClass({ghost, Settings(strength, 4)});
    c->Init(actor, 2);

    const auto errors = log->Messages(platform::LogLevel::Error);
    // Comparing the whole list fixes the order as well: listed attributes first, then health, then
    // experience. A failed entry does not stop Init, since strength, listed after the ghost, is
    // still added.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "[ActorClass] An attribute definition could not be found. Check the attributes for actor "
                          "class: Warrior",
                          "[ActorClass] Failed to add the Health attribute.",
                          "[ActorClass] Failed to add the Experience attribute."}));
    EXPECT_EQ(c->attributes().size(), 1u);
    EXPECT_FALSE(c->HP());
    EXPECT_FALSE(c->XP());
    EXPECT_EQ(c->LevelToXP(2), 0);
    c->SetCurrLevel(9);  // without experience the setter only clamps and regrows
    EXPECT_EQ(c->currLevel(), 9);
}

TEST_F(ActorClassTest, LookupsAnswerNoneQuietly) {
    ActorClass* c = Warrior();
    Define("Strength", "str2");  // the same screen name, not in the class
    log->Clear();
    EXPECT_FALSE(c->GetAttribute(nyxCommon::UniqueIDPtr()));
    EXPECT_FALSE(c->GetAttribute(nyxCommon::UniqueID::Empty()));
    EXPECT_FALSE(c->GetAttribute(nyxCommon::UniqueID::Create()));
    EXPECT_FALSE(c->GetAttribute("", nyxGameObjectIdentifyingType::ident));
    EXPECT_FALSE(c->GetAttribute("STR", nyxGameObjectIdentifyingType::ident));
    EXPECT_FALSE(c->GetAttribute("str", static_cast<nyxGameObjectIdentifyingType>(7)));
    // The id lookup reports a miss with an empty id object and not with null, so callers test
    // IsEmpty().
    EXPECT_TRUE(c->GetAttributeUniqueId("nobody", nyxGameObjectIdentifyingType::ident)->IsEmpty());
    EXPECT_TRUE(log->Entries().empty());

    EXPECT_EQ(c->GetAttribute("str", nyxGameObjectIdentifyingType::ident), c->GetAttribute(strength->id));
    EXPECT_EQ(c->GetAttribute("Health", nyxGameObjectIdentifyingType::screenName), c->HP());
    EXPECT_TRUE(c->GetAttributeUniqueId("xp", nyxGameObjectIdentifyingType::ident) == experience->id);
}

TEST_F(ActorClassTest, SaveAndLoadRestoreLevelExperienceAttributesAndProgramVariables) {
    ActorClass* c = Warrior();
    auto* program = c->gameObject().AddComponent<nyxCirqKit::nyxCirq>();
    program->uniqueIdOnObject = 0;
    program->SetLocalVarValue("quests", platform::Variant(int32_t{3}), true);
    // Level 7 starts at 12244 and level 8 at 14285, so a load that worked experience out from the
    // level alone would give 12244 and fail the check below.
    c->XP()->SetBaseValue(13000);  // level 7, partway to 8
    c->HP()->SetConsumableValue(6, nullptr);
    c->GetAttribute(strength->id)->SetConsumableValue(11, nullptr);
    ASSERT_EQ(c->currLevel(), 7);

    c->Save("hero.act");
    Flush();
    // The keys checked below share this prefix. Under an attribute's id, .b holds the base value,
    // .m the maximum and .c the consumable value.
    const std::string k = "0.1.hero.act";
    EXPECT_EQ(provider->texts[k + ".lv"], "7");
    EXPECT_EQ(provider->texts[k + ".att." + experience->id->KeyText() + ".b"], "13000");
    EXPECT_EQ(provider->texts[k + ".att." + experience->id->KeyText() + ".m"], "100000");
    EXPECT_EQ(provider->texts[k + ".att." + health->id->KeyText() + ".c"], "6");
    EXPECT_EQ(provider->texts.count(k + ".att." + strength->id->KeyText() + ".b"), 0u);  // grows with the level
    EXPECT_EQ(provider->texts.count(k + ".b0.lvar"), 1u);

    // Play on, then load the slot back.
    c->XP()->SetBaseValue(40000);
    c->HP()->SetConsumableValue(20, nullptr);
    program->SetLocalVarValue("quests", platform::Variant(int32_t{9}));
    recorder->entries.clear();

    c->Load("hero.act");
    EXPECT_TRUE(LevelMessages().empty());
    EXPECT_EQ(c->currLevel(), 7);
    EXPECT_EQ(c->XP()->Value(), 13000);
    EXPECT_EQ(c->HP()->ConsumableValue(), 6);
    EXPECT_EQ(c->GetAttribute(strength->id)->Value(), 70);  // regrown to the stored level at Init
    EXPECT_EQ(c->GetAttribute(strength->id)->ConsumableValue(), 11);
    EXPECT_EQ(*program->GetLocalVarValue("quests").Get<int32_t>(), 3);

    // The rebuilt class follows the new experience attribute, and only it.
    c->XP()->SetBaseValue(16400);
    // 16400 is just past 16326, where level 9 starts. One message and not two shows that the
    // replaced attribute no longer reports to the class.
    EXPECT_EQ(c->currLevel(), 9);
    EXPECT_EQ(LevelMessages(), std::vector<std::string>{"level 9"});

    c->DeleteSaveData("hero.act");
    Flush();
    for (const auto& [key, text] : provider->texts) {
        // rfind with position 0 can match at the very start alone, so this looks for keys that
        // begin with the save's prefix.
        EXPECT_EQ(key.rfind(k, 0), std::string::npos) << key;
    }
}

TEST_F(ActorClassTest, LoadWithNothingStoredKeepsTheCurrentState) {
    ActorClass* c = Warrior(4);
    c->HP()->SetConsumableValue(9, nullptr);
    // Load rebuilds the attributes even when it finds no data: the level carries over, but the 9
    // points of health do not.
    c->Load("nobody.act");
    EXPECT_EQ(c->currLevel(), 4);
    EXPECT_EQ(c->HP()->ConsumableValue(), 20);  // the rebuilt attribute starts full
}

TEST_F(ActorClassTest, TheClassObjectSwitchesItselfOffAtStartUnlessItsProgramNeedsIt) {
    ActorClass* c = Warrior();
    Frames(1);
    EXPECT_FALSE(c->gameObject().activeSelf());
    c->XP()->ChangeBaseValueBy(3000);  // still working while off
    EXPECT_EQ(c->currLevel(), 2);

    ActorClass* kept = MakeClass({});
    // Set before this object's first frame, because the choice to switch off is made at start.
    kept->gameObject().AddComponent<nyxCirqKit::nyxCirq>()->NeedObjectActive = true;
    Frames(1);
    EXPECT_TRUE(kept->gameObject().activeSelf());
    EXPECT_TRUE(kept->cirq);
}

TEST_F(ActorClassTest, CopyToGivesTheCopyItsOwnSettings) {
    ActorClass* c = Warrior();
    c->def->screenName = "Knight";
    ActorClass* o = MakeClass({});
    c->CopyTo(*o);
    EXPECT_TRUE(o->id == c->id);
    EXPECT_EQ(o->ToString(), "Knight");
    EXPECT_NE(o->def.get(), c->def.get());
    // Index 1 is strength, the entry with a growth curve. Different pointers with equal values
    // show a deep copy, so editing one class leaves the other's settings alone.
    ASSERT_EQ(o->attributesInitData.size(), 2u);
    EXPECT_NE(o->attributesInitData[1].get(), c->attributesInitData[1].get());
    EXPECT_EQ(o->attributesInitData[1]->growthCurve->values, c->attributesInitData[1]->growthCurve->values);
    EXPECT_NE(o->xpCurve.get(), c->xpCurve.get());
    EXPECT_EQ(o->xpCurve->values, c->xpCurve->values);
}

}  // namespace
