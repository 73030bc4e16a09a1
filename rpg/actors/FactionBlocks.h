/*
 * Turns faction lookups into script blocks through layered templates. A block's Created checks its
 * fields at set-up, and its Run resolves the factions first, then calls the ActorFaction or Actor
 * and answers OK or Error; value blocks leave their answer in `value`. The base templates carry
 * the checks, and the typed readers share ReadAs, so each of them supplies just a fallback and a
 * conversion. Direction matters in a pair: the first faction is the one asked or changed, and the
 * second is the one its status or variables are about.
 */
#pragma once
// The faction blocks (menu "Character" / "Factions (nyxRPG)"): the status of
// one faction towards another, the variables a faction keeps towards each
// other faction (as a variable, as any value, or as one value type), and an
// actor's membership. Each names its faction (or pair of factions) by a
// faction picked while authoring or by a text matched against the
// factions' descriptions; a picked faction wins. Factions are looked up on
// every run, so a text can name another faction each time.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxVar.h"
#include "foundation/Modules.h"
#include "rpg/actors/ActorBlockShapes.h"
#include "services/GameBlockSetup.h"

namespace platform {
class Registry;
}

namespace nyxGame {

namespace detail {
// The error of a faction variable whose value does not convert to the block's type.
void LogNotConverted(nyxCirqKit::nyxBlock& b, const std::string& varName, const nyxCirqKit::nyxVar& v);
}  // namespace detail

// Collects the blocks declared below under one name, which registerFactionBlocks hands to
// NYX_REGISTER_BLOCKS. A new block has to name this family to be registered along with them.
NYX_BLOCK_FAMILY(FactionFamily, "nyxGame", nyxCommon::kRpgModule)

inline constexpr nyxCirqKit::BlockMenuGroup FactionMenu{"Character", "Factions (nyxRPG)"};

// A faction pair block whose work goes through the global object.
template <class Base> class GameFactionPairBlock : public FactionPairBlock<Base> {
public:
    using Super = FactionPairBlock<Base>;
    void Created() override {
        SetupGameBlock(*this);
        this->CheckPair();
    }
};

// An actor joining or leaving a faction. The actor's own messages are
// suppressed: joining twice or leaving a faction the actor is not in is silent.
template <bool kJoin> class FactionMembershipBlock : public OneFactionBlock<TargetObjectBlock<nyxCirqKit::nyxBlock>> {
public:
    using Super = OneFactionBlock<TargetObjectBlock<nyxCirqKit::nyxBlock>>;
    void Created() override {
        SetupGameBlock(*this);
        this->CheckFaction1("Faction is not set.");
    }
    // Looks the faction up before the target, so an unknown faction ends the run with the target
    // untouched. This class stores neither the faction nor the actor between runs.
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f = this->Faction1();
        if (!f) {
            this->Log(platform::LogType::Error, "Faction not found");
            return BlockReturn::Error;
        }
        platform::SceneObject* o = this->TargetObject();
        // A missing target and a target without an Actor both end as null here and get the same
        // message.
        Actor* a = o ? o->GetComponent<Actor>() : nullptr;
        if (!a) {
            this->Log(platform::LogType::Error, detail::kNoActor);
            return BlockReturn::Error;
        }
        // Passes the faction's id, not the pointer. `true` turns the actor's own messages off, and
        // kJoin settles at compile time which of the two calls is built.
        if constexpr (kJoin) a->JoinFaction(f->id, true);
        else a->LeaveFaction(f->id, true);
        // Reported as OK even when the actor's membership did not change, as the outcome of the
        // call is not looked at.
        return BlockReturn::OK;
    }

protected:
    // The target is declared before the faction, which lets the two labels read as one sentence,
    // such as "Join ... to Faction ...".
    template <class D> static void MembershipFields(D& d, const char* targetLabel, const char* factionLabel) {
        FactionMembershipBlock::TargetField(d, targetLabel);
        FactionMembershipBlock::FactionFields1(d, factionLabel);
    }
};

// A block on a faction variable of one faction towards another. The readers
// do not need the global object.
template <class Base> class FactionVarBlock : public FactionPairBlock<Base> {
public:
    using Super = FactionPairBlock<Base>;
    // Must not be empty: Created reports an empty name and stops there.
    std::string varName = "var";

    void Created() override {
        this->blockIsValid = true;
        if (varName.empty()) {
            this->Log(platform::LogType::Error, "The Variable Name must be set.");
            return;
        }
        this->CheckPair();
    }

protected:
    template <class D> static void VariableFields(D& d, const char* label) {
        d.Field("varName", &FactionVarBlock::varName, FieldLabel(label, "Variable Name - String"));
        // The base class depends on a template parameter, so PairFields has to be named through
        // the class to be found.
        FactionVarBlock::PairFields(d, "of Faction", "towards");
    }
};

