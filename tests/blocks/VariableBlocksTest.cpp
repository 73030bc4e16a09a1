// The variable blocks, run inside live programs: which scope each writes,
// what they create and their failures; reading global and local variables as
// numbers and Booleans; and that a block that remembered a variable follows
// its host or store when the host or its table changes.
#include "blocks/CompareBlocks.h"
#include "blocks/FlowControlBlocks.h"
#include "blocks/NumberBlocks.h"
#include "blocks/VariableBlocks.h"
#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxMetaData.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

// ---- writing ----

// A plain object that carries metadata.
class MetaCarrier : public platform::Reflected, public nyxCommon::nyxMetaDataInterface {
    NYX_CLASS(MetaCarrier, platform::Reflected)
public:
    nyxCommon::nyxMetaDataMap map;
    // Returned by reference, so what a block writes through the interface can be looked up in map
    // by the test.
    nyxCommon::nyxMetaDataMap& AllMetaData() override { return map; }
};

// Appends "tag<previous result>" to the fixture's list.
class ResultRecord : public nyxBlock {
    // Placed behind a block to show whether the chain went on and with which result. After a
    // success the entry reads "after<0", after an error "after<6".
    NYX_CLASS(ResultRecord, nyxBlock)
public:
    std::string tag;
    // Shared by all recorders, because the event creates them by type and the test has no place to
    // hand each one a list. It does not own the list.
    static std::vector<std::string>* sink;
    BlockReturn Run(BlockReturn previous) override {
        // Without a list the block records nothing and still answers OK.
        if (sink) sink->push_back(tag + "<" + std::to_string(static_cast<int>(previous)));
        return BlockReturn::OK;
    }
};
std::vector<std::string>* ResultRecord::sink = nullptr;

// Builds programs from states and events directly, so that a test can set up several components
// and change targets between runs.
class VariableBlocksTest : public BlockFixture {
protected:
    void SetUp() override {
        BlockFixture::SetUp();
        platform::Registry::Instance().Class<ResultRecord>("nyxCirqKit.Test_ResultRecord", "nyxCirq");
        // Points at a member of the fixture, so it is valid only while this test runs.
        ResultRecord::sink = &runs;
    }
    void TearDown() override {
        // Dropped before the base class tears down, so a block that still runs there cannot write
        // to the list.
        ResultRecord::sink = nullptr;
        BlockFixture::TearDown();
    }
    // One custom event "go" in state "Idle" on object "Obj"; `build` fills it.
    template <class F> nyxCirq* Program(F&& build) {
        auto s = std::make_shared<nyxState>("Idle");
        auto e = std::make_shared<CustomEvent>();
        e->name = "go";
        e->uniqueIdent = EventIdent::Custom;
        // The event is filled before it joins the state and before the component is created,
        // because blocks check their names on creation. A block added later would miss that check.
        build(*e);
        // Kept for tests that look at temp variables. It does not own the event and holds only the
        // one from the latest Program call.
        event = e.get();
        s->AddEvent(e, nullptr);
        return MakeCirq("Obj", {s});
    }
    // A scripted component on a new object, created with these states.
    nyxCirq* MakeCirq(const std::string& objectName, std::vector<nyxStatePtr> states) {
        platform::SceneObject* o = engine->CreateObject(objectName);
        auto c = std::make_unique<nyxCirq>();
        // The states must be in place before Attach, which finishes the creation here because of
        // its true argument. SetLocalFollowsARebuiltTable passes false to put that step off.
        c->states = std::move(states);
        return static_cast<nyxCirq*>(o->Attach(std::move(c), true));
    }
    static void SetChain(nyxEvent& e, const std::vector<nyxBlock*>& blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // Links in both directions: for blocks a, b, c, a has no prev, b has a and c, and c
            // has no next. Only linked blocks run with the event; value holders are reached
            // through the fields that point to them.
            blocks[i]->prev = i > 0 ? blocks[i - 1] : nullptr;
            blocks[i]->next = i + 1 < blocks.size() ? blocks[i + 1] : nullptr;
        }
        // An empty list is allowed and leaves the event without a first block.
        e.firstBlock = blocks.empty() ? nullptr : blocks.front();
    }
    static nyxBlock* Rec(nyxEvent& e, std::string tag) {
        auto* b = e.AddBlock<ResultRecord>();
        // The block belongs to the event; the caller gets a plain pointer to put in the chain.
        b->tag = std::move(tag);
        return b;
    }
    template <class B> B* Block(nyxEvent& e, const std::string& name) {
        B* b = e.AddBlock<B>();
        b->varName = name;
        return b;
    }
    template <class H, class V> H* Value(nyxEvent& e, nyxBlock* holder, V v) {
        H* h = e.AddBlock<H>();
        h->value = v;
        // Ties the holder to the block that uses it. The caller must still store the returned
        // pointer in that block's field.
        h->owner = holder;
        return h;
    }
    platform::SceneObject* StoreBlueprint() {
        platform::SceneObject* bp = engine->CreateBlueprint("GlobalsBP");
        auto quiet = std::make_shared<nyxVar>("quiet");
        quiet->SetValue(int32_t{0});
        // Starts as not persisting, so a block that asks for persist can be seen to leave an
        // existing variable's flag alone.
        quiet->persist = false;
        bp->AddComponent<nyxCirqGlobal>()->vars = {quiet};
        return bp;
    }
    nyxEvent* event = nullptr;
};

