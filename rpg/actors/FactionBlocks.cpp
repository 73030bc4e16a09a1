#include "rpg/actors/FactionBlocks.h"

#include <exception>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorFactionManager.h"
#include "services/GameBlockSetup.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using nyxCirqKit::nyxBlock;
using nyxCirqKit::nyxVar;
using nyxCirqKit::VariableType;
using platform::LogType;

namespace {

constexpr const char* kNoActor = "The Target is invalid. Could not find any nyxGame related Actor component on it.";

// A picked faction wins: its identifier is made now and the text is dropped,
// so it is never run.
bool CheckFaction(nyxBlock& b, nyxCirqKit::String_Value*& ident, const FactionFieldDataPtr& picked,
                  nyxCommon::UniqueIDPtr& id, const char* notSet) {
    if (picked && picked->IsValid()) {
        id = std::make_shared<nyxCommon::UniqueID>(picked->id);
        ident = nullptr;
        return true;
    }
    if (ident) return true;
    b.Log(LogType::Error, notSet);
    return false;
}

ActorFaction* ResolveFaction(nyxCirqKit::String_Value* ident, nyxGameObjectIdentifyingType identType,
                             const nyxCommon::UniqueIDPtr& id) {
    ActorFactionManager* manager = ActorFactionManager::Instance();
    if (!manager) return nullptr;
    if (ident) return manager->GetRuntimeByIdent(ident->RunAndReadString(), identType);
    return manager->GetRuntimeById(id);
}

template <class B> bool CheckPair(B& b) {
    return CheckFaction(b, b.factionIdent1, b.faction1, b.id1, "Faction 1 is not set.") &&
           CheckFaction(b, b.factionIdent2, b.faction2, b.id2, "Faction 2 is not set.");
}

template <class B> bool ResolvePair(B& b, ActorFaction*& f1, ActorFaction*& f2) {
    f1 = ResolveFaction(b.factionIdent1, b.identType1, b.id1);
    if (!f1) {
        b.Log(LogType::Error, "Faction 1 not found");
        return false;
    }
    f2 = ResolveFaction(b.factionIdent2, b.identType2, b.id2);
    if (!f2) {
        b.Log(LogType::Error, "Faction 2 not found");
        return false;
    }
    return true;
}

// The variable readers do not need the global object.
template <class B> void CheckReader(B& b) {
    b.blockIsValid = true;
    if (b.varName.empty()) {
        b.Log(LogType::Error, "The Variable Name must be set.");
        return;
    }
    CheckPair(b);
}

const char* TypeName(VariableType t) {
    const char* name = nyxCirqKit::VariableTypeName(t);
    return name ? name : "";
}

// A typed reader's run: every failure after the factions were found leaves
// the member's default in the value.
template <class B, class V, class Convert> BlockReturn ReadTyped(B& b, const V& fallback, Convert&& convert) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(b, f1, f2)) return BlockReturn::Error;
    nyxVar* v = f1->GetFactionVariable(b.varName, *f2);
    if (!v) {
        b.value = fallback;
        b.Log(LogType::Error, "The variable could not be found [" + b.varName + "]");
        return BlockReturn::Error;
    }
    try {
        if (convert(*v, b.value)) return BlockReturn::OK;
    } catch (const std::exception& e) {
        b.value = fallback;
        b.Log(LogType::Error, e.what());
        return BlockReturn::Error;
    }
    b.value = fallback;
    b.Log(LogType::Error,
          "The variable value can't be converted [" + b.varName + "] [" + std::string(TypeName(v->type)) + "]");
    return BlockReturn::Error;
}

// Conversions into the holders' values, by the variable's own rules.
template <class T, class Out> auto Into(bool (nyxVar::*tryGet)(T&) const) {
    return [tryGet](const nyxVar& v, Out& out) {
        T got{};
        const bool ok = (v.*tryGet)(got);
        out = got;
        return ok;
    };
}

}  // namespace

// ---- status ----

void Faction_GetStatus_nyxBlock::Created() {
    SetupGameBlock(*this);
    CheckPair(*this);
}

BlockReturn Faction_GetStatus_nyxBlock::Run(BlockReturn) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(*this, f1, f2)) return BlockReturn::Error;
    value = static_cast<int32_t>(f1->GetStatusTowards(*f2)) + 1;
    return BlockReturn::OK;
}

void Faction_SetStatus_nyxBlock::Created() {
    SetupGameBlock(*this);
    CheckPair(*this);
}