// A faction variable converted to the value type of the block. Every
// failure after the factions were found leaves the default in the value.
template <class ValueBase> class FactionVarReader : public FactionVarBlock<ValueBase> {
public:
    using Super = FactionVarBlock<ValueBase>;

protected:
    template <class D>
    static void ReaderFields(D& d, const char* name, int32_t order, const platform::TypeInfo* returns) {
        d.Menu(FactionMenu(name, BlockType::Variable, order, "A faction variable towards another faction, converted.",
                           returns));
        FactionVarReader::VariableFields(d, "Variable");
    }
    // `convert` answers false when the variable's value does not convert.
    template <class V, class Convert> BlockReturn ReadAs(const V& fallback, Convert&& convert) {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        // Failing here leaves `value` as it was before the run; the fallback is written just from
        // this point on.
        if (!this->ResolvePair(f1, f2)) return BlockReturn::Error;
        // The pointer belongs to the faction and is used within this run alone.
        nyxCirqKit::nyxVar* v = f1->GetFactionVariable(this->varName, *f2);
        if (!v) {
            // The fallback goes along with an Error result, so a caller that reads `value`
            // regardless gets a defined one, for the int reader 0.
            this->value = fallback;
            this->Log(platform::LogType::Error, "The variable could not be found [" + this->varName + "]");
            return BlockReturn::Error;
        }
        // Exceptions derived from std::exception that the conversion throws become an Error
        // result, with their text as the log message.
        try {
            if (convert(*v, this->value)) return BlockReturn::OK;
        } catch (const std::exception& e) {
            this->value = fallback;
            this->Log(platform::LogType::Error, e.what());
            return BlockReturn::Error;
        }
        // Needed because a conversion may have written to `value` before answering false, as the
        // ones made by Into do. With the int reader, a failed TryGetInt ends with 0 in `value`,
        // one log line with the variable's name and type, and Error.
        this->value = fallback;
        detail::LogNotConverted(*this, this->varName, *v);
        return BlockReturn::Error;
    }
    // A conversion by one of the variable's own TryGet rules.
    template <class T, class Out> static auto Into(bool (nyxCirqKit::nyxVar::*tryGet)(T&) const) {
        // Captures the member pointer by value, so the lambda may outlive this call. T is what the
        // TryGet rule fills and Out is what the block holds; they differ for engine objects, where
        // a raw pointer is stored into a Ref.
        return [tryGet](const nyxCirqKit::nyxVar& v, Out& out) {
            // Starts value-initialised (null for pointers, 0 for numbers, false for bools), so
            // nothing indeterminate is copied even when the rule leaves it alone.
            T got{};
            const bool ok = (v.*tryGet)(got);
            // Copied on failure too; ReadAs then puts the fallback in.
            out = got;
            return ok;
        };
    }
};

// ---- status ----

// Reports Friendly 1, Neutral 2, Hostile 3.
NYX_BLOCK(FactionFamily, Faction_GetStatus_nyxBlock, GameFactionPairBlock<nyxCirqKit::Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Get Status", BlockType::Variable, 0,
                           "The status of a faction towards another: 1 Friendly, 2 Neutral, 3 Hostile.",
                           &platform::TypeOf<int32_t>()));
        PairFields(d, "Status of", "towards");
    }
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        if (!ResolvePair(f1, f2)) return BlockReturn::Error;
        // Shifts the zero-based enum by one: Friendly 0 becomes 1, and Hostile 2 becomes 3. To
        // compare the result with a StatusTowardsOther, take 1 off first.
        value = static_cast<int32_t>(f1->GetStatusTowards(*f2)) + 1;
        return BlockReturn::OK;
    }
};

// Takes Friendly 0, Neutral 1, Hostile 2.
NYX_BLOCK(FactionFamily, Faction_SetStatus_nyxBlock, GameFactionPairBlock<nyxCirqKit::nyxBlock>) {
public:
    // Holds the enum itself and not a value block, so it is chosen while authoring and not
    // computed by a run.
    StatusTowardsOther status = StatusTowardsOther::Friendly;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Set Status", BlockType::Action, 1, "Set the status of a faction towards another."));
        PairFields(d, "Set Status of", "towards");
        d.Field("status", &Self::status, FieldLabel("to"));
    }
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        if (!ResolvePair(f1, f2)) return BlockReturn::Error;
        // Passes the enum as it is, with no shift by one as in the Get Status block.
        f1->SetStatusTowards(*f2, status);
        return BlockReturn::OK;
    }
};

