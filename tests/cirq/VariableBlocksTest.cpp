// The variable blocks, run inside live programs: which scope each writes,
// what they create, their failures, and that a block that remembered a
// variable follows its host when the host or its table changes.
#include "cirq/VariableBlocks.h"
#include "cirq/nyxCirqGlobal.h"
#include "foundation/nyxMetaData.h"
#include "tests/cirq/CirqTestUtil.h"

namespace cirqtest {
namespace {

using platform::LogLevel;
using platform::Variant;

// A plain object that carries metadata.
class MetaCarrier : public platform::Reflected, public nyxCommon::nyxMetaDataInterface {
    NYX_CLASS(MetaCarrier, platform::Reflected)
public:
    nyxCommon::nyxMetaDataMap map;
    nyxCommon::nyxMetaDataMap& AllMetaData() override { return map; }
};

class VariableBlocksTest : public CirqFixture {
protected:
    // One custom event "go" in state "Idle" on object "Obj"; `build` fills it.
    template <class F> nyxCirq* Program(F&& build) {
        auto s = State("Idle");
        auto e = MakeEvent<CustomEvent>("go", EventIdent::Custom);
        build(*e);
        event = e.get();
        s->AddEvent(e, nullptr);
        return MakeCirq("Obj", {s});
    }
    template <class B> B* Block(nyxEvent& e, const std::string& name) {
        B* b = e.AddBlock<B>();
        b->varName = name;
        return b;
    }
    template <class H, class V> H* Value(nyxEvent& e, nyxBlock* holder, V v) {
        H* h = e.AddBlock<H>();
        h->value = v;
        h->owner = holder;
        return h;
    }
    platform::SceneObject* StoreBlueprint() {
        platform::SceneObject* bp = engine->CreateBlueprint("GlobalsBP");
        auto quiet = std::make_shared<nyxVar>("quiet");
        quiet->SetValue(int32_t{0});
        quiet->persist = false;
        bp->AddComponent<nyxCirqGlobal>()->vars = {quiet};
        return bp;
    }
    nyxEvent* event = nullptr;
};

TEST_F(VariableBlocksTest, SetGlobalAppliesPersistOnlyToVariablesItCreates) {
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
    c->nyxCirqGlobalBlueprint = StoreBlueprint();
    c->RunEvent("go");
    nyxCirqGlobal* g = nyxCirqGlobal::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetVarValue("quiet"), Variant(int32_t{3}));
    EXPECT_FALSE(g->GetVariable("quiet")->persist);
    EXPECT_EQ(g->GetVariable("empty")->type, VariableType::SystemObject) << "no value sets none";
    EXPECT_EQ(g->EncodeVariables(false), "coins\x1E" "1\x1E" "7\x1F");
}

TEST_F(VariableBlocksTest, SetGlobalWithoutAStoreFailsAndStopsItsChain) {
    SetGlobalVar_nyxBlock* set = nullptr;
    nyxCirq* c = Program([&](nyxEvent& e) {
        set = Block<SetGlobalVar_nyxBlock>(e, "coins");
        SetChain(e, {set, Rec(e, "after")});
    });
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[Variables/Global Variables/Set Global Value] in [Obj/Idle/go]: The nyxCirqGlobal object "
                              "was not found [coins]"));
    EXPECT_FALSE(set->blockIsValid);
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
        target = Value<nyxCirq_Value>(e, there, other);
        there->target = target;
        there->toValue = Value<String_Value>(e, there, std::string("far"));
        SetChain(e, {self, there});
    });
    c->RunEvent("go");
    EXPECT_EQ(c->GetLocalVarValue("hp"), Variant(2.5f));
    EXPECT_TRUE(c->GetLocalVariable("hp")->persist);
    EXPECT_EQ(other->GetLocalVarValue("hp"), Variant("far"));
    EXPECT_FALSE(other->GetLocalVariable("hp")->persist);

    // The target now names another host: the write follows it.
    nyxCirq* third = MakeCirq("Third", {});
    target->value = third;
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
        set->stopAllOnError = false;
        SetChain(e, {set, Rec(e, "after")});
    });
    c->RunEvent("go");
    EXPECT_EQ(other->GetLocalVariable("hp")->type, VariableType::SystemObject);
    // The host it wrote to goes away: the block must not write through what it remembered.
    engine->DestroyNow(&other->gameObject());
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[Variables/Local Variables/Set Local Value] in [Obj/Idle/go]: The Target is invalid [hp]"));
    EXPECT_FALSE(set->blockIsValid);
    EXPECT_EQ(runs, (std::vector<std::string>{"after<0", "after<6"}));
}

TEST_F(VariableBlocksTest, SetLocalFollowsARebuiltTable) {
    // A host attached but not yet created: its table is rebuilt when it is.
    platform::SceneObject* o = engine->CreateObject("Late");
    auto made = std::make_unique<nyxCirq>();
    auto defined = std::make_shared<nyxVar>("hp");
    made->vars = {defined};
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
    c->RunEvent("go");
    engine->FinishCreation({o});
    value->value = 2;
    c->RunEvent("go");
    EXPECT_EQ(late->GetLocalVarValue("mana"), Variant(int32_t{2}));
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
        SetChain(e, {set});
    });
    c->RunEvent("go");
    EXPECT_EQ(event->GetTempVarValue("t"), Variant(platform::Vector2{1, 2}));
    EXPECT_FALSE(before->RunAndGetBool());
    // Stored data may have filled the holder's own field; the block ignores it.
    get->value = std::make_shared<nyxVar>("stale");
    nyxVar* made = get->RunAndGetVariable();
    ASSERT_NE(made, nullptr);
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
        target = Value<SystemObject_Value>(e, withValue, Variant(carrier));
        withValue->target = target;
        withValue->toValue = Value<Int_Value>(e, withValue, 3);
        withoutValue = Block<SetMeta_nyxBlock>(e, "blank");
        withoutValue->target = target;
        SetChain(e, {withValue, withoutValue});
    });
    c->RunEvent("go");
    ASSERT_NE(carrier->map.Find("level"), nullptr);
    EXPECT_EQ(carrier->GetMetaDataValue("level"), Variant(int32_t{3}));
    EXPECT_NE(carrier->map.Find("blank"), nullptr) << "the entry is made even though it refuses none";
    EXPECT_TRUE(withoutValue->blockIsValid);

    target->value = Variant(&c->gameObject());
    log->Clear();
    c->RunEvent("go");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[Variables/metaData/Set Value] in [Obj/Idle/go]: The Target is invalid"));
    EXPECT_FALSE(withValue->blockIsValid);
}

template <class B> nyxBlock* Unnamed(nyxEvent& e) {
    B* b = e.AddBlock<B>();
    b->varName.clear();
    return b;
}

struct NameCase {
    const char* what;
    nyxBlock* (*make)(nyxEvent&);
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
             static_cast<SetMeta_nyxBlock*>(b)->target = e.AddBlock<SystemObject_Value>();
             return b;
         },
         "[Variables/metaData/Set Value] in [Obj/Idle/go]: The name and target must be set."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        log->Clear();
        runs.clear();
        nyxBlock* b = nullptr;
        nyxCirq* c = Program([&](nyxEvent& e) {
            b = k.make(e);
            SetChain(e, {b, Rec(e, "after")});
        });
        EXPECT_FALSE(b->blockIsValid);
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{k.message});
        c->RunEvent("go");
        EXPECT_TRUE(runs.empty()) << "an invalid block stops its chain";
    }
}

}  // namespace
}  // namespace cirqtest
