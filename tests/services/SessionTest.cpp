// Profiles, slots and game sessions, driven through the load-save blocks of a
// content scene, with the whole store checked after each step that deletes.
#include <gtest/gtest.h>

#include <set>

#include "tests/services/SessionTestUtil.h"

using namespace nyxGame;
using platform::LogLevel;
using platform::Vector3;
using servicestest::Event;
using servicestest::LS;
using servicestest::RecreatedItem;
using servicestest::SessionFixture;
using servicestest::json;

namespace {

// Ends each entry of a stored list, the last one included: a key list with the single key "hp"
// reads "hp" + US.
const std::string US = "\x1F";
// Divides the class name from the key inside one create-load entry, as in "RecreatedItem" + RS +
// "sword" + US.
const std::string RS = "\x1E";

// Takes the names without their texts, so a whole store can be compared although some texts, such
// as a slot's date, differ from run to run. Reading a missing key through texts[...] inserts it as
// an empty text and would then show up here, which is why absence is tested with count or
// KeysUnder.
std::set<std::string> KeySet(const servicestest::MemoryProvider& p) {
    std::set<std::string> out;
    for (const auto& [k, v] : p.texts) out.insert(k);
    return out;
}

class SessionTest : public SessionFixture {};

// Walks one store through its whole life, each stage building on the keys the stage before left,
// so the steps can't be reordered on their own. Main keys read "<profile>.<slot>": "1.2.hp" is key
// hp of slot 2 of profile 1.
TEST_F(SessionTest, ProfilesAndSlotsAreCreatedListedCopiedDeletedSavedAndRestoredThroughTheBlocks) {
    Start();
    // The start-up makes slot 0 of profile 0 active and opens the first game scene.
    EXPECT_EQ(Global().loadSaveMainKey, "0.0");
    EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), 1);
    Run("Count");
    EXPECT_EQ(MenuInt("profileCount"), 0);
    EXPECT_EQ(MenuInt("slotCount"), 0);
    Run("SlotNumber0");
    EXPECT_EQ(MenuInt("slotNumber"), 0);

    // Naming Alice a second time must select her again and not create a third profile: the count
    // stays 2 and the active index goes back to 0.
    Run("ProfileAlice");
    Run("ProfileBob");
    Run("ProfileAlice");
    Run("Count");
    EXPECT_EQ(MenuInt("profileCount"), 2);
    EXPECT_EQ(Global().loadSaveProfileIdx, 0);
    Run("Name1");
    EXPECT_EQ(MenuText("name"), "Bob");

    Run("ProfileBob");
    EXPECT_EQ(Global().loadSaveMainKey, "1.0");
    // These values are set while slot 0 is active, yet Save2 puts them under "1.2.", because keys
    // wait in a pending store until a save names the slot.
    nyxCirqKit::nyxCirqGlobal::Instance()->SetVarValue("gold", platform::Variant(7));
    GameGlobal::SetIntKey("hp", 3);
    GameGlobal::AddCreateLoadKey(platform::TypeOf<RecreatedItem>(), "sword");
    Run("Save2");
    EXPECT_EQ(Store().texts["1.2.scene"], "1");
    EXPECT_EQ(Store().texts["1.2.hp"], "3");
    EXPECT_EQ(Store().texts["1.2.keys"], "hp" + US);
    EXPECT_EQ(Store().texts["1.2.clk1"], "RecreatedItem" + RS + "sword" + US);

    // Another slot receives slot 2's keys, variables and create-load lists first.
    Run("Save5");
    // Adding 3 to k skips the leading "1.5", so "1.5.hp" is compared with "1.2" + ".hp".
    for (const char* k : {"1.5.hp", "1.5.keys", "1.5.clk1", "1.5.gvar"}) {
        EXPECT_EQ(Store().texts[k], Store().texts[std::string("1.2") + (k + 3)]) << k;
    }
    // The count and the index look at different things. The list holds slots 0, 2 and 5, so index
    // 1 is slot 2 and index 2 is slot 5, while the count is 2 because slot 0 is listed without
    // having been saved.
    Run("Count");
    EXPECT_EQ(MenuInt("slotCount"), 2);
    Run("SlotNumber1");
    EXPECT_EQ(MenuInt("slotNumber"), 2);
    Run("SlotNumber2");
    EXPECT_EQ(MenuInt("slotNumber"), 5);
    Run("SlotDT2");
    EXPECT_FALSE(MenuText("dt").empty());

    // Slot 2 goes before slot 5 is loaded, so the load below can succeed only if Save5 made full
    // copies and no references to slot 2.
    Run("DeleteSlot2");
    Run("Count");
    EXPECT_EQ(MenuInt("slotCount"), 1);
    Run("SlotNumber1");
    EXPECT_EQ(MenuInt("slotNumber"), 2);  // still listed, no longer saved
    EXPECT_TRUE(KeysUnder("1.2.").empty());

    // Moves the live value away from the saved 7, so that finding 7 after the load proves it was
    // restored and not simply left over.
    nyxCirqKit::nyxCirqGlobal::Instance()->SetVarValue("gold", platform::Variant(9));
    Run("Load5");
    Settle();
    EXPECT_FALSE(Global().isSessionRestore);
    EXPECT_EQ(Global().lastLoadSlot, 5);
    EXPECT_EQ(*nyxCirqKit::nyxCirqGlobal::Instance()->GetVarValue("gold").Get<int32_t>(), 7);
    EXPECT_EQ(RecreatedItem::made(), std::vector<std::string>{"sword"});
    EXPECT_EQ(GameGlobal::GetIntKey("hp", 0), 3);

    // This key belongs to the profile and not to a slot. Deleting slots one by one would miss it,
    // so the deletion has to cover everything under "1.".
    Store().texts["1.sound"] = "0.5";
    Run("DeleteProfile1");
    // The deleted profile was the active one, so the session falls back to slot 0 of profile 0.
    EXPECT_EQ(Global().loadSaveMainKey, "0.0");
    const std::set<std::string> left = {"profileCount", "profile.0", "profile.0.slots"};
    EXPECT_EQ(KeySet(Store()), left);
    EXPECT_EQ(Store().texts["profileCount"], "1");
}