BlockReturn Faction_SetStatus_nyxBlock::Run(BlockReturn) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(*this, f1, f2)) return BlockReturn::Error;
    f1->SetStatusTowards(*f2, status);
    return BlockReturn::OK;
}

// ---- membership ----

namespace {

template <class B> void CheckMembership(B& b) {
    SetupGameBlock(b);
    CheckFaction(b, b.factionIdent1, b.faction1, b.id1, "Faction is not set.");
}

// The actor's own messages are suppressed: joining twice or leaving a
// faction the actor is not in is silent.
template <class B> BlockReturn ChangeMembership(B& b, bool join) {
    ActorFaction* f = ResolveFaction(b.factionIdent1, b.identType1, b.id1);
    if (!f) {
        b.Log(LogType::Error, "Faction not found");
        return BlockReturn::Error;
    }
    platform::SceneObject* o = b.target ? b.target->RunAndGetWorldObject()
                                        : (b.owningCirq ? b.owningCirq->owner() : nullptr);
    Actor* a = o ? o->GetComponent<Actor>() : nullptr;
    if (!a) {
        b.Log(LogType::Error, kNoActor);
        return BlockReturn::Error;
    }
    if (join) a->JoinFaction(f->id, true);
    else a->LeaveFaction(f->id, true);
    return BlockReturn::OK;
}

}  // namespace

void Faction_JOIN_nyxBlock::Created() { CheckMembership(*this); }
BlockReturn Faction_JOIN_nyxBlock::Run(BlockReturn) { return ChangeMembership(*this, true); }

void Faction_LEAVEnyxBlock::Created() { CheckMembership(*this); }
BlockReturn Faction_LEAVEnyxBlock::Run(BlockReturn) { return ChangeMembership(*this, false); }

// ---- variables ----

void FactionVar_nyxBlock::Created() { CheckReader(*this); }

BlockReturn FactionVar_nyxBlock::Run(BlockReturn) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(*this, f1, f2)) return BlockReturn::Error;
    nyxVar* v = f1->GetFactionVariable(varName, *f2);
    // The faction's lists own their variables; the block shares the one found.
    nyxCirqKit::nyxVarPtr shared = v ? std::static_pointer_cast<nyxVar>(v->weak_from_this().lock()) : nullptr;
    if (!shared) {
        Log(LogType::Error, "Block Error");
        return BlockReturn::Error;
    }
    value = std::move(shared);
    return BlockReturn::OK;
}

void GetFactionVar_nyxBlock::Created() { CheckReader(*this); }

BlockReturn GetFactionVar_nyxBlock::Run(BlockReturn) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(*this, f1, f2)) return BlockReturn::Error;
    value = f1->GetFactionVarValue(varName, *f2);
    return BlockReturn::OK;
}

void SetFactionVar_nyxBlock::Created() {
    SetupGameBlock(*this);
    if (varName.empty()) {
        Log(LogType::Error, "The Variable Name should be set.");
        return;
    }
    CheckPair(*this);
}

BlockReturn SetFactionVar_nyxBlock::Run(BlockReturn) {
    ActorFaction* f1 = nullptr;
    ActorFaction* f2 = nullptr;
    if (!ResolvePair(*this, f1, f2)) return BlockReturn::Error;
    const platform::Variant v = toValue ? toValue->RunAndGetValue() : platform::Variant();
    f1->SetFactionVarValue(varName, v, *f2);
    return BlockReturn::OK;
}

// ---- typed readers ----

void GetFactionVar_asBool_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asBool_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, false, Into<bool, bool>(&nyxVar::TryGetBool));
}

void GetFactionVar_asInt_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asInt_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, int32_t{0}, Into<int32_t, int32_t>(&nyxVar::TryGetInt));
}

void GetFactionVar_asFloat_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asFloat_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, 0.0f, Into<float, float>(&nyxVar::TryGetFloat));
}

void GetFactionVar_asString_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asString_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, std::string(), [](const nyxVar& v, std::string& out) {
        out = v.ToString();
        return true;
    });
}

void GetFactionVar_asColor_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asColor_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Color{0, 0, 0, 1},
                     Into<platform::Color, platform::Color>(&nyxVar::TryGetColor));
}

void GetFactionVar_asRect_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asRect_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Rect{}, Into<platform::Rect, platform::Rect>(&nyxVar::TryGetRect));
}

void GetFactionVar_asVector2_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asVector2_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Vector2{},
                     Into<platform::Vector2, platform::Vector2>(&nyxVar::TryGetVector2));
}

