#pragma once
// The shapes the block families of the actor folder share: a block on a
// target object (its own object when the target is not set), a block on that
// object's actor (or its class) that may keep the actor it found, the setter
// of an actor's property, the attribute blocks' common part, and blocks on
// one faction or on a pair of factions. A shape is not a block itself; a
// block derives from it through NYX_BLOCK and says only what is its own.
// Each shape names its base as Super: the registry follows that chain, and a
// block must still count as the value type it derives from.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "foundation/UniqueID.h"
#include "platform/core/Object.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/FactionFieldData.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

using nyxCirqKit::BlockDescription;
using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

// The actor a block found. Kept only while the actor lives and no slot has
// been loaded since: a load brings other objects and state, so the block
// looks again rather than act on what it found before.
class KeptActor {
public:
    Actor* Get();
    void Keep(Actor* actor);
    void Forget() { actor_ = nullptr; }

private:
    platform::Ref<Actor> actor_;
    uint64_t loads_ = 0;
};

// The attribute a block found, kept on the same terms, and only while it is
// still one of its actor's class attributes: loading a class (or making a
// new class copy) rebuilds them, and the old ones no longer count.
class KeptAttribute {
public:
    ActorAttribute* Get();
    void Keep(Actor* actor, const ActorAttributePtr& attrib);
    void Forget();

private:
    platform::Ref<Actor> actor_;
    platform::Ref<ActorClass> class_;
    ActorAttributePtr attrib_;
    uint64_t loads_ = 0;
};

// How many slot loads the global object has announced (the first call
// starts listening to it).
uint64_t SlotLoadCount();

namespace detail {

inline constexpr const char* kNoActor =
    "The Target is invalid. Could not find any nyxGame related Actor component on it.";
inline constexpr const char* kNoActorKillRestore =
    "The Target is invalid. Could not find the nyxGame related Actor component on it.";
inline constexpr const char* kFieldsNotSet = "All fields should be set.";

// The target's object, or the block's own object when the target is not set.
platform::SceneObject* TargetObject(nyxCirqKit::nyxBlock& b, nyxCirqKit::WorldObject_Value* target);
// The actor of the target object; none with `message` as the block's error.
Actor* FindActor(nyxCirqKit::nyxBlock& b, nyxCirqKit::WorldObject_Value* target, const char* message);
// The actor's class; none with the block's warning.
ActorClass* ClassOf(nyxCirqKit::nyxBlock& b, Actor& a);
// The creation step of a block that finds an actor.
void PrepareActorBlock(nyxCirqKit::nyxBlock& b, nyxCirqKit::WorldObject_Value* target, bool& cacheTarget);
// The error of an attribute block whose attribute is not on the actor.
void LogNoAttribute(nyxCirqKit::nyxBlock& b, const std::string& attribName, const Actor& a, bool prettyActorName);

// A target field that, left empty, means the block's own object.
nyxCirqKit::nyxBlockFieldAttribute TargetLabel(const char* name, const char* after = "");
nyxCirqKit::nyxBlockFieldAttribute CacheLabel();
nyxCirqKit::nyxBlockFieldAttribute InfluenceLabel();

// A picked faction wins: its identifier is made now and the text is dropped,
// so it is never run. False with `notSet` as the block's error when neither
// is given.
bool CheckFaction(nyxCirqKit::nyxBlock& b, nyxCirqKit::String_Value*& ident, const FactionFieldDataPtr& picked,
                  nyxCommon::UniqueIDPtr& id, const char* notSet);
// The runtime faction named by the text (run now) or by the picked identifier.
ActorFaction* ResolveFaction(nyxCirqKit::String_Value* ident, nyxGameObjectIdentifyingType identType,
                             const nyxCommon::UniqueIDPtr& id);
// The labels of one faction's text and of its picked faction; the text
// shows only while no faction is picked.
nyxCirqKit::nyxBlockFieldAttribute FactionTextLabel(const char* label, const char* pickedField);
nyxCirqKit::nyxBlockFieldAttribute PickedFactionLabel(const char* label);

// Runs an act that may answer a block result or nothing (which is OK).
template <class Act, class Arg> BlockReturn Outcome(Act& act, Arg& arg) {
    if constexpr (std::is_void_v<std::invoke_result_t<Act&, Arg&>>) {
        act(arg);
        return BlockReturn::OK;
    } else {
        return act(arg);
    }
}

}  // namespace detail

// A block on a target object: the target's, or the block's own object when
// the target is not set.
template <class Base> class TargetObjectBlock : public Base {
public:
    using Super = Base;
    nyxCirqKit::WorldObject_Value* target = nullptr;

protected:
    platform::SceneObject* TargetObject() { return detail::TargetObject(*this, target); }
    template <class D> static void TargetField(D& d, const char* label, const char* after = "") {
        d.Field("target", &TargetObjectBlock::target, detail::TargetLabel(label, after));
    }
};