// Profile indices are part of the stored keys, so a deletion must not renumber the profiles after
// it. The test removes the middle one of three and then checks who still owns which index.
TEST_F(SessionTest, DeletingAProfileKeepsEveryOtherProfileAndLeavesNothingForALaterOne) {
    Start();
    for (const char* name : {"Alice", "Bob", "Carol"}) {
        Run(std::string("Profile") + name);
        GameGlobal::SetStringKey("who", name);
        Run("Save1");
    }
    Store().texts["1.sound"] = "0.5";
    Store().texts["1.gfx"] = "2";

    // Bob's index 1 becomes a gap. The count has to stay 3, since it is the upper bound of the
    // indices in use and Carol still sits at 2.
    Run("DeleteProfile1");
    Run("Count");
    EXPECT_EQ(MenuInt("profileCount"), 3);  // Carol stays in range
    Run("ProfileCarol");
    EXPECT_EQ(Global().loadSaveProfileIdx, 2);
    EXPECT_EQ(GameGlobal::GetStringKey("who", ""), "");  // slot 0 is active after the change
    EXPECT_EQ(Store().texts["2.1.who"], "Carol");
    EXPECT_TRUE(KeysUnder("1.").empty());
    EXPECT_TRUE(KeysUnder("profile.1").empty());

    // With the count at 3, the new profile gets index 3 and does not fill the gap at 1, so it
    // starts with no keys of Bob's.
    Run("ProfileDan");
    EXPECT_EQ(Global().loadSaveProfileIdx, 3);
    EXPECT_TRUE(KeysUnder("3.").empty());

    // Removing the highest numbers lowers the count over every unnamed number.
    Run("DeleteProfile3");
    // Deleting 3 left Carol's 2 as the highest named index and a count of 3. Deleting 2 now drops
    // past the unnamed 1 as well, down to a count of 1, which is why Eve gets index 1.
    Run("DeleteProfile2");
    Run("Count");
    EXPECT_EQ(MenuInt("profileCount"), 1);
    Run("ProfileEve");
    EXPECT_EQ(Global().loadSaveProfileIdx, 1);
    Run("Count");
    EXPECT_EQ(MenuInt("slotCount"), 0);
    EXPECT_EQ(Store().texts["profile.1.slots"], "0" + US);
    // Alice's saved slot and Eve's bare slot list are all that may remain. There is no "0.1.clk1",
    // because no create-load key was added in this test.
    const std::set<std::string> left = {"profileCount", "profile.0", "profile.0.slots", "profile.1",
                                        "profile.1.slots", "0.1.scene", "0.1.dt", "0.1.keys", "0.1.gvar", "0.1.who"};
    EXPECT_EQ(KeySet(Store()), left);
}