// ---- membership ----

NYX_BLOCK(FactionFamily, Faction_JOIN_nyxBlock, FactionMembershipBlock<true>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Join", BlockType::Action, 2, "Make an actor join a faction."));
        MembershipFields(d, "Join", "to Faction");
    }
};

// No underscore before the suffix: stored programs name the class so.
NYX_BLOCK(FactionFamily, Faction_LEAVEnyxBlock, FactionMembershipBlock<false>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Leave", BlockType::Action, 3, "Make an actor leave a faction."));
        MembershipFields(d, "Leave", "Faction");
    }
};

// ---- variables ----

// Hands out the faction's own variable: changing it changes the faction's.
NYX_BLOCK(FactionFamily, FactionVar_nyxBlock, FactionVarBlock<nyxCirqKit::nyxVar_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Faction Variable Value", BlockType::Variable, 4,
                           "The faction variable towards another faction itself.",
                           &platform::TypeOf<nyxCirqKit::nyxVar>()));
        VariableFields(d, "Variable");
    }
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        if (!ResolvePair(f1, f2)) return BlockReturn::Error;
        nyxCirqKit::nyxVar* v = f1->GetFactionVariable(varName, *f2);
        // The faction's lists own their variables; the block shares the one found.
        nyxCirqKit::nyxVarPtr shared =
            v ? std::static_pointer_cast<nyxCirqKit::nyxVar>(v->weak_from_this().lock()) : nullptr;
        // Null either when the variable was not found or when no shared_ptr owns it, since locking
        // an unset weak_ptr gives null. Both cases get the same message and leave `value`
        // unchanged.
        if (!shared) {
            Log(platform::LogType::Error, "Block Error");
            return BlockReturn::Error;
        }
        // From here the block is a co-owner: the variable stays alive while `value` holds it, even
        // if the faction drops it.
        value = std::move(shared);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_nyxBlock, FactionVarBlock<nyxCirqKit::SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Get Faction Variable Value", BlockType::Variable, 5,
                           "The value of a faction variable towards another faction; none when it does not exist."));
        VariableFields(d, "Variable");
    }
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        if (!ResolvePair(f1, f2)) return BlockReturn::Error;
        // Answers OK whatever comes back, so a program tells a missing variable by the empty value
        // and not by the result. The typed readers answer Error in that case.
        value = f1->GetFactionVarValue(varName, *f2);
        return BlockReturn::OK;
    }
};

// Built on FactionPairBlock and not on FactionVarBlock, since it sets itself up through
// SetupGameBlock; that is why it declares a varName of its own.
NYX_BLOCK(FactionFamily, SetFactionVar_nyxBlock, FactionPairBlock<nyxCirqKit::nyxBlock>) {
public:
    std::string varName = "var";
    // Optional: when unset, an empty Variant is passed on as the new value.
    nyxCirqKit::nyxValue_Block* toValue = nullptr;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(FactionMenu("Set Variable Value", BlockType::Action, 6,
                           "Set a faction variable towards another faction."));
        d.Field("varName", &Self::varName, FieldLabel("Set Variable", "Variable Name - String"))
            .Field("toValue", &Self::toValue, FieldLabel("to", "Value"));
        PairFields(d, "of Faction", "towards");
    }
    void Created() override {
        SetupGameBlock(*this);
        if (varName.empty()) {
            Log(platform::LogType::Error, "The Variable Name should be set.");
            return;
        }
        CheckPair();
    }
    BlockReturn Run(BlockReturn) override {
        ActorFaction* f1 = nullptr;
        ActorFaction* f2 = nullptr;
        if (!ResolvePair(f1, f2)) return BlockReturn::Error;
        // Run after the pair is resolved, so an unknown faction ends the run before the value
        // block can have side effects.
        const platform::Variant v = toValue ? toValue->RunAndGetValue() : platform::Variant();
        f1->SetFactionVarValue(varName, v, *f2);
        return BlockReturn::OK;
    }
};

// ---- typed readers ----

