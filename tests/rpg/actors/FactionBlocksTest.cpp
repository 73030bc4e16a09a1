// The faction blocks in live programs (event "Go", state "Idle", on "Obj" or
// on a character) over three runtime factions, Town, Guard and Wolves, that
// each keep one variable of every kind towards each faction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cirq/CommonEvents.h"
#include "cirq/nyxCirqData.h"
#include "rpg/actors/FactionBlocks.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using namespace nyxCirqKit;
using actorstest::BlockProgramFixture;
using platform::LogLevel;
using platform::Variant;
using S = nyxGame::StatusTowardsOther;

namespace {

// A text that counts how often it was read.
class CountingString : public String_Value {
    NYX_CLASS(CountingString, String_Value)
public:
    // Run raises this and leaves the text itself alone, so a test can tell that a block never ran
    // this input even though it was wired to it.
    int runs = 0;
    BlockReturn Run(BlockReturn) override {
        ++runs;
        return BlockReturn::OK;
    }
};

// Compared as the whole text after the prefix that Line builds, so it has to match the logged
// wording to the letter.
constexpr const char* kNoActor = "The Target is invalid. Could not find any nyxGame related Actor component on it.";

// Every test starts with the three factions already running and an empty program. Blocks are added
// with their fields filled and then created by Build, or by Live when the program is already
// built. The status and variable tables are indexed by the target faction's position, so the order
// of the definitions in SetUp fixes the numbers the tests expect.
class FactionBlocksTest : public BlockProgramFixture {
protected:
    void SetUp() override {
        BlockProgramFixture::SetUp();
        warrior = ClassFab("Warrior", {Settings(health, 20)});
        // The den and the relic have to exist before Define is called, because it reads both
        // pointers at once to fill the "den" and "relic" variables.
        den = engine->CreateObject("Den");
        relic = engine->CreateObject("Relic")->AddComponent<actorstest::MessageRecorder>();
        platform::SceneObject* o = engine->CreateObject("Manager");
        manager = o->AddComponent<ActorFactionManager>();
        // A braced list is evaluated from left to right, so Town, Guard and Wolves get the indices
        // 0, 1 and 2. Entry j of a status list is the status towards faction j: Guard's third
        // entry makes it Hostile towards Wolves, while the third entry of Wolves, towards itself,
        // is Friendly.
        manager->definedFactions = {Define("Town", "town", {S::Friendly, S::Friendly, S::Neutral}),
                                    Define("Guard", "guard", {S::Friendly, S::Friendly, S::Hostile}),
                                    Define("Wolves", "wolves", {S::Friendly, S::Neutral, S::Friendly})};
        // The manager fills its runtime list when it starts, so the pointers below can only be
        // taken after this frame. If the count is wrong, the fatal assertion in SetUp keeps the
        // test body from running.
        Frames(1);
        ASSERT_EQ(manager->factions.size(), 3u);
        town = manager->factions[0].get();
        guard = manager->factions[1].get();
        wolves = manager->factions[2].get();
        // Gives each test its first program, which is why several tests add blocks straight away
        // and call NewProgram only for a second one.
        NewProgram();
    }

public:
    // "rep" towards faction j is 10 × own index + j; the others are the same towards every faction.
    ActorFactionPtr Define(const std::string& name, const std::string& ident, std::vector<S> statusTo) {
        // The new id is added to the list only at the end, so the size is still the number of
        // factions defined before this one. Wolves gets 2, and its "rep" towards Guard becomes 21.
        const int own = static_cast<int>(ids.size());
        auto f = std::make_shared<ActorFaction>();
        f->id = nyxCommon::UniqueID::Create();
        f->def->screenName = name;
        f->def->ident = ident;
        f->statusTo = std::move(statusTo);
        // Builds one list per variable name with a separate nyxVar for each target faction, so a
        // write towards one faction leaves the values towards the other two alone.
        auto add = [&](const std::string& var, const std::function<Variant(int)>& value) {
            auto list = std::make_shared<FactionVarList>();
            list->name = var;
            for (int j = 0; j < 3; ++j) {
                auto v = std::make_shared<nyxVar>(var);
                v->SetValue(value(j));
                list->vars.push_back(v);
            }
            f->varListDef.push_back(list);
        };
        add("rep", [own](int j) { return Variant(int32_t{10 * own + j}); });
        add("flag", [](int) { return Variant(true); });
        // 2.9 tells truncating from rounding: an int reader that truncates gives 2, one that
        // rounds would give 3.
        add("fear", [](int) { return Variant(2.9f); });
        add("motto", [](int) { return Variant(std::string("abc")); });
        add("banner", [](int) { return Variant(platform::Color{0.5f, 0.25f, 1, 1}); });
        add("area", [](int) { return Variant(platform::Rect{1, 2, 3, 4}); });
        add("pos2", [](int) { return Variant(platform::Vector2{1, 2}); });
        add("pos3", [](int) { return Variant(platform::Vector3{1, 2, 3}); });
        add("den", [this](int) { return Variant(den); });
        // Stored as a plain Object, so the readers have to find out for themselves that it is a
        // component: one returns the component, another the scene object it sits on.
        add("relic", [this](int) { return Variant(static_cast<platform::Object*>(relic)); });
        ids.push_back(f->id->Copy());
        return f;
    }