TEST_F(VariableBlocksTest, SetGlobalAppliesPersistOnlyToVariablesItCreates) {
    // Three cases in one chain: "coins" is new and asks to persist, "quiet" exists already and
    // asks for the same, and "empty" is new with neither a value nor persist.
    nyxCirq* c = Program([&](nyxEvent& e) {
        auto* fresh = Block<SetGlobalVar_nyxBlock>(e, "coins");
        fresh->persist = true;
        fresh->toValue = Value<Int_Value>(e, fresh, 7);
        auto* existing = Block<SetGlobalVar_nyxBlock>(e, "quiet");
        existing->persist = true;
        existing->toValue = Value<Int_Value>(e, existing, 3);
        auto* none = Block<SetGlobalVar_nyxBlock>(e, "empty");
        SetChain(e, {fresh, existing, none});
    });
    // Set after the component was created but before the first run, which is when the blocks need
    // the store.
    c->nyxCirqGlobalBlueprint = StoreBlueprint();
    c->RunEvent("go");
    nyxCirqGlobal* g = nyxCirqGlobal::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetVarValue("quiet"), Variant(int32_t{3}));
    EXPECT_FALSE(g->GetVariable("quiet")->persist);
    EXPECT_EQ(g->GetVariable("empty")->type, VariableType::SystemObject) << "no value sets none";
    // Only "coins" may appear: "quiet" kept its own flag and "empty" did not ask to persist. The
    // literal is split because a hex escape takes in every hex digit that follows, so the digit
    // after \x1E would become part of the escape.
    EXPECT_EQ(g->EncodeVariables(false), "coins\x1E" "1\x1E" "7\x1F");
}

TEST_F(VariableBlocksTest, SetGlobalWithoutAStoreFailsAndStopsItsChain) {
    SetGlobalVar_nyxBlock* set = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        // No blueprint is given to this component, so there is no store to write to.
        set = Block<SetGlobalVar_nyxBlock>(e, "coins");
        SetChain(e, {set, Rec(e, "after")});
    });
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[Variables/Global Variables/Set Global Value] in [Obj/Idle/go]: The nyxCirqGlobal object "
                              "was not found [coins]"));
    EXPECT_FALSE(set->blockIsValid);
    // The recorder stands next in the chain and stayed silent, so the error ended the run.
    // SetLocalWithATargetHoldingNoneFails shows the other setting, with stopAllOnError off.
    EXPECT_TRUE(runs.empty());
}