TEST_F(SessionTest, SavingANewGameIntoAnOlderGamesSlotClearsTheSlotFirst) {
    Start();
    GameGlobal::SetIntKey("old.only", 1);
    GameGlobal::SetIntKey("both", 1);
    Run("Save3");
    // From here the running game no longer counts as the one kept in slot 3. The next Save3 is
    // therefore a new game's first save and must drop "old.only" instead of merging with it.
    Run("ResetLastLoad");
    GameGlobal::SetIntKey("both", 2);
    Run("Save3");
    EXPECT_FALSE(Store().texts.count("0.3.old.only"));
    EXPECT_EQ(Store().texts["0.3.both"], "2");
    EXPECT_EQ(Store().texts["0.3.keys"], "both" + US);

    // The same game saved again keeps what it does not write anew.
    Run("Save3");
    EXPECT_EQ(Store().texts["0.3.both"], "2");
    // A loaded game belongs to the slot it came from, so saving it straight back must keep "both"
    // although nothing wrote that key since the load.
    Run("Load3");
    Settle();
    Run("Save3");
    EXPECT_EQ(Store().texts["0.3.both"], "2");
}

// Both profiles use a slot 2 on purpose. If the session remembered just the number 2 as the game's
// origin, Bob's Save5 would copy "1.2.bob.old" into slot 5; the origin has to count together with
// its profile.
TEST_F(SessionTest, AGameNeverTakesKeysFromASlotOfAnotherProfile) {
    Start();
    Run("ProfileAlice");
    Run("ProfileBob");
    GameGlobal::SetIntKey("bob.old", 1);
    Run("Save2");
    Run("ProfileAlice");
    Run("Save2");  // Alice's game now comes from her slot 2
    Run("ProfileBob");
    GameGlobal::SetIntKey("new", 1);
    Run("Save5");
    EXPECT_FALSE(Store().texts.count("1.5.bob.old"));
    EXPECT_EQ(Store().texts["1.5.keys"], "new" + US);
}

TEST_F(SessionTest, ALoadThatCannotStartLeavesThePendingStoreAsItWas) {
    Start();
    GameGlobal::SetIntKey("k", 5);
    Store().texts["0.4.scene"] = "9";  // no such scene in the list
    // Two ways to have no valid scene: slot 6 was never saved and has no scene key, while slot 4
    // names scene 9 although the indices end at 3.
    for (int slot : {6, 4}) {
        // Cleared in each round, so that an error of the first round can't satisfy the check of
        // the second.
        log->Clear();
        Run("Load" + std::to_string(slot));
        EXPECT_TRUE(log->Contains(LogLevel::Error, "Loading failed. The LoadSave Slot [0." + std::to_string(slot) +
                                                       "] did not contain a valid scene number."));
        EXPECT_FALSE(Global().isSessionRestore);
        EXPECT_EQ(Global().lastLoadSlot, -1);
        // The pending key must outlive the failed load: the running game goes on and may still be
        // saved.
        EXPECT_EQ(GameGlobal::GetIntKey("k", 0), 5);
    }
}

TEST_F(SessionTest, TheRestoreEndsAfterTheSceneLoadHasFinished) {
    // Has to come before Start, which writes the scenes to disk; a later change of the map would
    // not reach the game.
    scenes["02-level"].push_back({{"name", "Manager"}, {"components", json::array({{{"type", "ServicesTest.LateLoadListener"}}})}});
    Start();
    // Index 2 is "02-level", after "00-bootstrap" at 0 and "01-menu" at 1. This is a plain scene
    // change and creates listener 1.
    Go(2);
    EXPECT_TRUE(servicestest::LateLoadListener::told().empty());  // no restore, nothing to tell
    Object("Crate")->transform().SetPosition(Vector3(1, 2, 3));
    Run("Save1");
    Object("Crate")->transform().SetPosition(Vector3(9, 9, 9));

    Run("Load1");
    ASSERT_FALSE(nyxCommon::nyxUtil::loadingLevels().empty());
    auto load = nyxCommon::nyxUtil::loadingLevels().back();
    // Holds the load open just before the new scene becomes active, so the frames that follow run
    // with the old scene still alive and the restore under way.
    load->allowSceneActivation = false;
    Frames(6);
    EXPECT_TRUE(Global().isSessionRestore);
    // Written in the middle of the restore. It must be gone afterwards, or keys of the abandoned
    // game would leak into the loaded one.
    GameGlobal::SetIntKey("during", 1);
    load->allowSceneActivation = true;
    Settle();

    EXPECT_FALSE(Global().isSessionRestore);
    EXPECT_TRUE(Global().PendingKeys().IsEmpty());  // the old scene's objects saved nothing
    EXPECT_EQ(GameGlobal::GetIntKey("during", 0), 0);
    EXPECT_EQ(Object("Crate")->transform().position(), Vector3(1, 2, 3));
    // The first manager heard the load as a listener; the restored scene's
    // manager, registered after the listeners ran, is told on registering.
    const std::vector<std::tuple<int, int32_t, int32_t>> told = {{1, 0, 1}, {2, 0, 1}};
    // Each entry is listener, profile, slot. Both listeners hear of profile 0 and slot 1, once
    // each; a duplicate notice would make the list longer and fail here.
    EXPECT_EQ(servicestest::LateLoadListener::told(), told);
}

