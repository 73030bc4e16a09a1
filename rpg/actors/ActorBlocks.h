#pragma once
// The actor, attribute and level blocks (menu "Character" / "Actor (nyxRPG)",
// and "Common (nyxRPG)" for the two questions about any object). Twelve of
// them work on the actor named by their target field, or on their own
// object's actor, and may keep what they found for the next runs.

#include <cstdint>
#include <string>

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "platform/core/Object.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorClass.h"
#include "services/CommonDefinitionData.h"

namespace platform {
class Registry;
}

namespace nyxGame {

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

// The fields every attribute block has, in their stored order.
#define NYX_ATTRIBUTE_BLOCK_FIELDS(defaultValueType)                                                \
    ActorAttribute::ValueType valueType = ActorAttribute::ValueType::defaultValueType;              \
    std::string attribName;                                                                         \
    nyxGameObjectIdentifyingType identType = nyxGameObjectIdentifyingType::screenName;              \
    nyxCirqKit::WorldObject_Value* target = nullptr;

class ActorAttribute_Change_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ActorAttribute_Change_nyxBlock, nyxCirqKit::nyxBlock)
public:
    NYX_ATTRIBUTE_BLOCK_FIELDS(ConsumableValue)
    nyxCirqKit::Float_Value* val = nullptr;
    nyxCirqKit::WorldObject_Value* influence = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptAttribute attrib;
};

class ActorAttribute_Get_nyxBlock : public nyxCirqKit::Float_Value {
    NYX_CLASS(ActorAttribute_Get_nyxBlock, nyxCirqKit::Float_Value)
public:
    NYX_ATTRIBUTE_BLOCK_FIELDS(Value)
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptAttribute attrib;
};

class ActorAttribute_Set_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ActorAttribute_Set_nyxBlock, nyxCirqKit::nyxBlock)
public:
    NYX_ATTRIBUTE_BLOCK_FIELDS(Value)
    nyxCirqKit::Float_Value* val = nullptr;
    nyxCirqKit::WorldObject_Value* influence = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptAttribute attrib;
};

#undef NYX_ATTRIBUTE_BLOCK_FIELDS

class ActorLevel_Get_nyxBlock : public nyxCirqKit::Int_Value {
    NYX_CLASS(ActorLevel_Get_nyxBlock, nyxCirqKit::Int_Value)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Actor_GetEssential_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(Actor_GetEssential_nyxBlock, nyxCirqKit::Bool_Value)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Actor_Kill_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(Actor_Kill_nyxBlock, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Actor_Respawned_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(Actor_Respawned_nyxBlock, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Get_XPNeeded_nyxBlock : public nyxCirqKit::Float_Value {
    NYX_CLASS(Get_XPNeeded_nyxBlock, nyxCirqKit::Float_Value)
public:
    nyxCirqKit::Int_Value* lv = nullptr;
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class StatusToPlayer_Get_nyxBlock : public nyxCirqKit::Int_Value {
    NYX_CLASS(StatusToPlayer_Get_nyxBlock, nyxCirqKit::Int_Value)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class ActorLevel_Set_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(ActorLevel_Set_nyxBlock, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    nyxCirqKit::Int_Value* val = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Actor_SetEssential_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(Actor_SetEssential_nyxBlock, nyxCirqKit::nyxBlock)
public:
    enum class SetTo : int32_t { Essential = 0, NonEssential = 1 };
    nyxCirqKit::WorldObject_Value* target = nullptr;
    SetTo setto = SetTo::Essential;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class StatusToPlayer_Set_nyxBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(StatusToPlayer_Set_nyxBlock, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    nyxCirqKit::Int_Value* val = nullptr;
    bool cacheTarget = false;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    KeptActor actor;
};

class Is_Actor_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(Is_Actor_nyxBlock, nyxCirqKit::Bool_Value)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class Is_NPC_nyxBlock : public nyxCirqKit::Bool_Value {
    NYX_CLASS(Is_NPC_nyxBlock, nyxCirqKit::Bool_Value)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

// Registers these blocks and the faction blocks (module nyxRPG).
void registerActorBlocks(platform::Registry& registry);

}  // namespace nyxGame