TEST_F(VariableBlocksTest, SetLocalWritesSelfOrTarget) {
    nyxCirq* other = MakeCirq("Other", {});
    nyxCirq_Value* target = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        auto* self = Block<SetLocalVar_nyxBlock>(e, "hp");
        self->persist = true;
        self->toValue = Value<Float_Value>(e, self, 2.5f);
        auto* there = Block<SetLocalVar_nyxBlock>(e, "hp");
        // Kept outside the closure so that the test can point the same block at another host
        // between two runs.
        target = Value<nyxCirq_Value>(e, there, other);
        there->target = target;
        there->toValue = Value<String_Value>(e, there, std::string("far"));
        SetChain(e, {self, there});
    });
    c->RunEvent("go");
    EXPECT_EQ(c->GetLocalVarValue("hp"), Variant(2.5f));
    EXPECT_TRUE(c->GetLocalVariable("hp")->persist);
    EXPECT_EQ(other->GetLocalVarValue("hp"), Variant("far"));
    // Both blocks write "hp", but only the first asks to persist; the flag goes to the variable on
    // the host that block wrote to.
    EXPECT_FALSE(other->GetLocalVariable("hp")->persist);

    // The target now names another host: the write follows it.
    nyxCirq* third = MakeCirq("Third", {});
    target->value = third;
    // Overwrites the "far" of the first run. If the block still wrote to its old host, this 0
    // would turn back into "far".
    other->SetLocalVarValue("hp", int32_t{0});
    c->RunEvent("go");
    EXPECT_EQ(third->GetLocalVarValue("hp"), Variant("far"));
    EXPECT_EQ(other->GetLocalVarValue("hp"), Variant(int32_t{0}));
}

TEST_F(VariableBlocksTest, SetLocalWithATargetHoldingNoneFails) {
    SetLocalVar_nyxBlock* set = nullptr;
    nyxCirq* other = MakeCirq("Other", {});
    nyxCirq* c = Program([&](nyxEvent& e) {
        set = Block<SetLocalVar_nyxBlock>(e, "hp");
        set->target = Value<nyxCirq_Value>(e, set, other);
        // Lets the chain go on after the failure, so the recorder can show the result that is
        // passed along.
        set->stopAllOnError = false;
        SetChain(e, {set, Rec(e, "after")});
    });
    c->RunEvent("go");
    // The block has no toValue, so this run creates the variable and sets it to none. It also
    // gives the block a variable to remember.
    EXPECT_EQ(other->GetLocalVariable("hp")->type, VariableType::SystemObject);
    // The host it wrote to goes away: the block must not write through what it remembered.
    engine->DestroyNow(&other->gameObject());
    // The target holder still exists but its host does not, so this run must end in an error.
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[Variables/Local Variables/Set Local Value] in [Obj/Idle/go]: The Target is invalid [hp]"));
    EXPECT_FALSE(set->blockIsValid);
    // One entry for each run: the first follows a success, the second the error.
    EXPECT_EQ(runs, (std::vector<std::string>{"after<0", "after<6"}));
}

TEST_F(VariableBlocksTest, SetLocalFollowsARebuiltTable) {
    // A host attached but not yet created: its table is rebuilt when it is.
    platform::SceneObject* o = engine->CreateObject("Late");
    auto made = std::make_unique<nyxCirq>();
    auto defined = std::make_shared<nyxVar>("hp");
    // Only "hp" is defined on the host, so a table rebuilt from this list has no "mana".
    made->vars = {defined};
    // The false argument leaves the creation unfinished until FinishCreation below. Ownership
    // passes to the object; late is a plain pointer to it.
    auto* late = static_cast<nyxCirq*>(o->Attach(std::move(made), false));
    SetLocalVar_nyxBlock* set = nullptr;
    Int_Value* value = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        // A name the host does not define: the rebuild drops what the first run made.
        set = Block<SetLocalVar_nyxBlock>(e, "mana");
        set->target = Value<nyxCirq_Value>(e, set, late);
        value = Value<Int_Value>(e, set, 1);
        set->toValue = value;
        SetChain(e, {set});
    });
    // Creates "mana" in the table that exists now. The block may remember that variable, which the
    // next step throws away.
    c->RunEvent("go");
    engine->FinishCreation({o});
    // A different number from the first run, so a leftover 1 could not pass for a write into the
    // new table.
    value->value = 2;
    c->RunEvent("go");
    EXPECT_EQ(late->GetLocalVarValue("mana"), Variant(int32_t{2}));
    // The rebuilt table uses the very variable that was defined, not a copy.
    EXPECT_EQ(late->GetLocalVariable("hp"), defined.get());
}