// A block on the target object's actor, or on its class. A block on its own
// object always keeps what it finds: that object does not change.
template <class Base> class ActorBlock : public TargetObjectBlock<Base> {
public:
    using Super = TargetObjectBlock<Base>;
    bool cacheTarget = false;
    KeptActor actor;

    void Created() override { detail::PrepareActorBlock(*this, this->target, cacheTarget); }

protected:
    // Finds the actor (or takes the kept one), acts on it and keeps it for
    // the next run when the block caches its target.
    template <class Act> BlockReturn OnActor(Act&& act, const char* noActor = detail::kNoActor) {
        Actor* a = actor.Get();
        if (!a) a = detail::FindActor(*this, this->target, noActor);
        if (!a) return BlockReturn::Error;
        const BlockReturn r = detail::Outcome(act, *a);
        if (r != BlockReturn::OK) return r;
        if (cacheTarget) actor.Keep(a);
        else actor.Forget();
        return BlockReturn::OK;
    }
    // The same on the actor's class. An actor whose class is not made yet (a
    // persisted class comes with the actor's load) may have one later, so
    // the block stays valid.
    template <class Act> BlockReturn OnClass(Act&& act) {
        return OnActor([&](Actor& a) {
            ActorClass* c = detail::ClassOf(*this, a);
            return c ? detail::Outcome(act, *c) : BlockReturn::Error;
        });
    }
    template <class D> static void CacheField(D& d) {
        d.Field("cacheTarget", &ActorBlock::cacheTarget, detail::CacheLabel());
    }
    // The target field and the cache field, the stored order of most actor blocks.
    template <class D> static void TargetFields(D& d, const char* label, const char* after = "") {
        ActorBlock::TargetField(d, label, after);
        CacheField(d);
    }
};

// The setter half of a getter/setter pair of an actor's property (the
// getter is an ActorBlock on the value's type): a whole number to write,
// which must be set.
class ActorSetter : public ActorBlock<nyxCirqKit::nyxBlock> {
public:
    using Super = ActorBlock<nyxCirqKit::nyxBlock>;
    nyxCirqKit::Int_Value* val = nullptr;

    void Created() override {
        Super::Created();
        if (!val) Log(platform::LogType::Error, detail::kFieldsNotSet);
    }

protected:
    // Target, value and cache: the stored order of the setters.
    template <class D>
    static void SetterFields(D& d, const char* targetLabel, const char* after, const char* valueKind) {
        TargetField(d, targetLabel, after);
        d.Field("val", &ActorSetter::val, FieldLabel("to", valueKind));
        CacheField(d);
    }
};

// A block on one attribute of the target's actor, named by its text and
// ident type, and the value type it reads or writes.
template <class Base, ActorAttribute::ValueType kDefaultValueType = ActorAttribute::ValueType::Value>
class AttributeBlock : public TargetObjectBlock<Base> {
public:
    using Super = TargetObjectBlock<Base>;
    ActorAttribute::ValueType valueType = kDefaultValueType;
    std::string attribName;
    nyxGameObjectIdentifyingType identType = nyxGameObjectIdentifyingType::screenName;
    bool cacheTarget = false;
    KeptAttribute attrib;

    void Created() override { detail::PrepareActorBlock(*this, this->target, cacheTarget); }

protected:
    // Finds the attribute (or takes the kept one), acts on it and keeps it
    // when the block caches its target.
    template <class Act> BlockReturn OnAttribute(bool prettyActorName, Act&& act) {
        if (ActorAttribute* kept = attrib.Get()) {
            act(*kept);
            if (!cacheTarget) attrib.Forget();
            return BlockReturn::OK;
        }
        Actor* a = detail::FindActor(*this, this->target, detail::kNoActor);
        if (!a) return BlockReturn::Error;
        ActorClass* c = detail::ClassOf(*this, *a);
        if (!c) return BlockReturn::Error;
        ActorAttributePtr attr = c->GetAttribute(attribName, identType);
        if (!attr) {
            detail::LogNoAttribute(*this, attribName, *a, prettyActorName);
            return BlockReturn::Error;
        }
        act(*attr);
        if (cacheTarget) attrib.Keep(a, attr);
        return BlockReturn::OK;
    }
    // The value type, attribute, ident type and target, in their stored order.
    template <class D> static void AttributeFields(D& d, const char* identLabel, const char* targetLabel) {
        d.Field("valueType", &AttributeBlock::valueType, FieldLabel("Value Type"))
            .Field("attribName", &AttributeBlock::attribName, FieldLabel("Attribute", "Attribute Name - String"))
            .Field("identType", &AttributeBlock::identType, FieldLabel(identLabel));
        AttributeBlock::TargetField(d, targetLabel);
    }
    template <class D> static void CacheField(D& d) {
        d.Field("cacheTarget", &AttributeBlock::cacheTarget, detail::CacheLabel());
    }
};