TEST_F(SessionTest, TheCreateLoadPassCallsOnlyCreateLoadClasses) {
    Start();
    // Saving first gives slot 2 a valid scene, without which the load would stop before it reaches
    // the create-load pass. Only then is the list replaced by hand.
    Run("Save2");
    // The entries are, in order: a good one by short class name, a class without the create-load
    // interface, an unknown class, one without RS, an empty one, and a good one by full class
    // name. A bad entry must not end the pass, so "d" at the end has to be reached.
    Store().texts["0.2.clk1"] = "RecreatedItem" + RS + "a" + US + "NotAnItem" + RS + "b" + US + "NoSuchClass" + RS +
                                "c" + US + "broken" + US + US + "ServicesTest.RecreatedItem" + RS + "d" + US;
    Run("Load2");
    Settle();
    // NotAnItem records into the same list with a prefix, so a wrong call would appear here as
    // "NotAnItem:b".
    EXPECT_EQ(RecreatedItem::made(), (std::vector<std::string>{"a", "d"}));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "LoadSave LoadCreate failed to recreate an object since type can not be recreated from "
                              "save data: NotAnItem" + RS + "b"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "LoadSave LoadCreate failed to recreate an object since type was not found: NoSuchClass" +
                                  RS + "c"));
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "LoadSave LoadCreate failed to recreate an object since key entry was invalid: broken"));
}

TEST_F(SessionTest, NegativeSlotsAreNeverListedAndSaveNothing) {
    Start();
    // Every negative number is brought to -1, so -7 gives the main key "0.-1" and not "0.-7".
    for (int slot : {-1, -7}) {
        GameGlobal::SetActiveSaveSlot(slot);
        EXPECT_EQ(Global().loadSaveSlot, -1);
        EXPECT_EQ(Global().loadSaveMainKey, "0.-1");
    }
    EXPECT_EQ(Store().texts["profile.0.slots"], "0" + US);
    // A copy of the whole map, so the comparison after the save catches an added, changed or
    // removed key alike.
    const auto before = Store().texts;
    Run("Save");
    EXPECT_EQ(Store().texts, before);
}

TEST_F(SessionTest, BadStoredListsAreReportedAndPassedOver) {
    Start();
    // Only 3 and 4 survive. "007" is refused although it reads as a number, the second 3 is a
    // duplicate, and the final 4 has no closing US yet still counts.
    Store().texts["profile.0.slots"] = "3" + US + "abc" + US + "-2" + US + "007" + US + "3" + US + US + "4";
    // The texts need not be real dates: a slot with a text under dt counts as saved here, even
    // with no scene key.
    Store().texts["0.3.dt"] = "then";
    Store().texts["0.4.dt"] = "now";
    log->Clear();
    EXPECT_EQ(GameGlobal::GetSavedSlotCount(), 2);
    for (const char* bad : {"abc", "-2", "007", "3"}) {
        EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("The slot list [profile.0.slots] holds the entry [") +
                                                         bad + "], which is not a slot of its own; it is passed over."))
            << bad;
    }
    EXPECT_EQ(GameGlobal::GetSavedSlotNumber(0), 3);
    EXPECT_EQ(GameGlobal::GetSavedSlotNumber(1), 4);
    EXPECT_EQ(GameGlobal::GetSavedSlotNumber(2), -1);
    // Appending to a list whose last entry lacks its US must add the missing one first; otherwise
    // 4 and 5 would run together as 45.
    GameGlobal::SetActiveSaveSlot(5);
    EXPECT_TRUE(Store().texts["profile.0.slots"].ends_with("4" + US + "5" + US));

    // Not a number, negative, and a number too large to accept. Each is answered with 0 and
    // exactly one warning, so a damaged count can't start a huge loop over profiles.
    for (const char* count : {"lots", "-1", "99999999"}) {
        Store().texts["profileCount"] = count;
        log->Clear();
        EXPECT_EQ(GameGlobal::GetSavedProfileCount(), 0) << count;
        EXPECT_EQ(log->Count(LogLevel::Warning), 1u) << count;
    }
}