TEST_F(VariableBlocksTest, TempBlocksShareTheEventsVariables) {
    TempVarDefined_nyxBlock* before = nullptr;
    TempVarDefined_nyxBlock* after = nullptr;
    TempVar_nyxBlock* get = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        auto* set = Block<SetTempVar_nyxBlock>(e, "t");
        set->toValue = Value<Vector2_Value>(e, set, platform::Vector2{1, 2});
        before = Block<TempVarDefined_nyxBlock>(e, "made");
        get = Block<TempVar_nyxBlock>(e, "made");
        after = Block<TempVarDefined_nyxBlock>(e, "made");
        // Only the setter runs with the event. The other three blocks are run by hand below, so
        // the test decides when "made" is looked up.
        SetChain(e, {set});
    });
    c->RunEvent("go");
    EXPECT_EQ(event->GetTempVarValue("t"), Variant(platform::Vector2{1, 2}));
    // Has to come before get runs, because that run is what creates "made". The second defined
    // block then finds it.
    EXPECT_FALSE(before->RunAndGetBool());
    // Stored data may have filled the holder's own field; the block ignores it.
    get->value = std::make_shared<nyxVar>("stale");
    nyxVar* made = get->RunAndGetVariable();
    ASSERT_NE(made, nullptr);
    // The block hands out the event's own variable, so neither the stale one nor a copy will do.
    // Setting 4 through this pointer is seen by the next read.
    EXPECT_EQ(made, event->GetTempVariable("made"));
    EXPECT_EQ(made->type, VariableType::SystemObject);
    EXPECT_TRUE(get->RunAndGetValue().IsNone());
    EXPECT_TRUE(after->RunAndGetBool());
    made->SetValue(int32_t{4});
    EXPECT_EQ(get->RunAndGetValue(), Variant(int32_t{4}));
}

TEST_F(VariableBlocksTest, SetMetaWritesACarrierAndRefusesOtherTargets) {
    auto carrier = std::make_shared<MetaCarrier>();
    SystemObject_Value* target = nullptr;
    SetMeta_nyxBlock* withValue = nullptr;
    SetMeta_nyxBlock* withoutValue = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        withValue = Block<SetMeta_nyxBlock>(e, "level");
        // The variant shares the carrier with the test, so the map can still be examined after the
        // run.
        target = Value<SystemObject_Value>(e, withValue, Variant(carrier));
        withValue->target = target;
        withValue->toValue = Value<Int_Value>(e, withValue, 3);
        // Has a name and a target but no value, which is allowed: the entry is made and the block
        // stays valid.
        withoutValue = Block<SetMeta_nyxBlock>(e, "blank");
        withoutValue->target = target;
        SetChain(e, {withValue, withoutValue});
    });
    c->RunEvent("go");
    ASSERT_NE(carrier->map.Find("level"), nullptr);
    EXPECT_EQ(carrier->GetMetaDataValue("level"), Variant(int32_t{3}));
    EXPECT_NE(carrier->map.Find("blank"), nullptr) << "the entry is made even though it refuses none";
    EXPECT_TRUE(withoutValue->blockIsValid);

    // Scene objects do not carry metadata, so the same block must now refuse its target. Both
    // blocks share this holder, and the error in the first one is enough for the check.
    target->value = Variant(&c->gameObject());
    // Removes the first run's messages, so the error found below belongs to the second run.
    log->Clear();
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Variables/metaData/Set Value] in [Obj/Idle/go]: The Target is invalid"));
    EXPECT_FALSE(withValue->blockIsValid);
}