    String_Value* Text(const std::string& s) { return Val<String_Value>(s); }
    // Needs the manager to have started, since the name comes from the runtime list, and an index
    // from 0 to 2. The ids and the runtime factions are in the same order, so one index serves
    // both.
    FactionFieldDataPtr Pick(int i) {
        auto p = std::make_shared<FactionFieldData>();
        p->id = ids[static_cast<std::size_t>(i)]->KeyText();
        p->cachedName = manager->factions[static_cast<std::size_t>(i)]->def->screenName;
        return p;
    }
    // Picks faction i and faction j of a pair block.
    template <class B> B* Pair(B* b, int i, int j) {
        b->faction1 = Pick(i);
        b->faction2 = Pick(j);
        return b;
    }
    // Without indices the block reads what Town holds towards Guard. The block only joins the
    // program being put together; Build has to follow before it is run.
    template <class B> B* Reader(const std::string& var, int i = 0, int j = 1) {
        auto* b = Pair(Add<B>(), i, j);
        b->varName = var;
        return b;
    }

    // A reader added to the program already built, created as the build does.
    template <class B> B* Live(const std::string& var, int i = 0, int j = 1) {
        // The factions and the name are filled in before Created is called, because creation
        // checks for missing fields and would mark the block as invalid.
        B* b = Reader<B>(var, i, j);
        b->owningCirq = cirq;
        b->owningState = state.get();
        b->Created();
        return b;
    }

    // Line("Join", "Faction not found") gives "[Character/Factions (nyxRPG)/Join] in
    // [Obj/Idle/Go]: Faction not found". The state and the event are fixed, so it fits only blocks
    // that run in those.
    static std::string Line(const std::string& menu, const std::string& message, const std::string& object = "Obj") {
        return "[Character/Factions (nyxRPG)/" + menu + "] in [" + object + "/Idle/Go]: " + message;
    }

    // Two frames take the actor past its start and past the frame in which start factions are
    // joined, so later changes of its membership come from the test alone.
    Character Member(const std::string& name) {
        Character c = MakeCharacter(name, warrior);
        Frames(2);
        return c;
    }