TEST_F(SessionTest, BlockEdgeCases) {
    Start();
    log->Clear();
    Run("SlotNumber7");
    // The second run checks that the block reports its error once and not on each run, while the
    // answer stays -1.
    Run("SlotNumber7");
    EXPECT_EQ(MenuInt("slotNumber"), -1);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[IO/LoadSave (nyxGame)/Get Slot Number] in [Menu/Menu/SlotNumber7]: The Slot number could "
                              "not be found at index: 7"));

    Run("SetSlot3");
    // Asking for the date of slot 5 must not make slot 5 active.
    Run("SlotDT5");
    EXPECT_EQ(Global().loadSaveSlot, 3);

    Run("ProfileAlice");
    Run("ProfileBob");
    // The empty name is refused and Bob, at index 1, stays active.
    Run("ProfileEmpty");
    EXPECT_EQ(Global().loadSaveProfileIdx, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[IO/LoadSave (nyxGame)/Set Profile (name)] in [Menu/Menu/ProfileEmpty]: The Profile name "
                              "can not be empty."));
}

TEST_F(SessionTest, BlocksWithoutTheirRequiredFieldReportItWhenCreated) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"DeleteProfile", "Slot field should be set."},
        {"GetProfileName", "The Profile index field should be set."},
        {"GetSlotNumber", "The Slot index must be set."},
        {"SetProfileIndex", "The Profile index must be set."},
        {"SetProfileName", "The Profile name must be set."},
        {"SetSlot", "The Slot field must be set."},
    };
    // Drops the default menu, so the blocks with a missing field are the menu's only events.
    menuEvents = json::array();
    for (const auto& [block, message] : cases) {
        // The Get blocks yield a value, so they are placed inside a setter; the others stand in
        // the chain directly.
        const bool value = block.starts_with("Get");
        menuEvents.push_back(Event("Missing" + block, json::array({value ? servicestest::Keep("v", LS(block)) : LS(block)})));
    }
    Start();
    // Read right after Start with no event run, because the reports must come from creating the
    // blocks.
    const std::vector<std::string> errors = log->Messages(LogLevel::Error);
    for (const auto& [block, message] : cases) {
        // Each message is matched by its end, from the event name on. One match is expected
        // although three scenes carry a Menu, since Start opens just one of them.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& m) { return m.ends_with("/Missing" + block + "]: " + message); }),
                  1)
            << block;
    }
}

TEST_F(SessionTest, ASecondGlobalObjectRemovesItself) {
    Start();
    GameGlobal* first = &Global();
    // Scene 0 holds the global object; loading it additively puts a second one beside the first
    // instead of replacing it.
    loader->LoadScene(0, platform::LoadSceneMode::Additive);
    Frames(1);
    EXPECT_EQ(GameGlobal::Instance.Get(), first);
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "A second GameGlobal was created on [nyxGame Global]; it removes itself, the first one "
                              "stays."));
    EXPECT_EQ(engine->FindObjectsOfType<GameGlobal>(true).size(), 1u);
    // The second object must not leave a provider of its own behind either.
    EXPECT_EQ(engine->FindObjectsOfType<LoadSaveProviderBase>(true).size(), 1u);
}

// Its save asks the global object to quit once more.
class ReenteringProvider : public servicestest::MemoryProvider {
    NYX_CLASS(ReenteringProvider, servicestest::MemoryProvider)
public:
    // Static, since the engine creates the provider from a blueprint and the test still reads the
    // counters after the quit.
    static inline int saves = 0;
    static inline bool sawInstance = false;
    void Save() override {
        // Counted before the calls below, so a nested save would be seen as a second one.
        ++saves;
        sawInstance = sawInstance || GameGlobal::HasInstance();
        // Goes through the engine's objects, because GameGlobal::Instance is expected to be empty
        // by now and would not lead to the object.
        for (GameGlobal* g : engine().FindObjectsOfType<GameGlobal>(true)) g->QuitStep();
        engine().Quit();
    }
};