// Clears the name itself and so does not depend on the field's default. It returns the base type
// for every B, which lets the address of each version fit the one pointer type in NameCase.
template <class B> nyxBlock* Unnamed(nyxEvent& e) {
    B* b = e.AddBlock<B>();
    b->varName.clear();
    return b;
}

struct NameCase {
    const char* what;
    // A plain function pointer. It takes a version of Unnamed as well as a lambda, as long as the
    // lambda captures nothing.
    nyxBlock* (*make)(nyxEvent&);
    // The full text with the block's path and its place in the program, since the log is compared
    // for equality.
    const char* message;
};

TEST_F(VariableBlocksTest, BlocksWithoutANameAreInvalidFromLoading) {
    const NameCase cases[] = {
        {"global", &Unnamed<SetGlobalVar_nyxBlock>,
         "[Variables/Global Variables/Set Global Value] in [Obj/Idle/go]: The Variable Name should be set."},
        {"local", &Unnamed<SetLocalVar_nyxBlock>,
         "[Variables/Local Variables/Set Local Value] in [Obj/Idle/go]: The Variable Name should be set."},
        {"temp", &Unnamed<SetTempVar_nyxBlock>,
         "[Variables/Temp Variables/Set Temp Value] in [Obj/Idle/go]: The Variable Name should be set."},
        {"defined", &Unnamed<TempVarDefined_nyxBlock>,
         "[Variables/Temp Variables/Variable Defined] in [Obj/Idle/go]: The Variable Name must be set."},
        {"temp var", &Unnamed<TempVar_nyxBlock>,
         "[Variables/Temp Variables/Temp Variable] in [Obj/Idle/go]: The Variable Name must be set."},
        {"meta without target", [](nyxEvent& e) -> nyxBlock* { return e.AddBlock<SetMeta_nyxBlock>(); },
         "[Variables/metaData/Set Value] in [Obj/Idle/go]: The name and target must be set."},
        {"meta without name", [](nyxEvent& e) -> nyxBlock* {
             auto* b = Unnamed<SetMeta_nyxBlock>(e);
             // Gives the block a target, so the name is the only thing it lacks. The cast back is
             // needed because Unnamed returns the base type.
             static_cast<SetMeta_nyxBlock*>(b)->target = e.AddBlock<SystemObject_Value>();
             return b;
         },
         "[Variables/metaData/Set Value] in [Obj/Idle/go]: The name and target must be set."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one log and one list, so both are emptied before each new program.
        log->Clear();
        runs.clear();
        nyxBlock* b = nullptr;
        nyxCirq* c = Program([&](nyxEvent& e) {
            b = k.make(e);
            SetChain(e, {b, Rec(e, "after")});
        });
        // Checked before the event runs: creating the component was enough to find the missing
        // name.
        EXPECT_FALSE(b->blockIsValid);
        // Compares the complete list of errors, so a second message for the same block would fail
        // too.
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{k.message});
        c->RunEvent("go");
        EXPECT_TRUE(runs.empty()) << "an invalid block stops its chain";
    }
}

// ---- reading ----

enum class As { Bool, Int, Float };

// One conversion, tried in both scopes. The expected value is also given for a failing read,
// because the getter then holds its failure value.
struct GetCase {
    std::string name;
    Variant stored;
    As as;
    Variant expected;
    std::string typeInError;  // empty: the read succeeds
};