NYX_BLOCK(FactionFamily, GetFactionVar_asBool_nyxBlock, FactionVarReader<nyxCirqKit::Bool_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Bool", 7, &platform::TypeOf<bool>());
    }
    BlockReturn Run(BlockReturn) override { return ReadAs(false, Into<bool, bool>(&nyxCirqKit::nyxVar::TryGetBool)); }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asInt_nyxBlock, FactionVarReader<nyxCirqKit::Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Int", 8, &platform::TypeOf<int32_t>());
    }
    BlockReturn Run(BlockReturn) override {
        return ReadAs(int32_t{0}, Into<int32_t, int32_t>(&nyxCirqKit::nyxVar::TryGetInt));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asFloat_nyxBlock, FactionVarReader<nyxCirqKit::Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Float", 9, &platform::TypeOf<float>());
    }
    BlockReturn Run(BlockReturn) override {
        return ReadAs(0.0f, Into<float, float>(&nyxCirqKit::nyxVar::TryGetFloat));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asString_nyxBlock, FactionVarReader<nyxCirqKit::String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction String", 10, &platform::TypeOf<std::string>());
    }
    BlockReturn Run(BlockReturn) override {
        // A lambda is used as ToString has no success flag. It answers true each time, so the
        // not-converted message can't occur here; a missing variable gives the empty string with
        // Error.
        return ReadAs(std::string(), [](const nyxCirqKit::nyxVar& v, std::string& out) {
            out = v.ToString();
            return true;
        });
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asColor_nyxBlock, FactionVarReader<nyxCirqKit::Color_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Color", 11, &platform::TypeOf<platform::Color>());
    }
    BlockReturn Run(BlockReturn) override {
        // Spelled out so that the fallback is opaque black, with alpha 1.
        return ReadAs(platform::Color{0, 0, 0, 1},
                      Into<platform::Color, platform::Color>(&nyxCirqKit::nyxVar::TryGetColor));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asRect_nyxBlock, FactionVarReader<nyxCirqKit::Rect_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Rect", 12, &platform::TypeOf<platform::Rect>());
    }
    BlockReturn Run(BlockReturn) override {
        return ReadAs(platform::Rect{}, Into<platform::Rect, platform::Rect>(&nyxCirqKit::nyxVar::TryGetRect));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asVector2_nyxBlock, FactionVarReader<nyxCirqKit::Vector2_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Vector2", 13, &platform::TypeOf<platform::Vector2>());
    }
    BlockReturn Run(BlockReturn) override {
        return ReadAs(platform::Vector2{},
                      Into<platform::Vector2, platform::Vector2>(&nyxCirqKit::nyxVar::TryGetVector2));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asVector3_nyxBlock, FactionVarReader<nyxCirqKit::Vector3_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Vector3", 14, &platform::TypeOf<platform::Vector3>());
    }
    BlockReturn Run(BlockReturn) override {
        // The fallback can pass for a real position, so a program needs the Error result to notice
        // a failed read.
        return ReadAs(platform::Vector3{},
                      Into<platform::Vector3, platform::Vector3>(&nyxCirqKit::nyxVar::TryGetVector3));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asWorldObject_nyxBlock, FactionVarReader<nyxCirqKit::WorldObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction WorldObject", 15, &platform::TypeOf<platform::SceneObject>());
    }
    BlockReturn Run(BlockReturn) override {
        // T is a raw pointer and Out a Ref, because TryGetWorldObject fills the pointer and the
        // block keeps the Ref. The fallback is an empty Ref.
        return ReadAs(platform::Ref<platform::SceneObject>(),
                      Into<platform::SceneObject*, platform::Ref<platform::SceneObject>>(
                          &nyxCirqKit::nyxVar::TryGetWorldObject));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asAssetObject_nyxBlock, FactionVarReader<nyxCirqKit::AssetObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction AssetObject", 16, &platform::TypeOf<platform::Object>());
    }
    BlockReturn Run(BlockReturn) override {
        return ReadAs(platform::Ref<platform::Object>(),
                      Into<platform::Object*, platform::Ref<platform::Object>>(&nyxCirqKit::nyxVar::TryGetAssetObject));
    }
};

NYX_BLOCK(FactionFamily, GetFactionVar_asComponent_nyxBlock, FactionVarReader<nyxCirqKit::Component_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        ReaderFields(d, "Get Faction Component", 17, &platform::TypeOf<platform::Component>());
    }
    BlockReturn Run(BlockReturn) override {
        // Written out and not made by Into, as the kind of variable is checked before
        // TryGetComponent is tried.
        return ReadAs(platform::Ref<platform::Component>(),
                      [](const nyxCirqKit::nyxVar& v, platform::Ref<platform::Component>& out) {
                          // Only an engine object held as such can be a component here.
                          if (v.type != nyxCirqKit::VariableType::AssetObject || !v.uObjValue) return false;
                          platform::Component* c = nullptr;
                          const bool ok = v.TryGetComponent(c);
                          // Stored before `ok` is returned; on false ReadAs replaces it with the
                          // empty Ref.
                          out = c;
                          return ok;
                      });
    }
};

// Registers the faction blocks and the faction picker (module nyxRPG).
void registerFactionBlocks(platform::Registry& registry);

}  // namespace nyxGame