    ActorClass* warrior = nullptr;
    // Has no component added by the fixture; the test of the typed readers adds one itself.
    platform::SceneObject* den = nullptr;
    actorstest::MessageRecorder* relic = nullptr;
    ActorFactionManager* manager = nullptr;
    // In the order of definition, so ids[i] belongs to manager->factions[i].
    std::vector<nyxCommon::UniqueIDPtr> ids;
    // The three pointers are borrowed from the manager's runtime list, which owns the factions,
    // and hold only as long as the manager keeps them.
    ActorFaction* town = nullptr;
    ActorFaction* guard = nullptr;
    ActorFaction* wolves = nullptr;
};

// "Set Status" takes Friendly 0 to Hostile 2; "Get Status" reports 1 to 3.
TEST_F(FactionBlocksTest, StatusBlocksKeepTheirTwoEncodings) {
    struct Case {
        int from, to;
        S set;
        // The reported number is the status plus one: Neutral is 1 and is reported as 2, Hostile
        // is 2 and is reported as 3.
        int32_t reportedBefore, reportedAfter;
    };
    // Each row uses a different pair, because the factions live on through the loop and a repeated
    // pair would start from the status an earlier row had set. The last row is a faction towards
    // itself, which is stored like any other pair.
    const Case cases[] = {{0, 2, S::Hostile, 2, 3}, {1, 0, S::Neutral, 1, 2}, {1, 2, S::Friendly, 3, 1},
                          {2, 2, S::Neutral, 1, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.from) + " towards " + std::to_string(k.to));
        NewProgram();
        auto* get = Pair(Add<Faction_GetStatus_nyxBlock>(), k.from, k.to);
        auto* set = Pair(Add<Faction_SetStatus_nyxBlock>(), k.from, k.to);
        set->status = k.set;
        Build({});
        // The same Get block runs before and after the change, so the second result also shows
        // that it reads the status anew and does not keep its first answer.
        EXPECT_EQ(get->RunAndGetInt(), k.reportedBefore);
        EXPECT_EQ(set->Run(BlockReturn::OK), BlockReturn::OK);
        // Looks into the faction's own table, so the check of the write does not depend on the Get
        // block.
        EXPECT_EQ(manager->factions[static_cast<std::size_t>(k.from)]->statusTo[static_cast<std::size_t>(k.to)], k.set);
        EXPECT_EQ(get->RunAndGetInt(), k.reportedAfter);
    }
    // The log is not cleared between the rows, so this covers all of them.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(FactionBlocksTest, APickedFactionWinsAndATextIsLookedUpOnEveryRun) {
    auto* picked = Pair(Add<Faction_GetStatus_nyxBlock>(), 1, 2);
    auto* ignored = Add<CountingString>();
    ignored->value = "Town";
    // Faction 1 now has both a pick, Guard, and a text, Town. The two would give different results
    // towards Wolves, 3 and 2, so the number shows which one was used.
    picked->factionIdent1 = ignored;
    auto* byText = Add<Faction_GetStatus_nyxBlock>();
    auto* first = Text("Guard");
    byText->factionIdent1 = first;
    auto* second = Text("wolves");
    byText->factionIdent2 = second;
    // Only the second text is matched against the ident, hence the small letter in "wolves". The
    // first keeps the default, which matches the screen name, hence "Guard" with a capital.
    byText->identType2 = nyxGameObjectIdentifyingType::ident;
    Build({});
    // Creation drops the text of a faction that is picked, so it is neither kept nor run later.
    EXPECT_EQ(picked->factionIdent1, nullptr);
    EXPECT_EQ(picked->RunAndGetInt(), 3);  // Guard towards Wolves, not Town
    EXPECT_EQ(ignored->runs, 0);
    EXPECT_EQ(byText->RunAndGetInt(), 3);
    // Changed after Build and after a first run: a faction remembered from either would still give
    // 3, while Town towards Wolves is Neutral and gives 2.
    first->value = "Town";
    EXPECT_EQ(byText->RunAndGetInt(), 2);

    // Texts compare exactly; a failed lookup leaves the value as it was.
    struct Case {
        const char* first;
        const char* second;
        const char* message;
    };
    // "town" is an ident where a screen name is expected, and "Wolves" is a screen name where an
    // ident is expected. Neither is matched across kinds or without regard to case.
    for (const Case& k : {Case{"town", "wolves", "Faction 1 not found"}, Case{"Town", "Wolves", "Faction 2 not found"},
                          Case{"", "wolves", "Faction 1 not found"}}) {
        SCOPED_TRACE(std::string(k.first) + " / " + k.second);
        log->Clear();
        NewProgram();
        auto* b = Add<Faction_GetStatus_nyxBlock>();
        b->factionIdent1 = Text(k.first);
        b->factionIdent2 = Text(k.second);
        b->identType2 = nyxGameObjectIdentifyingType::ident;
        // No status is reported as 42, so it is still there afterwards only if the failed run
        // wrote nothing.
        b->value = 42;
        Build({});
        EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
        EXPECT_EQ(b->value, 42);
        EXPECT_EQ(Logged(Line("Get Status", k.message)), 1u);
        // The failed lookup also marks the block as invalid, although its creation went through.
        EXPECT_FALSE(b->blockIsValid);
    }
    // A picked faction that is not defined (any more) is not found either.
    NewProgram();
    auto* gone = Pair(Add<Faction_SetStatus_nyxBlock>(), 0, 1);
    // The cached name still says "Town", yet the faction is not found: the pick is resolved by its
    // id, and the name does not stand in for it.
    gone->faction1->id = nyxCommon::UniqueID::Create()->KeyText();
    Build({});
    EXPECT_EQ(gone->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Logged(Line("Set Status", "Faction 1 not found")), 1u);
}

