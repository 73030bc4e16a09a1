#pragma once
// The handlers that turn item and skill announcements into events of the
// scripted component beside them, and the event kinds they run. Bags,
// equipment slots and items call EventHandler_Item directly with a Message;
// a skill calls EventHandler_Skills directly, and asks it, before it
// executes, whether its "On Validate" events allow it.

#include <cstdint>
#include <vector>

#include "cirq/nyxArgEventList.h"
#include "cirq/nyxEvent.h"
#include "cirq/nyxEventHandler.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class Actor;
class ActorItem;
class ActorSkill;
class Targetable;

// Idents of the kinds, as stored programs carry them.
namespace ItemSkillEventIdent {
inline constexpr const char* AddItemToBag = "On Add Item to Bag";
inline constexpr const char* RemoveItemFromBag = "On Remove Item from Bag";
inline constexpr const char* UseItemFromBag = "On Use Item from Bag";
inline constexpr const char* EquipItem = "On Equip Item";
inline constexpr const char* UnEquipItem = "On UnEquip Item";
inline constexpr const char* AddCurrency = "On Add Currency";
inline constexpr const char* RemoveCurrency = "On Remove Currency";
inline constexpr const char* SkillActivate = "On Skill Activate";
inline constexpr const char* SkillEffect = "On Skill Effect";
inline constexpr const char* SkillHit = "On Skill Hit";
inline constexpr const char* SkillSecondaryHit = "On Skill Secondary Hit";
inline constexpr const char* SkillProxyHit = "On Skill Proxy Hit";
inline constexpr const char* SkillFizzle = "On Skill Fizzle";
inline constexpr const char* Validate = "On Validate";
}  // namespace ItemSkillEventIdent

class EventHandler_Item : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Item, nyxCirqKit::nyxEventHandler)
public:
    // One announcement, made by the raiser.
    struct Message {
        platform::Ref<ActorItem> item;  // none for currency
        int32_t slot = 0;          // bag or equipment slot; for currency the amount, never negative
        platform::Ref<platform::SceneObject> owner;  // the bag's or the equipment's object
    };

    nyxCirqKit::nyxArgEventList<3> pickupEvents;
    nyxCirqKit::nyxArgEventList<3> removeEvents;
    nyxCirqKit::nyxArgEventList<3> useEvents;
    nyxCirqKit::nyxArgEventList<3> equipEvents;
    nyxCirqKit::nyxArgEventList<3> unequipEvents;
    nyxCirqKit::nyxArgEventList<2> addCurrencyEvents;
    nyxCirqKit::nyxArgEventList<2> remCurrencyEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    void OnItemAddedToBag(const Message& msg);
    void OnItemRemovedFromBag(const Message& msg);
    void OnItemUse(const Message& msg);
    void OnItemEquipped(const Message& msg);
    void OnItemUnEquipped(const Message& msg);
    void OnCurrencyAddedToBag(const Message& msg);
    void OnCurrencyRemovedFromBag(const Message& msg);

private:
    void RaiseItem(nyxCirqKit::nyxArgEventList<3>& list, const char* ident, bool inEquipment, const Message& msg);
    void RaiseCurrency(nyxCirqKit::nyxArgEventList<2>& list, const Message& msg);
};

class EventHandler_Skills : public nyxCirqKit::nyxEventHandler {
    NYX_CLASS(EventHandler_Skills, nyxCirqKit::nyxEventHandler)
public:
    nyxCirqKit::nyxArgEventList<6> activateEvents;
    nyxCirqKit::nyxArgEventList<8> effectEvents;
    nyxCirqKit::nyxArgEventList<8> hitEvents;
    nyxCirqKit::nyxArgEventList<8> hit2Events;
    nyxCirqKit::nyxArgEventList<8> hit3Events;
    nyxCirqKit::nyxArgEventList<7> fizzleEvents;
    // Walked by position and re-read at every step, so a plain list.
    std::vector<nyxCirqKit::nyxEvent*> validateEvents;

    void StateChanged() override;
    void AddEvent(nyxCirqKit::nyxEvent* evt) override;
    void CheckEvents() override;
    void OnStarted() override;

    // True when every "On Validate" event answers true (or there is none).
    bool OnValidateSkill(Actor* skillOwner, ActorSkill* skillObject);
    void OnActivate(Actor* skillOwner, ActorSkill* skillObject, platform::Vector3 selectedPos,
                    platform::Vector3 mouseClickPos);
    void OnEffect(Actor* skillOwner, ActorSkill* skillObject, platform::Vector3 targetLocation,
                  platform::SceneObject* targetObject, platform::Vector3 projectileForward,
                  platform::SceneObject* projectile);
    void OnHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject, platform::Vector3 hitPoint,
               platform::SceneObject* projectile);
    void OnSecondaryHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject, platform::Vector3 hitPoint,
                        platform::SceneObject* projectile);
    // Nothing in the game calls this; its events are filed and never run.
    void OnProxyHit(Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject, platform::Vector3 hitPoint,
                    float proxyNumber);
    void OnFizzle(Actor* skillOwner, ActorSkill* skillObject, platform::Vector3 fizzlePos, bool wasObstacle,
                  platform::SceneObject* projectile);

private:
    // The list is not empty.
    void RaiseHit(nyxCirqKit::nyxArgEventList<8>& list, const nyxCirqKit::nyxArgEventList<8>::Names& names,
                  const char* ident, Actor* skillOwner, ActorSkill* skillObject, Targetable* hitObject,
                  platform::Vector3 hitPoint, const platform::Variant& last);
};

#define NYX_RPG_EVENT(Class, Handler)                                                                     \
    class Class : public nyxCirqKit::nyxEvent {                                                           \
        NYX_CLASS(Class, nyxCirqKit::nyxEvent)                                                            \
    public:                                                                                               \
        const platform::TypeInfo* HandlerType() const override { return &platform::TypeOf<Handler>(); } \
    };

NYX_RPG_EVENT(OnAddItemToBagEvent, EventHandler_Item)
NYX_RPG_EVENT(OnRemoveItemFromBagEvent, EventHandler_Item)
NYX_RPG_EVENT(OntemUseEvent, EventHandler_Item)
NYX_RPG_EVENT(OnEquipItemEvent, EventHandler_Item)
NYX_RPG_EVENT(OnUnEquipItemEvent, EventHandler_Item)
NYX_RPG_EVENT(OnAddCurrencyToBagEvent, EventHandler_Item)
NYX_RPG_EVENT(OnRemCurrencyFromBagEvent, EventHandler_Item)
NYX_RPG_EVENT(SkillActivateEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillEffectEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillHitEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillSecondHitEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillProxyHitEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillFizzleEvent, EventHandler_Skills)
NYX_RPG_EVENT(SkillValidateEvent, EventHandler_Skills)

#undef NYX_RPG_EVENT

// Registers the two handlers, the stand-in item and the fourteen kinds.
void registerItemSkillEvents(platform::Registry& registry);

}  // namespace nyxGame