TEST_F(SessionTest, TheQuitStepRunsOnceWithTheInstanceCleared) {
    // The type must be registered before Start, where the blueprint naming it is instantiated.
    platform::Registry::Instance().Class<ReenteringProvider>("ServicesTest.ReenteringProvider", "ServicesTest");
    blueprints["Reentering"] = {{"name", "Reentering"},
                                {"components", json::array({{{"type", "ServicesTest.ReenteringProvider"}}})}};
    // Replaces the fixture's default provider; Store() still works, as the class derives from
    // MemoryProvider.
    settings["loadSaveProviderFab"] = {{"blueprint", "Reentering"}};
    ReenteringProvider::saves = 0;
    ReenteringProvider::sawInstance = false;
    Start();
    engine->Quit();
    EXPECT_EQ(ReenteringProvider::saves, 1);
    EXPECT_FALSE(ReenteringProvider::sawInstance);
    EXPECT_FALSE(GameGlobal::HasInstance());
}

}  // namespace

namespace {

using servicestest::Keep;

class SessionBlocksFailTest : public SessionFixture {};

// A save into slot -1 and a load that cannot start answer Error with a
// warning instead of OK, so the program can tell.
TEST_F(SessionBlocksFailTest, SaveToSlotMinusOneAndAFailedLoadAreErrors) {
    // The second block is a probe: it sets "after" to 1 only if the chain runs on past SaveGame.
    menuEvents.push_back(Event("SaveNone", json::array({LS("SaveGame", {{"slot", -1}}), Keep("after", json{{"block", "nyxCirqKit.Int_Value"}, {"fields", {{"value", 1}}}})})));
    menuEvents.push_back(Event("LoadEmpty", json::array({LS("LoadGame", {{"slot", 6}})})));
    Start();
    log->Clear();
    Run("SaveNone");
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[IO/LoadSave (nyxGame)/Save Game] in [Menu/Menu/SaveNone]: The game was not saved: no save "
                              "slot is active (-1)."));
    EXPECT_NE(MenuInt("after"), 1) << "Error stops the chain";
    log->Clear();
    Run("LoadEmpty");
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[IO/LoadSave (nyxGame)/Load Game] in [Menu/Menu/LoadEmpty]: The game could not be loaded "
                              "from the active slot."));
}


// Its writes never reach the disk (a read-only or full one).
class RefusingProvider : public servicestest::MemoryProvider {
    NYX_CLASS(RefusingProvider, servicestest::MemoryProvider)
public:
    // Only the answer differs. The texts are still kept in memory as by the base class, so the
    // failure can be noticed solely by asking here after the save.
    bool LastSaveReachedStorage() const override { return false; }
};

// A save the disk refused is not reported as done: the session answers
// false and the block says why, apart from the no-slot case.
TEST_F(SessionBlocksFailTest, ASaveTheStorageRefusedIsAnError) {
    platform::Registry::Instance().Class<RefusingProvider>("ServicesTest.RefusingProvider", "ServicesTest");
    blueprints["Refusing"] = {{"name", "Refusing"},
                              {"components", json::array({{{"type", "ServicesTest.RefusingProvider"}}})}};
    settings["loadSaveProviderFab"] = {{"blueprint", "Refusing"}};
    menuEvents.push_back(Event("SaveTwo", json::array({LS("SaveGame", {{"slot", 2}}), Keep("after", json{{"block", "nyxCirqKit.Int_Value"}, {"fields", {{"value", 1}}}})})));
    Start();
    log->Clear();
    Run("SaveTwo");
    EXPECT_TRUE(log->Contains(LogLevel::Warning,
                              "[IO/LoadSave (nyxGame)/Save Game] in [Menu/Menu/SaveTwo]: The game was not saved: it "
                              "could not be written to storage."));
    EXPECT_NE(MenuInt("after"), 1) << "Error stops the chain";
    // Slot 3 is a valid slot, so the false below comes from the storage and not from the rule
    // about slot -1.
    GameGlobal::SetActiveSaveSlot(3);
    EXPECT_FALSE(GameGlobal::SaveGameSession());
}

}  // namespace