// A block that writes an amount to an attribute, optionally naming who
// caused it.
template <ActorAttribute::ValueType kDefaultValueType>
class AttributeWriter : public AttributeBlock<nyxCirqKit::nyxBlock, kDefaultValueType> {
public:
    using Super = AttributeBlock<nyxCirqKit::nyxBlock, kDefaultValueType>;
    nyxCirqKit::Float_Value* val = nullptr;
    nyxCirqKit::WorldObject_Value* influence = nullptr;

    void Created() override {
        Super::Created();
        if (!val) this->Log(platform::LogType::Error, detail::kFieldsNotSet);
    }

protected:
    platform::SceneObject* Influence() { return influence ? influence->RunAndGetWorldObject() : nullptr; }
    // Every field of a writer in its stored order.
    template <class D> static void WriterFields(D& d, const char* amountLabel, const char* amountKind) {
        AttributeWriter::AttributeFields(d, "Ident type", "of");
        d.Field("val", &AttributeWriter::val, FieldLabel(amountLabel, amountKind))
            .Field("influence", &AttributeWriter::influence, detail::InfluenceLabel());
        AttributeWriter::CacheField(d);
    }
};

// A block on one faction, named by a faction picked while authoring or by a
// text matched against the factions' descriptions; a picked faction wins.
// Factions are looked up on every run, so a text can name another faction
// each time.
template <class Base> class OneFactionBlock : public Base {
public:
    using Super = Base;
    nyxCirqKit::String_Value* factionIdent1 = nullptr;
    FactionFieldDataPtr faction1 = std::make_shared<FactionFieldData>();
    nyxGameObjectIdentifyingType identType1 = nyxGameObjectIdentifyingType::screenName;
    nyxCommon::UniqueIDPtr id1 = nyxCommon::UniqueID::Empty();

protected:
    bool CheckFaction1(const char* notSet) { return detail::CheckFaction(*this, factionIdent1, faction1, id1, notSet); }
    ActorFaction* Faction1() { return detail::ResolveFaction(factionIdent1, identType1, id1); }
    template <class D> static void FactionFields1(D& d, const char* label) {
        d.Field("factionIdent1", &OneFactionBlock::factionIdent1, detail::FactionTextLabel(label, "faction1"))
            .Field("faction1", &OneFactionBlock::faction1, detail::PickedFactionLabel(label))
            .Field("identType1", &OneFactionBlock::identType1, FieldLabel("Ident Type"));
    }
};

// A block on a pair of factions: the first one's status, variables and the
// like towards the second.
template <class Base> class FactionPairBlock : public OneFactionBlock<Base> {
public:
    using Super = OneFactionBlock<Base>;
    nyxCirqKit::String_Value* factionIdent2 = nullptr;
    FactionFieldDataPtr faction2 = std::make_shared<FactionFieldData>();
    nyxGameObjectIdentifyingType identType2 = nyxGameObjectIdentifyingType::screenName;
    nyxCommon::UniqueIDPtr id2 = nyxCommon::UniqueID::Empty();

protected:
    bool CheckPair() {
        return this->CheckFaction1("Faction 1 is not set.") &&
               detail::CheckFaction(*this, factionIdent2, faction2, id2, "Faction 2 is not set.");
    }
    // Both factions, or false with the block's error for the first missing.
    bool ResolvePair(ActorFaction*& f1, ActorFaction*& f2) {
        f1 = this->Faction1();
        if (!f1) {
            this->Log(platform::LogType::Error, "Faction 1 not found");
            return false;
        }
        f2 = detail::ResolveFaction(factionIdent2, identType2, id2);
        if (!f2) {
            this->Log(platform::LogType::Error, "Faction 2 not found");
            return false;
        }
        return true;
    }
    template <class D> static void PairFields(D& d, const char* label1, const char* label2) {
        FactionPairBlock::FactionFields1(d, label1);
        d.Field("factionIdent2", &FactionPairBlock::factionIdent2, detail::FactionTextLabel(label2, "faction2"))
            .Field("faction2", &FactionPairBlock::faction2, detail::PickedFactionLabel(label2))
            .Field("identType2", &FactionPairBlock::identType2, FieldLabel("Ident Type"));
    }
};

}  // namespace nyxGame