// GoogleTest finds this by the argument's namespace and prints the case name in place of the
// object's raw bytes.
void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class Getters : public BlockFixture, public ::testing::WithParamInterface<GetCase> {
protected:
    // Adds the getter for the case's type and scope, and fills path with the name under which it
    // logs. The caller still has to put the block into a program.
    nyxValue_Block* Getter(bool global, std::string& path) {
        nyxValue_Block* b = nullptr;
        const std::string scope = global ? "Global" : "Local";
        switch (GetParam().as) {
            case As::Bool:
                // The two getters are different types, so one branch is cast to the shared base to
                // give the conditional a common type.
                b = global ? static_cast<nyxValue_Block*>(Add<GetGlobalVar_asBool_nyxBlock>())
                           : Add<GetLocalVar_asBool_nyxBlock>();
                path = "Get " + scope + " Bool";
                break;
            case As::Int:
                b = global ? static_cast<nyxValue_Block*>(Add<GetGlobalVar_asInt_nyxBlock>())
                           : Add<GetLocalVar_asInt_nyxBlock>();
                path = "Get " + scope + " Int";
                break;
            case As::Float:
                b = global ? static_cast<nyxValue_Block*>(Add<GetGlobalVar_asFloat_nyxBlock>())
                           : Add<GetLocalVar_asFloat_nyxBlock>();
                path = "Get " + scope + " Float";
                break;
        }
        // For a local Int this makes "Variables/Local Variables/Get Local Int".
        path = "Variables/" + scope + " Variables/" + path;
        // The stored field, set as a loaded program sets it.
        EXPECT_TRUE(platform::Registry::SetField(*b, "varName", Variant("v")));
        return b;
    }
};

TEST_P(Getters, ConvertOrReportTheTypeInBothScopes) {
    const GetCase& c = GetParam();
    std::string localPath, globalPath;
    nyxValue_Block* local = Getter(false, localPath);
    nyxValue_Block* global = Getter(true, globalPath);
    // The same value goes into the store and, in the next line, into the component, so both
    // getters must give the same answer.
    GlobalStore({Var("v", c.stored)});
    Build({local, global}, {Var("v", c.stored)});
    for (auto [b, path] : {std::pair{local, localPath}, std::pair{global, globalPath}}) {
        // Run is called first for its result; the value is then asked for separately, as it must
        // hold after a failure too.
        const BlockReturn r = b->Run(BlockReturn::OK);
        EXPECT_EQ(b->RunAndGetValue(), c.expected) << path;
        if (c.typeInError.empty()) {
            EXPECT_EQ(r, BlockReturn::OK) << path;
        } else {
            EXPECT_EQ(r, BlockReturn::Error) << path;
            // The path is part of the check, so the message of one scope cannot stand in for a
            // missing one in the other.
            EXPECT_TRUE(LoggedError(path, "The variable value can't be converted [v] [" + c.typeInError + "]")) << path;
        }
    }
}

// A number loses its fraction without rounding: 2.9 becomes 2. ZeroAsBool and NoneAsBool both end
// with false, but 0 is a valid conversion while none is an error that names SystemObject, so only
// the result and the log tell them apart. The last argument names each test after its case;
// GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    All, Getters,
    ::testing::Values(GetCase{"TextAsInt", Variant("12"), As::Int, Variant(int32_t{12}), ""},
                      GetCase{"LettersAsInt", Variant("abc"), As::Int, Variant(int32_t{0}), "String"},
                      GetCase{"FloatAsIntTruncates", Variant(2.9f), As::Int, Variant(int32_t{2}), ""},
                      GetCase{"BoolAsFloat", Variant(true), As::Float, Variant(1.0f), ""},
                      GetCase{"VectorAsFloat", Variant(platform::Vector3(1, 2, 3)), As::Float, Variant(0.0f),
                              "Vector3"},
                      GetCase{"ZeroAsBool", Variant(int32_t{0}), As::Bool, Variant(false), ""},
                      GetCase{"WordAsBool", Variant("True"), As::Bool, Variant(true), ""},
                      GetCase{"NoneAsBool", Variant(), As::Bool, Variant(false), "SystemObject"}),
    [](const auto& info) { return info.param.name; });