TEST_F(FactionBlocksTest, CreationReportsTheFirstMissingField) {
    using Make = std::function<nyxBlock*(FactionBlocksTest&)>;
    struct Case {
        const char* menu;
        // Takes the fixture as a parameter. The test body belongs to a class derived from it and
        // could not reach protected members through a plain FactionBlocksTest reference, which is
        // why Pick, Text and the like are public.
        Make make;
        const char* message;
    };
    const Case cases[] = {
        {"Get Status", [](FactionBlocksTest& t) { return t.Add<Faction_GetStatus_nyxBlock>(); },
         "Faction 1 is not set."},
        {"Set Status",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<Faction_SetStatus_nyxBlock>();
             // With faction 1 filled in, the check moves on to faction 2.
             b->faction1 = t.Pick(0);
             return b;
         },
         "Faction 2 is not set."},
        {"Get Status",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<Faction_GetStatus_nyxBlock>();
             // A text counts as setting the faction just as a pick does. Whether a faction of that
             // name exists is not asked at creation.
             b->factionIdent1 = t.Text("Town");
             return b;
         },
         "Faction 2 is not set."},
        {"Join", [](FactionBlocksTest& t) { return t.Add<Faction_JOIN_nyxBlock>(); }, "Faction is not set."},
        {"Leave", [](FactionBlocksTest& t) { return t.Add<Faction_LEAVEnyxBlock>(); }, "Faction is not set."},
        {"Faction Variable Value",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<FactionVar_nyxBlock>();
             // The factions are missing here too, but only the name is reported, so the name is
             // checked before them.
             b->varName = "";
             return b;
         },
         "The Variable Name must be set."},
        {"Get Faction Int",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<GetFactionVar_asInt_nyxBlock>();
             b->varName = "";
             return b;
         },
         "The Variable Name must be set."},
        {"Get Faction Variable Value", [](FactionBlocksTest& t) { return t.Add<GetFactionVar_nyxBlock>(); },
         "Faction 1 is not set."},
        {"Set Variable Value",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<SetFactionVar_nyxBlock>();
             // Once more the name comes before the factions, but this block words its message with
             // "should" where the readers say "must".
             b->varName = "";
             return b;
         },
         "The Variable Name should be set."},
        {"Set Variable Value",
         [](FactionBlocksTest& t) {
             auto* b = t.Add<SetFactionVar_nyxBlock>();
             b->faction1 = t.Pick(0);
             // The data object exists but holds no picked faction, and that counts as not set.
             b->faction2 = std::make_shared<FactionFieldData>();
             return b;
         },
         "Faction 2 is not set."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.menu) + ": " + k.message);
        log->Clear();
        NewProgram();
        nyxBlock* b = k.make(*this);
        // Creation alone produces the messages; no block is run in this test.
        Build({});
        // Comparing the whole list makes a second message for the same block a failure, so the
        // check has to stop at the first gap.
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{Line(k.menu, k.message)});
        EXPECT_FALSE(b->blockIsValid);
    }
}

