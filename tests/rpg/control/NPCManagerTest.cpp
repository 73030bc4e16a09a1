// The manager that switches distant non-player characters off and near ones
// on: the distances with the raised maximum, the batches of a pass and the
// merge of what arrived or left during it, a second manager taking over, and
// a check timer of 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/actors/ActorClassesAsset.h"
#include "tests/rpg/control/NPCTestUtil.h"

using namespace nyxGame;
using platform::Vector3;

namespace {

// Places managed characters at measured distances from the player, lets frames run and reads back
// which objects are still active. The characters register with a manager that is reached through
// NPCManager::_instance, so the tests run frames first and then inspect its lists. A pass switches
// characters in batches; what registers or leaves meanwhile waits in to_add and to_remove until
// the pass ends. The helpers therefore step single frames to catch a pass under way or finished.
// Several of them dereference _instance without a check and need a manager to exist already.
class Manager : public npctest::NPCFixture {
protected:
    // A managed character that never moves.
    NPCController* Managed(const std::string& name, Vector3 at) {
        platform::SceneObject* o = engine->CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<NPCMoveNone>();
        auto* c = o->AddComponent<NPCController>();
        c->managedNPC = true;
        return c;
    }
    static bool On(const NPCController* c) { return c->gameObject().activeSelf(); }
    static void Place(NPCController* c, Vector3 at) { c->transform().SetPosition(at); }
    // Reads through raw pointers, so a character that a test destroys has to be taken out of the
    // list before the next count.
    int CountOn(const std::vector<NPCController*>& list) const {
        int n = 0;
        for (const NPCController* c : list) n += On(c) ? 1 : 0;
        return n;
    }
    // Frames until a pass is under way; false when none started within a second.
    bool UntilPass() {
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            if (NPCManager::_instance && NPCManager::_instance->PassRunning()) return true;
        }
        return false;
    }
    // Gives up quietly after 20 frames, so the caller has to check the state it needs afterwards.
    void UntilPassEnds() {
        for (int i = 0; i < 20 && NPCManager::_instance->PassRunning(); ++i) Frames(1);
    }
    // Looks in npcs alone: a character still waiting in to_add counts as not listed.
    bool Listed(const NPCController* c) const {
        for (const auto& r : NPCManager::_instance->npcs) {
            if (r.Get() == c) return true;
        }
        return false;
    }
};

TEST_F(Manager, CharactersSwitchByDistanceAndTheBandBetweenKeepsTheirState) {
    MakePlayer({});
    NPCController* near = Managed("Near", {10, 0, 0});
    NPCController* far = Managed("Far", {0, 0, 40});
    Frames(2);
    ASSERT_TRUE(NPCManager::_instance);
    EXPECT_EQ(NPCManager::_instance->gameObject().name(), "[NPCManager]");
    EXPECT_EQ(NPCManager::_instance->npcs.size(), 2u);
    EXPECT_TRUE(On(near));
    EXPECT_FALSE(On(far)) << "switched off as it registered";
    EXPECT_EQ(classesAsset->npcMaxDistance, 31) << "the off distance is raised past the on distance";

    // Between 30 and 31 neither rule applies.
    Place(near, {30.5f, 0, 0});
    Place(far, {0, 0, 30.5f});
    Run(0.5f);
    EXPECT_TRUE(On(near));
    EXPECT_FALSE(On(far));

    // Both limits are inclusive: exactly 31 units switches a character off and exactly 30 switches
    // one on.
    Place(near, {31, 0, 0});
    Place(far, {0, 0, 30});
    Run(0.5f);
    EXPECT_FALSE(On(near));
    EXPECT_TRUE(On(far));
}