void GetFactionVar_asVector3_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asVector3_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Vector3{},
                     Into<platform::Vector3, platform::Vector3>(&nyxVar::TryGetVector3));
}

void GetFactionVar_asWorldObject_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asWorldObject_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Ref<platform::SceneObject>(),
                     Into<platform::SceneObject*, platform::Ref<platform::SceneObject>>(&nyxVar::TryGetWorldObject));
}

void GetFactionVar_asAssetObject_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asAssetObject_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Ref<platform::Object>(),
                     Into<platform::Object*, platform::Ref<platform::Object>>(&nyxVar::TryGetAssetObject));
}

void GetFactionVar_asComponent_nyxBlock::Created() { CheckReader(*this); }
BlockReturn GetFactionVar_asComponent_nyxBlock::Run(BlockReturn) {
    return ReadTyped(*this, platform::Ref<platform::Component>(),
                     [](const nyxVar& v, platform::Ref<platform::Component>& out) {
                         // Only an engine object held as such can be a component here.
                         if (v.type != VariableType::AssetObject || !v.uObjValue) return false;
                         platform::Component* c = nullptr;
                         const bool ok = v.TryGetComponent(c);
                         out = c;
                         return ok;
                     });
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;
using nyxCirqKit::nyxBlockFieldAttribute;

constexpr nyxCirqKit::BlockMenuGroup Menu{"Character", "Factions (nyxRPG)"};

// The text field shows only while no faction is picked.
template <class B>
void FactionFields(platform::ClassBuilder<B>& c, const std::string& n, const char* label,
                   nyxCirqKit::String_Value* B::*ident, FactionFieldDataPtr B::*picked,
                   nyxGameObjectIdentifyingType B::*identType) {
    nyxBlockFieldAttribute text = FieldLabel(label, "Faction Ident - String", "", "-picked-");
    text.ShowIfTargetFieldInvalid = "faction" + n;
    c.Field("factionIdent" + n, ident)
        .FieldAttribute(text)
        .Field("faction" + n, picked)
        .FieldAttribute(FieldLabel(label, "Faction", "", "-invalid-"))
        .Field("identType" + n, identType)
        .FieldAttribute(FieldLabel("Ident Type"));
}

template <class B> void FactionOne(platform::ClassBuilder<B>& c, const char* label) {
    FactionFields(c, "1", label, &B::factionIdent1, &B::faction1, &B::identType1);
}

template <class B> void FactionPair(platform::ClassBuilder<B>& c, const char* label1, const char* label2) {
    FactionOne(c, label1);
    FactionFields(c, "2", label2, &B::factionIdent2, &B::faction2, &B::identType2);
}

template <class B> void VariableName(platform::ClassBuilder<B>& c, const char* label) {
    c.Field("varName", &B::varName).FieldAttribute(FieldLabel(label, "Variable Name - String"));
}

template <class B> void Reader(platform::Registry& r, const char* className, const char* name, int32_t order,
                               const platform::TypeInfo* returns) {
    auto c = r.Class<B>(std::string("nyxGame.") + className, nyxCommon::kRpgModule);
    c.Attribute(Menu(name, BlockType::Variable, order, "A faction variable towards another faction, converted.",
                     returns));
    VariableName(c, "Variable");
    FactionPair(c, "of Faction", "towards");
}

nyxBlockFieldAttribute MemberTarget(const char* label) {
    return nyxCirqKit::SelfTargetLabel(label, "Target - GameObject");
}

}  // namespace