TEST_F(FactionBlocksTest, JoinAndLeaveChangeTheMembershipSilently) {
    Character hero = Member("Hero");
    Character other = Member("Other");
    auto* join = Add<Faction_JOIN_nyxBlock>();
    join->faction1 = Pick(1);
    auto* leave = Add<Faction_LEAVEnyxBlock>();
    leave->factionIdent1 = Text("Guard");
    auto* joinOther = Add<Faction_JOIN_nyxBlock>();
    // With a target set, the block acts on that object's actor. The Join and Leave blocks without
    // one act on the object the program sits on, which is Hero here.
    joinOther->target = Val<WorldObject_Value>(platform::Ref<platform::SceneObject>(other.object));
    joinOther->factionIdent1 = Text("wolves");
    joinOther->identType1 = nyxGameObjectIdentifyingType::ident;
    Build({}, hero.object);

    // In the second round both actors are already members. Joining again must still return OK, add
    // no second entry and log nothing.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(join->Run(BlockReturn::OK), BlockReturn::OK);
        EXPECT_EQ(joinOther->Run(BlockReturn::OK), BlockReturn::OK);
    }
    ASSERT_EQ(hero.actor->factions().size(), 1u);
    EXPECT_EQ(hero.actor->factions()[0].get(), guard);
    ASSERT_EQ(other.actor->factions().size(), 1u);
    EXPECT_EQ(other.actor->factions()[0].get(), wolves);
    // The second run leaves a faction that Hero is no longer in, which counts as success too.
    for (int round = 0; round < 2; ++round) EXPECT_EQ(leave->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_TRUE(hero.actor->factions().empty());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // No actor on the target, or no such faction.
    NewProgram();
    // "Obj" carries no actor. The faction is a valid one, so the missing actor is all that can
    // fail.
    auto* rockJoins = Add<Faction_JOIN_nyxBlock>();
    rockJoins->faction1 = Pick(0);
    auto* unknown = Add<Faction_LEAVEnyxBlock>();
    // This block has neither a known faction nor an actor to act on. The message names the
    // faction, so the faction is looked up before the actor.
    unknown->factionIdent1 = Text("Pirates");
    Build({});
    EXPECT_EQ(rockJoins->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Logged(Line("Join", kNoActor)), 1u);
    EXPECT_EQ(unknown->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Logged(Line("Leave", "Faction not found")), 1u);
}