TEST_F(Manager, APassWorksInBatchesOfFiftyAndMergesWhatCameAndWentAtItsEnd) {
    Hero hero = MakePlayer({});
    std::vector<NPCController*> crowd;
    // The row runs from x = 0 to 11.9 at z = 5, so the farthest character is about 12.9 units away
    // and all 120 start within the on distance.
    for (int i = 0; i < 120; ++i) crowd.push_back(Managed("Npc " + std::to_string(i), {i * 0.1f, 0, 5}));
    Frames(2);
    ASSERT_EQ(NPCManager::_instance->npcs.size(), 120u);
    // A pass already under way would blur the batch counts below, so it is let out before the
    // player moves.
    UntilPassEnds();
    ASSERT_EQ(CountOn(crowd), 120);

    // This leaves the whole crowd at least 195 units behind, so each batch switches off everyone
    // in it.
    hero.object->transform().SetPosition({0, 0, 200});
    ASSERT_TRUE(UntilPass());
    // 50 in the late step, 50 more once the frame ends, then one batch a frame.
    EXPECT_EQ(CountOn(crowd), 20);
    // One unit from the player's new place, and registered during the pass, so it has to wait in
    // to_add.
    NPCController* late = Managed("Late", {0, 0, 199});
    engine->Destroy(&crowd[7]->gameObject());
    crowd.erase(crowd.begin() + 7);
    // The third batch takes the remaining 20.
    Frames(1);
    EXPECT_EQ(CountOn(crowd), 0);
    ASSERT_TRUE(NPCManager::_instance->PassRunning()) << "one more wait before the merge";
    EXPECT_EQ(NPCManager::_instance->to_add.size(), 1u);
    EXPECT_EQ(NPCManager::_instance->to_remove.size(), 1u);
    EXPECT_FALSE(Listed(late));

    Frames(1);
    EXPECT_FALSE(NPCManager::_instance->PassRunning());
    EXPECT_TRUE(Listed(late)) << "merged once, at the end of the pass";
    EXPECT_TRUE(NPCManager::_instance->to_add.empty());
    EXPECT_TRUE(NPCManager::_instance->to_remove.empty());
    // 120 less the destroyed one plus the late one is 120 again, so the size alone would not show
    // the merge; the checks around it do.
    EXPECT_EQ(NPCManager::_instance->npcs.size(), 120u);
    for (const auto& r : NPCManager::_instance->npcs) EXPECT_TRUE(r) << "the destroyed one is gone";

    engine->Destroy(&late->gameObject());
    Run(0.3f);
    UntilPassEnds();
    EXPECT_EQ(NPCManager::_instance->npcs.size(), 119u);
}

TEST_F(Manager, ASecondManagerTakesOverTheRegistrations) {
    Hero hero = MakePlayer({});
    std::vector<NPCController*> crowd{Managed("A", {5, 0, 0}), Managed("B", {0, 0, 5}), Managed("C", {-5, 0, 0})};
    Frames(2);
    NPCManager* first = NPCManager::_instance.Get();
    ASSERT_TRUE(first);

    NPCManager* second = engine->CreateObject("[NPCManager]")->AddComponent<NPCManager>();
    // No frame has run yet: adding the component is enough to move _instance and the three
    // registrations over.
    EXPECT_EQ(NPCManager::_instance.Get(), second);
    EXPECT_EQ(second->npcs.size(), 3u);
    Frames(1);
    EXPECT_EQ(NPCManager::_instance.Get(), second) << "the first one's removal leaves the second in use";

    hero.object->transform().SetPosition({0, 0, 100});
    Run(0.5f);
    EXPECT_EQ(CountOn(crowd), 0) << "the second manager switches them off";
}

TEST_F(Manager, ACheckTimerOfZeroRunsNoPassButRegistrationStillSwitchesOff) {
    // Set before any character exists, so the manager finds the 0 when it is created.
    classesAsset->npcCheckTimer = 0;
    MakePlayer({});
    NPCController* near = Managed("Near", {0, 0, 5});
    NPCController* far = Managed("Far", {0, 0, 40});
    Frames(2);
    EXPECT_FALSE(On(far));
    EXPECT_FALSE(NPCManager::_instance->enabled());
    // Twice the on distance and well past 31, where a pass would have switched it off.
    Place(near, {0, 0, 60});
    Run(1);
    EXPECT_TRUE(On(near)) << "no pass ever runs";
}

// Without a player there is no distance to judge by, so even 400 units leaves the character on, at
// registration and later.
TEST_F(Manager, WithoutAPlayerNothingIsSwitched) {
    NPCController* far = Managed("Far", {0, 0, 400});
    Run(1);
    EXPECT_TRUE(On(far));
    EXPECT_FALSE(NPCManager::_instance->PassRunning());
}

}  // namespace
