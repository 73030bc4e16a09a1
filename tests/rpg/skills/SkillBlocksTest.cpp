// The skill value block and Use Skill on the hero: a skill named by its
// picked id or by a text, and queued on the actor that knows it.
#include <gtest/gtest.h>

#include <string>

#include "cirq/ValueHolders.h"
#include "rpg/skills/SkillBlocks.h"
#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {
namespace {

using nyxCirqKit::BlockReturn;

// Runs the two blocks directly: a test fills the fields, calls Created(), which settles
// blockIsValid, then calls Run() as often as it needs. A block set up without its skill shows in
// blockIsValid, while a bad value shows as BlockReturn::Error from that run alone.
class SkillBlocksTest : public SkillsFixture {
protected:
    // Puts a blueprint skill in the catalogue without teaching it to the hero, so a test that
    // needs it known must call LearnSkill itself. The returned pointer is the blueprint's own
    // component, which the tests compare by address.
    Skill* Fab(const std::string& screenName) {
        SceneObject* fab = engine->CreateBlueprint(screenName);
        Skill* s = fab->AddComponent<Skill>();
        s->def->screenName = screenName;
        s->def->ident = screenName;
        catalogue->skillFabs.emplace_back(fab);
        return s;
    }
    // Matches on the end of a message, so whatever precedes the text does not matter. The size
    // check has to come first: the subtraction is unsigned and would wrap for a message shorter
    // than tail, and compare() throws on a position past the end.
    std::size_t Errors(const std::string& tail) const {
        std::size_t n = 0;
        for (const std::string& m : log->Messages(platform::LogLevel::Error)) {
            if (m.size() >= tail.size() && m.compare(m.size() - tail.size(), tail.size(), tail) == 0) ++n;
        }
        return n;
    }
};

TEST_F(SkillBlocksTest, TheSkillBlockNamesADefinitionByItsPickedIdOrByText) {
    Skill* slash = Fab("Slash");
    nyxGame::Skill_nyxBlock picked;
    picked.skillNfo->id = slash->id->KeyText();
    picked.Created();
    EXPECT_TRUE(picked.cacheTarget) << "a picked skill is always kept";
    ASSERT_EQ(picked.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(picked.value.AsObject<Skill>(), slash);

    nyxCirqKit::String_Value text;
    nyxGame::Skill_nyxBlock named;
    // The block holds a pointer to text, so changing text.value between runs gives the same block
    // a new name to look up.
    named.ident = &text;
    named.Created();
    struct Row {
        const char* text;
        Skill* want;
    };
    for (const Row& row : {Row{"Slash", slash}, Row{"Kick", nullptr}}) {
        SCOPED_TRACE(row.text);
        text.value = row.text;
        // Clears the slash left by the first row, so the null expected for Kick must come from its
        // own run.
        named.value = platform::Variant();
        EXPECT_EQ(named.Run(BlockReturn::OK), row.want ? BlockReturn::OK : BlockReturn::Error);
        EXPECT_EQ(named.value.AsObject<Skill>(), row.want);
        // A text that names nothing fails this run only.
        EXPECT_TRUE(named.blockIsValid);
    }
    EXPECT_EQ(Errors("The specified Skill is not defined: Kick (screenName)"), 1u);

    // The picked skill is gone from the catalogue: every run says so.
    nyxGame::Skill_nyxBlock stale;
    stale.skillNfo->id = nyxCommon::UniqueID::Create()->KeyText();
    stale.Created();
    EXPECT_EQ(stale.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(stale.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Errors("The Skill does not seem to be defined any longer."), 2u);

    nyxGame::Skill_nyxBlock empty;
    empty.Created();
    EXPECT_FALSE(empty.blockIsValid);
}

TEST_F(SkillBlocksTest, UseSkillQueuesAKnownSkillLearnsOnlyWhenAskedAndRefusesOtherValues) {
    Skill* slash = Fab("Slash");
    Skill* kick = Fab("Kick");
    // Slash is known and kick is merely in the catalogue; the steps below depend on that
    // difference.
    ASSERT_TRUE(heroActor->LearnSkill(slash->id, true, false));
    nyxCirqKit::WorldObject_Value heroValue;
    heroValue.value = hero;
    nyxCirqKit::SystemObject_Value skillValue;

    nyxGame::Skill_Use_nyxBlock use;
    use.target = &heroValue;
    use.val = &skillValue;
    use.Created();
    ASSERT_TRUE(use.blockIsValid);

    // Unknown, without learning: OK, and nothing happens.
    skillValue.value = platform::Variant(static_cast<platform::Object*>(kick));
    EXPECT_EQ(use.Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(heroActor->queuedSkill(), nullptr);
    EXPECT_EQ(heroActor->GetKnownSkill(kick), nullptr);

    skillValue.value = platform::Variant(static_cast<platform::Object*>(slash));
    EXPECT_EQ(use.Run(BlockReturn::OK), BlockReturn::OK);
    ASSERT_NE(heroActor->queuedSkill(), nullptr);
    // The value holds the blueprint, but what gets queued is the actor's own learned instance.
    EXPECT_EQ(heroActor->queuedSkill(), heroActor->GetKnownSkill(slash));

    nyxGame::Skill_Use_nyxBlock learnIt;
    learnIt.target = &heroValue;
    learnIt.val = &skillValue;
    learnIt.learn = true;
    learnIt.Created();
    skillValue.value = platform::Variant(static_cast<platform::Object*>(kick));
    EXPECT_EQ(learnIt.Run(BlockReturn::OK), BlockReturn::OK);
    // The queue was not cleared after the slash run, so learning is all that is checked here.
    EXPECT_NE(heroActor->GetKnownSkill(kick), nullptr);

    // Not a skill: this run fails, the block stays usable.
    skillValue.value = platform::Variant(static_cast<platform::Object*>(hero));
    EXPECT_EQ(use.Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(use.blockIsValid);
    EXPECT_EQ(Errors("The Skill value is invalid."), 1u);

    nyxGame::Skill_Use_nyxBlock unset;
    unset.target = &heroValue;
    unset.Created();
    EXPECT_FALSE(unset.blockIsValid);
    EXPECT_EQ(Errors("The Skill field should be set."), 1u);
}

}  // namespace
}  // namespace skillstest