TEST_F(FactionBlocksTest, VariableBlocksShareReadAndSetTheFactionsVariables) {
    auto* shared = Reader<FactionVar_nyxBlock>("rep", 0, 2);
    auto* missing = Reader<FactionVar_nyxBlock>("nope");
    auto* any = Reader<GetFactionVar_nyxBlock>("rep", 1, 2);
    auto* anyMissing = Reader<GetFactionVar_nyxBlock>("nope");
    auto* set = Reader<SetFactionVar_nyxBlock>("rep", 2, 0);
    set->toValue = Val<Int_Value>(int32_t{77});
    // Left without a value to set, so running it empties the variable.
    auto* clear = Reader<SetFactionVar_nyxBlock>("fear", 2, 0);
    auto* undefined = Reader<SetFactionVar_nyxBlock>("nope", 2, 0);
    undefined->toValue = Val<Int_Value>(int32_t{5});
    Build({});

    nyxVar* v = shared->RunAndGetVariable();
    ASSERT_NE(v, nullptr);
    // The same pointer, not an equal copy: whatever is written through the block's result changes
    // the faction itself, as the next lines do with -3.
    EXPECT_EQ(v, town->GetFactionVariable("rep", *wolves));
    v->SetValue(Variant(int32_t{-3}));
    EXPECT_EQ(town->GetFactionVarValue("rep", *wolves), Variant(int32_t{-3}));
    EXPECT_EQ(shared->RunAndGetValue(), Variant(int32_t{-3}));

    // Guard has index 1 and Wolves index 2, so "rep" holds 10 × 1 + 2 = 12.
    EXPECT_EQ(any->RunAndGetSystemObject(), Variant(int32_t{12}));
    // Preset so that the empty result below has to come from the run. For this block an unknown
    // name is no error, it just yields nothing.
    anyMissing->value = Variant(int32_t{1});
    EXPECT_EQ(anyMissing->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_TRUE(anyMissing->value.IsNone());

    EXPECT_EQ(set->Run(BlockReturn::OK), BlockReturn::OK);
    // The write went from Wolves towards Town, replacing 20; the order of the two factions
    // matters.
    EXPECT_EQ(wolves->GetFactionVarValue("rep", *town), Variant(int32_t{77}));
    EXPECT_EQ(clear->Run(BlockReturn::OK), BlockReturn::OK);
    // Emptying the variable also changes its type: "fear" was a float and is now a SystemObject
    // without a value.
    EXPECT_EQ(wolves->GetFactionVariable("fear", *town)->type, VariableType::SystemObject);
    EXPECT_TRUE(wolves->GetFactionVarValue("fear", *town).IsNone());
    // Setting a name that no faction has does nothing, returns OK and logs no error.
    EXPECT_EQ(undefined->Run(BlockReturn::OK), BlockReturn::OK);
    // Counted before the last block runs, since that one is meant to log an error.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // Unlike the reader above, this block hands out the variable itself, so without one it has
    // nothing to return and fails.
    EXPECT_EQ(missing->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(Logged(Line("Faction Variable Value", "Block Error")), 1u);
}

TEST_F(FactionBlocksTest, TypedReadersConvertOrFallBackToTheirDefault) {
    using Run = std::function<void(FactionBlocksTest&)>;
    struct Case {
        const char* what;
        Run run;
        const char* error;  // the block's menu name and message, or none
    };
    auto expectConverted = [](const char* menu, const std::string& var, const char* type) {
        return std::string(menu) + ": The variable value can't be converted [" + var + "] [" + type + "]";
    };
    // Taken from the variables themselves, so the string cases compare with whatever ToString
    // makes of a text or an object and do not fix its format here.
    const std::string motto = town->GetFactionVariable("motto", *guard)->ToString();
    const std::string denText = town->GetFactionVariable("den", *guard)->ToString();
    // The table below keeps only the character pointers of these strings, so they have to be named
    // variables that live until the loop is done.
    const std::string intNotNumber = expectConverted("Get Faction Int", "motto", "String");
    const std::string colorNotColor = expectConverted("Get Faction Color", "motto", "String");
    const std::string componentOfObject = expectConverted("Get Faction Component", "den", "WorldObject");
    const std::string rectOfBool = expectConverted("Get Faction Rect", "flag", "Bool");
    const std::string intMissing = "Get Faction Int: The variable could not be found [nope]";
    const Case cases[] = {
        {"bool", [](FactionBlocksTest& t) { EXPECT_TRUE(t.Live<GetFactionVar_asBool_nyxBlock>("flag")->RunAndGetBool()); },
         nullptr},
        {"int from an int, towards the second faction",
         [](FactionBlocksTest& t) { EXPECT_EQ(t.Live<GetFactionVar_asInt_nyxBlock>("rep", 2, 1)->RunAndGetInt(), 21); },
         nullptr},
        {"int from a float truncates",
         [](FactionBlocksTest& t) { EXPECT_EQ(t.Live<GetFactionVar_asInt_nyxBlock>("fear")->RunAndGetInt(), 2); },
         nullptr},
        {"int from a text that is no number",
         [](FactionBlocksTest& t) {
             auto* b = t.Live<GetFactionVar_asInt_nyxBlock>("motto");
             // Set to something other than the default, so the 0 below shows that a failed run
             // resets the value and does not leave the old one.
             b->value = 9;
             EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
             EXPECT_EQ(b->value, 0);
         },
         intNotNumber.c_str()},
        {"int of a missing variable",
         [](FactionBlocksTest& t) {
             auto* b = t.Live<GetFactionVar_asInt_nyxBlock>("nope");
             b->value = 9;
             EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
             EXPECT_EQ(b->value, 0);
         },
         intMissing.c_str()},
        {"float from an int",
         [](FactionBlocksTest& t) { EXPECT_EQ(t.Live<GetFactionVar_asFloat_nyxBlock>("rep", 1, 1)->RunAndGetFloat(), 11); },
         nullptr},
        {"string of a text",
         [motto](FactionBlocksTest& t) { EXPECT_EQ(t.Live<GetFactionVar_asString_nyxBlock>("motto")->RunAndGetString(), motto); },
         nullptr},
        {"string of an object",
         [denText](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asString_nyxBlock>("den")->RunAndGetString(), denText);
         },
         nullptr},
        {"colour",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asColor_nyxBlock>("banner")->RunAndGetColor(), (platform::Color{0.5f, 0.25f, 1, 1}));
         },
         nullptr},
        {"colour from a 3-vector",
         [](FactionBlocksTest& t) {
             // The three numbers become red, green and blue as they are, even above 1, and the
             // missing alpha is filled with 1.
             EXPECT_EQ(t.Live<GetFactionVar_asColor_nyxBlock>("pos3")->RunAndGetColor(), (platform::Color{1, 2, 3, 1}));
         },
         nullptr},
        {"colour from a text falls back to black",
         [](FactionBlocksTest& t) {
             auto* b = t.Live<GetFactionVar_asColor_nyxBlock>("motto");
             EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
             EXPECT_EQ(b->value, platform::Color::Black());
         },
         colorNotColor.c_str()},
        {"rectangle",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asRect_nyxBlock>("area")->RunAndGetRect(), (platform::Rect{1, 2, 3, 4}));
         },
         nullptr},
        {"rectangle from a bool falls back to zero",
         [](FactionBlocksTest& t) {
             auto* b = t.Live<GetFactionVar_asRect_nyxBlock>("flag");
             b->value = platform::Rect{5, 5, 5, 5};
             EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
             EXPECT_EQ(b->value, platform::Rect{});
         },
         rectOfBool.c_str()},
        {"2-vector from a 3-vector",
         [](FactionBlocksTest& t) {
             // The third number is dropped; in the opposite direction, further down, it is filled
             // with 0.
             EXPECT_EQ(t.Live<GetFactionVar_asVector2_nyxBlock>("pos3")->RunAndGetVector2(), (platform::Vector2{1, 2}));
         },
         nullptr},
        {"3-vector from a 2-vector",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asVector3_nyxBlock>("pos2")->RunAndGetVector3(), (platform::Vector3{1, 2, 0}));
         },
         nullptr},
        {"scene object, also of a component",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asWorldObject_nyxBlock>("den")->RunAndGetWorldObject(), t.den);
             // For a component the reader goes on to the scene object it sits on.
             EXPECT_EQ(t.Live<GetFactionVar_asWorldObject_nyxBlock>("relic")->RunAndGetWorldObject(),
                       &t.relic->gameObject());
         },
         nullptr},
        {"asset object",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asAssetObject_nyxBlock>("den")->RunAndGetAssetObject(), t.den);
             // This reader returns the stored object unchanged, so here the relic stays a
             // component.
             EXPECT_EQ(t.Live<GetFactionVar_asAssetObject_nyxBlock>("relic")->RunAndGetAssetObject(), t.relic);
         },
         nullptr},
        {"component of an engine object",
         [](FactionBlocksTest& t) {
             EXPECT_EQ(t.Live<GetFactionVar_asComponent_nyxBlock>("relic")->RunAndGetComponent(), t.relic);
         },
         nullptr},
        {"component of a scene object fails even though it has components",
         [](FactionBlocksTest& t) {
             auto* b = t.Live<GetFactionVar_asComponent_nyxBlock>("den");
             // Preset with a real component, so the null afterwards must come from the failed run.
             b->value = t.relic;
             EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
             EXPECT_EQ(b->value.Get(), nullptr);
         },
         componentOfObject.c_str()},
    };
    // Gives the den a component before any case runs. The component reader then fails because a
    // scene object is not converted, not because there was nothing to find.
    den->AddComponent<actorstest::MessageRecorder>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        NewProgram();
        // Builds an empty program. The cases add their blocks to it with Live, after the log is
        // cleared, so the errors of a reader's creation and of its run are both counted.
        Build({});
        log->Clear();
        k.run(*this);
        if (k.error) {
            const std::string text = k.error;
            // Splits at the first ": " into menu name and message. "Get Faction Int: The variable
            // could not be found [nope]" is cut at 15, and the message starts two characters
            // later.
            const std::size_t cut = text.find(": ");
            EXPECT_EQ(log->Messages(LogLevel::Error),
                      std::vector<std::string>{Line(text.substr(0, cut), text.substr(cut + 2))});
        } else {
            EXPECT_EQ(log->Count(LogLevel::Error), 0u);
        }
    }
}