TEST_F(BlockFixture, MissingVariableFailsOnceAndThenKeepsItsFailureValue) {
    auto* local = Add<GetLocalVar_asInt_nyxBlock>();
    local->varName = "later";
    auto* global = Add<GetGlobalVar_asInt_nyxBlock>();
    global->varName = "later";
    // An empty store, so the global getter fails for the missing variable and not for a missing
    // store.
    GlobalStore({});
    Build({local, global});
    EXPECT_EQ(local->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(global->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Variables/Local Variables/Get Local Int", "The variable could not be found [later]"));
    EXPECT_TRUE(LoggedError("Variables/Global Variables/Get Global Int", "The variable could not be found [later]"));
    // The variables now exist with the value 5, yet the getters go on answering 0: after the
    // failure they do not look again.
    cirq->SetLocalVarValue("later", Variant(int32_t{5}));
    cirq->SetGlobalVarValue("later", Variant(int32_t{5}));
    EXPECT_EQ(local->RunAndGetInt(), 0);
    EXPECT_EQ(global->RunAndGetInt(), 0);
}

TEST_F(BlockFixture, GlobalGetterWithoutAStoreFails) {
    auto* global = Add<GetGlobalVar_asFloat_nyxBlock>();
    global->varName = "speed";
    // No GlobalStore call comes before this, and that alone makes the read fail, whatever the
    // variable's name.
    Build({global});
    EXPECT_EQ(global->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Variables/Global Variables/Get Global Float",
                            "The nyxCirqGlobal object was not found [speed]"));
}

TEST_F(BlockFixture, ResolvedVariableFollowsTheHostsValue) {
    auto* early = Add<GetLocalVar_asInt_nyxBlock>();
    early->varName = "hp";
    // Not defined when the program starts: found by the first run that needs it.
    auto* late = Add<GetLocalVar_asFloat_nyxBlock>();
    late->varName = "speed";
    auto* global = Add<GetGlobalVar_asBool_nyxBlock>();
    global->varName = "night";
    GlobalStore({Var("night", Variant(false))});
    // Only early is part of the program. The other two are run directly by the reads below, so
    // their first lookup happens there.
    Build({early}, {Var("hp", Variant(int32_t{3}))});
    EXPECT_EQ(early->RunAndGetInt(), 3);
    cirq->SetLocalVarValue("hp", Variant(int32_t{8}));
    // The second read gives the new number, so what the block keeps between runs is the variable
    // and not its value. The float and Boolean reads below show the same for a late lookup and for
    // the store.
    EXPECT_EQ(early->RunAndGetInt(), 8);
    cirq->SetLocalVarValue("speed", Variant(1.5f));
    EXPECT_FLOAT_EQ(late->RunAndGetFloat(), 1.5f);
    cirq->SetLocalVarValue("speed", Variant(2.5f));
    EXPECT_FLOAT_EQ(late->RunAndGetFloat(), 2.5f);
    EXPECT_FALSE(global->RunAndGetBool());
    cirq->SetGlobalVarValue("night", Variant(true));
    EXPECT_TRUE(global->RunAndGetBool());
}

TEST_F(BlockFixture, RebuiltLocalTableIsLookedUpAgain) {
    auto* get = Add<GetLocalVar_asInt_nyxBlock>();
    get->varName = "hp";
    Build({get}, {Var("hp", Variant(int32_t{3}))});
    EXPECT_EQ(get->RunAndGetInt(), 3);
    // Re-creating the component rebuilds its table from the defined variables.
    cirq->vars = {Var("hp", Variant(int32_t{7}))};
    // The new table holds another variable under the same name. A getter that kept the old one
    // would still answer 3.
    cirq->OnCreated();
    EXPECT_EQ(get->RunAndGetInt(), 7);
}

TEST_F(BlockFixture, TargetReadsAnotherHostOrFails) {
    nyxCirq* other = Other("Other", {Var("hp", Variant(int32_t{42}))});
    auto* there = Add<GetLocalVar_asInt_nyxBlock>();
    there->varName = "hp";
    auto* otherRef = Add<nyxCirq_Value>();
    otherRef->value = other;
    there->target = otherRef;
    auto* nowhere = Add<GetLocalVar_asBool_nyxBlock>();
    nowhere->varName = "hp";
    // A holder without a value: the target is set but names no host. That must fail, and not fall
    // back to the block's own component, where "hp" is 1.
    nowhere->target = Add<nyxCirq_Value>();
    Build({there, nowhere}, {Var("hp", Variant(int32_t{1}))});
    EXPECT_EQ(there->RunAndGetInt(), 42);
    // Points the same getter at its own component. It must drop the variable it found on the other
    // host, so 42 changes to 1.
    otherRef->value = cirq;
    EXPECT_EQ(there->RunAndGetInt(), 1);
    EXPECT_EQ(nowhere->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Variables/Local Variables/Get Local Bool", "The Target is invalid [hp]"));
}

TEST_F(BlockFixture, CountingProgramAddsIntoALocalVariable) {
    // repeat 4 { sum = sum + 3; if sum > 10 { sum = 0 } }
    auto* loop = Add<RepeatCountLoop_nyxBlock>();
    loop->count = Int(4);
    auto* add = Add<SetLocalVar_nyxBlock>();
    add->varName = "sum";
    auto* plus = Add<Int_A_plus_B_nyxBlock>();
    auto* read = Add<GetLocalVar_asInt_nyxBlock>();
    read->varName = "sum";
    plus->a = read;
    plus->b = Int(3);
    add->toValue = plus;
    auto* over = Add<IfCondition_nyxBlock>();
    auto* bigger = Add<IsBiggerComparison_nyxBlock>();
    // A second getter for the condition, run after the sum was written, so the test against 10
    // sees the new total.
    auto* readAgain = Add<GetLocalVar_asInt_nyxBlock>();
    readAgain->varName = "sum";
    bigger->var1 = readAgain;
    bigger->var2 = Int(10);
    over->val = bigger;
    auto* reset = Add<SetLocalVar_nyxBlock>();
    reset->varName = "sum";
    reset->toValue = Int(0);
    Children(*over, {reset});
    // The addition comes before the test in each round. Only blocks that run as steps are listed;
    // plus, bigger and the getters are reached through the fields that use them.
    Children(*loop, {add, over});
    Build({loop}, {Var("sum", Variant(int32_t{0}))});
    Go();
    EXPECT_EQ(cirq->GetLocalVarValue("sum"), Variant(int32_t{0}));  // 3, 6, 9, 12 -> 0
    // Another start moves the reset to the third round, so the last round adds to 0 again and the
    // final value differs from the first run's.
    cirq->SetLocalVarValue("sum", Variant(int32_t{2}));
    Go();
    EXPECT_EQ(cirq->GetLocalVarValue("sum"), Variant(int32_t{3}));  // 5, 8, 11 -> 0, 3
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(BlockFixture, EmptyVariableNamesAreInvalidAfterLoading) {
    auto* local = Add<GetLocalVar_asFloat_nyxBlock>();
    local->varName.clear();
    auto* global = Add<GetGlobalVar_asBool_nyxBlock>();
    global->varName.clear();
    // The program is built but not run, so both errors must come from the check made on creation.
    Build({local, global});
    EXPECT_FALSE(local->blockIsValid);
    EXPECT_FALSE(global->blockIsValid);
    EXPECT_TRUE(LoggedError("Variables/Local Variables/Get Local Float", "The Variable Name must be set."));
    EXPECT_TRUE(LoggedError("Variables/Global Variables/Get Global Bool", "The Variable Name must be set."));
}

}  // namespace
}  // namespace blocktest