void registerFactionBlocks(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kRpgModule;
    using platform::TypeOf;

    auto picker = r.Class<FactionFieldData>("nyxGame.FactionFieldData", M)
                      .Field("id", &FactionFieldData::id)
                      .Field("cachedName", &FactionFieldData::cachedName);
    picker.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const FactionFieldData&>(src).Copy();
    };

    {
        auto c = r.Class<Faction_GetStatus_nyxBlock>("nyxGame.Faction_GetStatus_nyxBlock", M);
        c.Attribute(Menu("Get Status", BlockType::Variable, 0,
                         "The status of a faction towards another: 1 Friendly, 2 Neutral, 3 Hostile.",
                         &TypeOf<int32_t>()));
        FactionPair(c, "Status of", "towards");
    }
    {
        auto c = r.Class<Faction_SetStatus_nyxBlock>("nyxGame.Faction_SetStatus_nyxBlock", M);
        c.Attribute(Menu("Set Status", BlockType::Action, 1, "Set the status of a faction towards another."));
        FactionPair(c, "Set Status of", "towards");
        c.Field("status", &Faction_SetStatus_nyxBlock::status).FieldAttribute(FieldLabel("to"));
    }
    {
        auto c = r.Class<Faction_JOIN_nyxBlock>("nyxGame.Faction_JOIN_nyxBlock", M);
        c.Attribute(Menu("Join", BlockType::Action, 2, "Make an actor join a faction."));
        c.Field("target", &Faction_JOIN_nyxBlock::target).FieldAttribute(MemberTarget("Join"));
        FactionOne(c, "to Faction");
    }
    {
        auto c = r.Class<Faction_LEAVEnyxBlock>("nyxGame.Faction_LEAVEnyxBlock", M);
        c.Attribute(Menu("Leave", BlockType::Action, 3, "Make an actor leave a faction."));
        c.Field("target", &Faction_LEAVEnyxBlock::target).FieldAttribute(MemberTarget("Leave"));
        FactionOne(c, "Faction");
    }
    {
        auto c = r.Class<FactionVar_nyxBlock>("nyxGame.FactionVar_nyxBlock", M);
        c.Attribute(Menu("Faction Variable Value", BlockType::Variable, 4,
                         "The faction variable towards another faction itself.", &TypeOf<nyxVar>()));
        VariableName(c, "Variable");
        FactionPair(c, "of Faction", "towards");
    }
    {
        auto c = r.Class<GetFactionVar_nyxBlock>("nyxGame.GetFactionVar_nyxBlock", M);
        c.Attribute(Menu("Get Faction Variable Value", BlockType::Variable, 5,
                         "The value of a faction variable towards another faction; none when it does not exist."));
        VariableName(c, "Variable");
        FactionPair(c, "of Faction", "towards");
    }
    {
        auto c = r.Class<SetFactionVar_nyxBlock>("nyxGame.SetFactionVar_nyxBlock", M);
        c.Attribute(Menu("Set Variable Value", BlockType::Action, 6,
                         "Set a faction variable towards another faction."));
        VariableName(c, "Set Variable");
        c.Field("toValue", &SetFactionVar_nyxBlock::toValue).FieldAttribute(FieldLabel("to", "Value"));
        FactionPair(c, "of Faction", "towards");
    }

    Reader<GetFactionVar_asBool_nyxBlock>(r, "GetFactionVar_asBool_nyxBlock", "Get Faction Bool", 7, &TypeOf<bool>());
    Reader<GetFactionVar_asInt_nyxBlock>(r, "GetFactionVar_asInt_nyxBlock", "Get Faction Int", 8, &TypeOf<int32_t>());
    Reader<GetFactionVar_asFloat_nyxBlock>(r, "GetFactionVar_asFloat_nyxBlock", "Get Faction Float", 9,
                                           &TypeOf<float>());
    Reader<GetFactionVar_asString_nyxBlock>(r, "GetFactionVar_asString_nyxBlock", "Get Faction String", 10,
                                            &TypeOf<std::string>());
    Reader<GetFactionVar_asColor_nyxBlock>(r, "GetFactionVar_asColor_nyxBlock", "Get Faction Color", 11,
                                           &TypeOf<platform::Color>());
    Reader<GetFactionVar_asRect_nyxBlock>(r, "GetFactionVar_asRect_nyxBlock", "Get Faction Rect", 12,
                                          &TypeOf<platform::Rect>());
    Reader<GetFactionVar_asVector2_nyxBlock>(r, "GetFactionVar_asVector2_nyxBlock", "Get Faction Vector2", 13,
                                             &TypeOf<platform::Vector2>());
    Reader<GetFactionVar_asVector3_nyxBlock>(r, "GetFactionVar_asVector3_nyxBlock", "Get Faction Vector3", 14,
                                             &TypeOf<platform::Vector3>());
    Reader<GetFactionVar_asWorldObject_nyxBlock>(r, "GetFactionVar_asWorldObject_nyxBlock", "Get Faction WorldObject",
                                                 15, &TypeOf<platform::SceneObject>());
    Reader<GetFactionVar_asAssetObject_nyxBlock>(r, "GetFactionVar_asAssetObject_nyxBlock", "Get Faction AssetObject",
                                                 16, &TypeOf<platform::Object>());
    Reader<GetFactionVar_asComponent_nyxBlock>(r, "GetFactionVar_asComponent_nyxBlock", "Get Faction Component", 17,
                                               &TypeOf<platform::Component>());
}

}  // namespace nyxGame
