// Reading global and local variables as numbers and Booleans, and the
// variable a block resolved staying the one its host or store holds.
#include "blocks/CompareBlocks.h"
#include "blocks/FlowControlBlocks.h"
#include "blocks/NumberBlocks.h"
#include "blocks/VariableBlocks.h"
#include "cirq/FlowBlocks.h"
#include "cirq/VariableBlocks.h"
#include "cirq/nyxCirqGlobal.h"
#include "tests/blocks/BlockTestUtil.h"

namespace blocktest {
namespace {

enum class As { Bool, Int, Float };

struct GetCase {
    std::string name;
    Variant stored;
    As as;
    Variant expected;
    std::string typeInError;  // empty: the read succeeds
};

void PrintTo(const GetCase& c, std::ostream* os) { *os << c.name; }

class Getters : public BlockFixture, public ::testing::WithParamInterface<GetCase> {
protected:
    nyxValue_Block* Getter(bool global, std::string& path) {
        nyxValue_Block* b = nullptr;
        const std::string scope = global ? "Global" : "Local";
        switch (GetParam().as) {
            case As::Bool:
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
    GlobalStore({Var("v", c.stored)});
    Build({local, global}, {Var("v", c.stored)});
    for (auto [b, path] : {std::pair{local, localPath}, std::pair{global, globalPath}}) {
        const BlockReturn r = b->Run(BlockReturn::OK);
        EXPECT_EQ(b->RunAndGetValue(), c.expected) << path;
        if (c.typeInError.empty()) {
            EXPECT_EQ(r, BlockReturn::OK) << path;
        } else {
            EXPECT_EQ(r, BlockReturn::Error) << path;
            EXPECT_TRUE(LoggedError(path, "The variable value can't be converted [v] [" + c.typeInError + "]")) << path;
        }
    }
}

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
    GlobalStore({});
    Build({local, global});
    EXPECT_EQ(local->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_EQ(global->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(LoggedError("Variables/Local Variables/Get Local Int", "The variable could not be found [later]"));
    EXPECT_TRUE(LoggedError("Variables/Global Variables/Get Global Int", "The variable could not be found [later]"));
    cirq->SetLocalVarValue("later", Variant(int32_t{5}));
    cirq->SetGlobalVarValue("later", Variant(int32_t{5}));
    EXPECT_EQ(local->RunAndGetInt(), 0);
    EXPECT_EQ(global->RunAndGetInt(), 0);
}

TEST_F(BlockFixture, GlobalGetterWithoutAStoreFails) {
    auto* global = Add<GetGlobalVar_asFloat_nyxBlock>();
    global->varName = "speed";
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
    Build({early}, {Var("hp", Variant(int32_t{3}))});
    EXPECT_EQ(early->RunAndGetInt(), 3);
    cirq->SetLocalVarValue("hp", Variant(int32_t{8}));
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
    nowhere->target = Add<nyxCirq_Value>();
    Build({there, nowhere}, {Var("hp", Variant(int32_t{1}))});
    EXPECT_EQ(there->RunAndGetInt(), 42);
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
    auto* readAgain = Add<GetLocalVar_asInt_nyxBlock>();
    readAgain->varName = "sum";
    bigger->var1 = readAgain;
    bigger->var2 = Int(10);
    over->val = bigger;
    auto* reset = Add<SetLocalVar_nyxBlock>();
    reset->varName = "sum";
    reset->toValue = Int(0);
    Children(*over, {reset});
    Children(*loop, {add, over});
    Build({loop}, {Var("sum", Variant(int32_t{0}))});
    Go();
    EXPECT_EQ(cirq->GetLocalVarValue("sum"), Variant(int32_t{0}));  // 3, 6, 9, 12 -> 0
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
    Build({local, global});
    EXPECT_FALSE(local->blockIsValid);
    EXPECT_FALSE(global->blockIsValid);
    EXPECT_TRUE(LoggedError("Variables/Local Variables/Get Local Float", "The Variable Name must be set."));
    EXPECT_TRUE(LoggedError("Variables/Global Variables/Get Global Bool", "The Variable Name must be set."));
}

}  // namespace
}  // namespace blocktest