// Stored programs name the classes (one of them without the underscore) and
// keep the picked faction.
TEST_F(FactionBlocksTest, StoredProgramsNameTheBlocksAndKeepThePickedFaction) {
    struct Case {
        const char* className;
        const char* menu;
        BlockType type;
    };
    const Case cases[] = {
        {"Faction_GetStatus_nyxBlock", "Get Status", BlockType::Variable},
        {"Faction_SetStatus_nyxBlock", "Set Status", BlockType::Action},
        {"Faction_JOIN_nyxBlock", "Join", BlockType::Action},
        {"Faction_LEAVEnyxBlock", "Leave", BlockType::Action},
        {"FactionVar_nyxBlock", "Faction Variable Value", BlockType::Variable},
        {"GetFactionVar_nyxBlock", "Get Faction Variable Value", BlockType::Variable},
        {"SetFactionVar_nyxBlock", "Set Variable Value", BlockType::Action},
        {"GetFactionVar_asBool_nyxBlock", "Get Faction Bool", BlockType::Variable},
        {"GetFactionVar_asInt_nyxBlock", "Get Faction Int", BlockType::Variable},
        {"GetFactionVar_asFloat_nyxBlock", "Get Faction Float", BlockType::Variable},
        {"GetFactionVar_asString_nyxBlock", "Get Faction String", BlockType::Variable},
        {"GetFactionVar_asColor_nyxBlock", "Get Faction Color", BlockType::Variable},
        {"GetFactionVar_asRect_nyxBlock", "Get Faction Rect", BlockType::Variable},
        {"GetFactionVar_asVector2_nyxBlock", "Get Faction Vector2", BlockType::Variable},
        {"GetFactionVar_asVector3_nyxBlock", "Get Faction Vector3", BlockType::Variable},
        {"GetFactionVar_asWorldObject_nyxBlock", "Get Faction WorldObject", BlockType::Variable},
        {"GetFactionVar_asAssetObject_nyxBlock", "Get Faction AssetObject", BlockType::Variable},
        {"GetFactionVar_asComponent_nyxBlock", "Get Faction Component", BlockType::Variable},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.className);
        // Looked up by the name as text, the way a stored program refers to a block, so renaming a
        // class breaks this even if everything still compiles.
        const platform::TypeInfo* t = platform::Registry::Instance().Find(std::string("nyxGame.") + k.className, "nyxRPG");
        ASSERT_NE(t, nullptr);
        const auto* menu = t->Attribute<nyxBlockAttribute>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->MainGroup, "Character");
        EXPECT_EQ(menu->SubGroup, "Factions (nyxRPG)");
        EXPECT_EQ(menu->Name, k.menu);
        EXPECT_EQ(menu->Type, k.type);
    }

    Character hero = Member("Hero");
    // Joins directly through the actor, so the stored Leave block is the only faction block
    // involved.
    hero.actor->JoinFaction(ids[2], true);
    auto* leave = Add<Faction_LEAVEnyxBlock>();
    leave->faction1 = Pick(2);
    // The block is hung on the event by hand and not built, because here the event is only the
    // source for the stored data.
    evt->firstBlock = leave;
    std::shared_ptr<nyxCirqData> data = nyxCirqData::Serialize({evt});
    ASSERT_EQ(data->blockTypes, std::vector<std::string>{"nyxGame.Faction_LEAVEnyxBlock"});
    // The new state gets nothing but the data. Its event and block have to come out of that when
    // the program is attached.
    auto stored = std::make_shared<nyxState>("Idle");
    stored->data = data;
    auto c = std::make_unique<nyxCirq>();
    c->states = {stored};
    // Attach takes over the ownership and c is empty afterwards, so the program is reached through
    // the returned pointer.
    auto* program = static_cast<nyxCirq*>(hero.object->Attach(std::move(c), true));
    ASSERT_NE(program->GetEvent("Go"), nullptr);
    program->RunEvent("Go");
    // Hero is out of Wolves only if the picked id came through storing and loading; a lost pick
    // would have left the membership as it was.
    EXPECT_TRUE(hero.actor->factions().empty());
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

}  // namespace
