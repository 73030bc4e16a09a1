/*
 * Makes, starts, picks up and saves the copies of item definitions. CreateItem clones a
 * definition's object, records where the copy lives and, for scene copies, can set up saving and a
 * drop; OnStarted later reads that location to decide which art and components stay. A scene copy
 * with a pickup distance checks for the player in LateFrameStep until PerformPickup hands it to
 * the player's ItemBag and destroys the scene object. Saving stores the definition's id under the
 * object's key, and LoadCreate turns that key back into a copy through CreateItem.
 */
#include "rpg/items/Item.h"

#include <cmath>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/actors/Player.h"
#include "rpg/items/DistanceBasedActivation.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemInScene.h"
#include "rpg/items/ItemsAsset.h"
#include "services/FallToFloor.h"
#include "services/GameGlobal.h"
#include "services/InyxPool.h"
#include "services/KeyFamily.h"
#include "services/PersistableObject.h"

namespace nyxGame {

namespace {

// A scene copy's one key under its object's key: its definition.
constexpr FamilyKey kItemKeys[] = {{".it"}};
// Run-time copies are gathered under this object; a CreateItem call that does not find it makes
// it.
constexpr const char* kHolderName = "Items";
// One constant serves both Invoke in CreateItem and Step in registerItemTypes, so the delayed call
// and the registered name cannot drift apart.
constexpr const char* kDropStep = "DoDropEffect";

// Takes saving off a copy that lives in a bag or is equipped; OnStarted calls it for both.
void DropPersistence(Item& it) {
    if (PersistableObject* p = it.persistObj.Get()) {
        // Cleared before Destroy, so the flag is already off when the component goes away and its
        // removal does not count as the item being destroyed.
        p->persistDestroyedState = false;
        it.engine().Destroy(p);
    }
    it.persistObj = nullptr;
}

}  // namespace

std::string Item::ToString() const { return def && !def->screenName.empty() ? def->screenName : objectName(); }

void Item::CopyVariables(const Item& from, Item& to) {
    nyxCirqKit::nyxCirq* src = from.cirq.Get();
    nyxCirqKit::nyxCirq* dst = to.cirq.Get();
    if (!src || !dst) return;
    // The source's variables are initialised before the list is walked, since its program may not
    // have run yet.
    src->InitLocalVars();
    for (const nyxCirqKit::nyxVarPtr& v : src->LocalVars().ordered()) {
        if (v) dst->SetLocalVarValue(v->name, v->GetValue());
    }
}

// ---- making copies ----

Item* Item::CreateItem(const nyxCommon::UniqueIDPtr& blueprintId, ItemLocation location, platform::Vector3 pos,
                       platform::Quaternion rot, const nyxCommon::UniqueIDPtr& withSaveKey) {
    // The short form is a plain placement: with dropEffect false the last three arguments are not
    // used.
    return CreateItem(blueprintId, location, pos, rot, withSaveKey, false, {}, 0, true);
}

// Returns null when the id is unknown or the clone carries no Item. The location has to be written
// here, after OnCreated has put it at Scene and before OnStarted acts on it; a later change would
// not bring back the art and components OnStarted destroyed.
Item* Item::CreateItem(const nyxCommon::UniqueIDPtr& blueprintId, ItemLocation location, platform::Vector3 pos,
                       platform::Quaternion rot, const nyxCommon::UniqueIDPtr& withSaveKey, bool dropEffect,
                       platform::Vector3 dropForward, int32_t delayCounter, bool useRB) {
    ItemsAsset* db = ItemsAsset::Instance();
    Item* definition = db->GetDefinition(blueprintId);
    if (!definition) {
        platform::Log::Error("[CreateItemInScene] An Item with the specified ItemBlueprint ID does not exist in the database.");
        return nullptr;
    }
    platform::Engine& engine = definition->engine();
    const platform::SceneObject& fab = definition->gameObject();
    // PerformPickup makes the same choice between pool and engine, so a pooled copy goes back to
    // its pool.
    platform::SceneObject* go = ItemPool ? ItemPool->Instantiate(fab, pos, rot) : engine.Instantiate(fab, pos, rot);
    Item* it = go ? go->GetComponent<Item>() : nullptr;
    if (!it) return nullptr;

    go->SetName(definition->def && !definition->def->screenName.empty() ? definition->def->screenName : fab.name());
    go->transform().SetPosition(pos);
    go->transform().SetRotation(rot);
    platform::SceneObject* holder = engine.Find(kHolderName, true);
    if (!holder) holder = engine.CreateObject(kHolderName);
    go->SetParent(holder);
    it->isRuntimeItem = true;
    it->location = location;

    // Bag and equipped copies get no save identity here; the bag saves its own entries.
    if (location == ItemLocation::Scene && db->runtimeCreatedItemsPersist) {
        PersistableObject* p = go->GetComponent<PersistableObject>();
        if (!p) p = go->AddComponent<PersistableObject>();
        const PersistableObject* fabPersist = fab.GetComponent<PersistableObject>();
        // LoadCreate passes the saved key, so the copy goes on saving under it; a new drop has
        // none and gets a fresh id.
        p->id = withSaveKey ? withSaveKey->Copy() : nyxCommon::UniqueID::Create();
        p->objectStartsActive = true;
        // Program variables follow the blueprint's own setting, and are saved when the blueprint
        // has no PersistableObject.
        p->persistCirqLocalVars = fabPersist ? fabPersist->persistCirqLocalVars : true;
        p->persistDestroyedState = true;
        p->persistPosition = true;
        p->persistRotation = true;
        p->persistScale = false;
        p->persistActiveState = false;
        it->persistObj = p;
        it->persistenceOn = true;
        // DeleteSaveData is the counterpart that takes the key off this list again.
        GameGlobal::AddCreateLoadKey(platform::TypeOf<Item>(), p->id->KeyText());
        // Listed for the next load from now on, so its definition is recorded
        // from now on: a save before the copy has started (the first time its
        // object saves) would list it with nothing to make it from.
        it->Save(p->id->KeyText());
    }
    if (!dropEffect) return it;

    if (!useRB) {
        // Without a rigid body the copy is placed at once: a random sideways offset from pos, then
        // straight down to a Floor or Wall hit.
        const platform::Vector3 offset = nyxCommon::nyxUtil::PickPointInCircle(1.0f);
        const platform::Vector3 from{pos.x + offset.x, pos.y, pos.z + offset.z};
        std::optional<platform::RaycastHit> hit;
        if (auto* physics = engine.GetService<platform::PhysicsWorld>()) {
            hit = physics->Raycast(platform::Ray(from, {0, -1, 0}), platform::kInfiniteDistance,
                                   platform::LayerBit(GameGlobal::LayerMapping::Floor) |
                                       platform::LayerBit(GameGlobal::LayerMapping::Wall),
                                   platform::QueryTriggers::Ignore);
        }
        // With nothing hit, or no physics service, it ends 1.5 below the start height, so a pos.y
        // of 4 gives 2.5.
        go->transform().SetPosition(hit ? hit->point : from - platform::Vector3{0, 1.5f, 0});
    } else if (db->lootDropDelay > 0) {
        // Hidden until DoDropEffect runs. The wait grows with delayCounter: with a lootDropDelay
        // of 0.5, drops numbered 0, 1 and 2 wait 0, 0.5 and 1.
        go->SetActive(false);
        it->dropForward = dropForward;
        it->Invoke(kDropStep, db->lootDropDelay * static_cast<float>(delayCounter));
    } else {
        it->dropForward = dropForward;
        it->DropPush();
    }
    return it;
}

void Item::DoDropEffect() {
    // Undoes the SetActive(false) from CreateItem before the push is applied.
    gameObject().SetActive(true);
    DropPush();
}

// Works out the throw and leaves the motion to a new FallToFloor, whose own random push is turned
// off in favour of this velocity.
void Item::DropPush() {
    platform::Random& random = engine().random();
    platform::Vector3 velocity{0, 2, 0};
    // A zero dropForward means no direction, and the copy just hops upwards.
    if (dropForward.x != 0 || dropForward.y != 0 || dropForward.z != 0) {
        const platform::Vector3 turned =
            platform::Quaternion::Euler({0, random.Range(-40.0f, 40.0f), 0}) * dropForward;
        // Normalizing makes the length of dropForward irrelevant. A forward of {0, 0, 3} with no
        // turn and a factor of 2 gives {0, 2, 2}.
        velocity = turned.Normalized() * random.Range(1.8f, 2.5f) + platform::Vector3{0, 2, 0};
    }
    auto* fall = gameObject().AddComponent<FallToFloor>();
    fall->freezeRotation = freezeRotWhenDrop;
    fall->giveRandomPush = false;
    fall->forwardVelocity = velocity;
}

// ---- life of a copy ----

void Item::OnCreated() {
    _collider = GetComponent<platform::Collider>();
    _rigidbody = GetComponent<platform::Rigidbody>();
    // A default for items that do not come from CreateItem, which overwrites it before OnStarted.
    location = ItemLocation::Scene;
    gameObject().SetLayer(GameGlobal::LayerMapping::nyxItem);
    cirq = GetComponent<nyxCirqKit::nyxCirq>();
    persistObj = GetComponent<PersistableObject>();
}

void Item::OnStarted() {
    eventHandler = GetComponent<EventHandler_Item>();
    platform::Engine& eng = engine();
    if (platform::Collider* own = _collider.Get()) {
        platform::Log::Warning(
            "You should not place a collider on the Item object. The Item's Floor model object should have a collider "
            "set as a trigger. Now Destroying the collider on the Item object.",
            this);
        eng.Destroy(own);
        _collider = nullptr;
    }
    switch (location) {
        case ItemLocation::Equipped:
            DropPersistence(*this);
            // One object may serve as both arts and must then survive, so the floor art goes only
            // when it is a different object. The Scene case makes the same test the other way
            // round.
            if (floorArt && floorArt != heldArt) eng.Destroy(floorArt.Get());
            // An item without held art is simply not shown.
            if (platform::SceneObject* held = heldArt.Get()) {
                held->SetActive(true);
                // An equipped item is not there to be picked up, so its art keeps no pickup
                // collider.
                if (auto* c = held->GetComponent<platform::Collider>()) eng.Destroy(c);
            }
            break;
        case ItemLocation::Bag: {
            DropPersistence(*this);
            // The children are taken as a list first and walked from the end, so destroying one
            // cannot disturb the walk.
            const std::vector<platform::SceneObject*> children = gameObject().children();
            for (auto c = children.rbegin(); c != children.rend(); ++c) eng.Destroy(*c);
            if (platform::Rigidbody* rb = _rigidbody.Get()) eng.Destroy(rb);
            // The object itself stays, switched off: the bag still reads its Item for the
            // definition id, the program variables and the event handler.
            gameObject().SetActive(false);
            break;
        }
        case ItemLocation::Scene: {
            if (heldArt && heldArt != floorArt) eng.Destroy(heldArt.Get());
            if (platform::SceneObject* floor = floorArt.Get()) {
                floor->SetActive(true);
                floor->SetLayer(GameGlobal::LayerMapping::nyxItem);
                platform::Collider* c = floor->GetComponent<platform::Collider>();
                if (!c) {
                    platform::Log::Warning(
                        "The Item's Floor model object should have a collider on it. Adding a default one now.", this);
                    c = floor->AddComponent<platform::BoxCollider>();
                }
                c->isTrigger = true;
                // The trigger sits on the floor art rather than on the item's own object, so
                // ItemInScene carries the link back to this Item.
                floor->AddComponent<ItemInScene>()->owner = this;
            }
            const ItemsAsset* db = ItemsAsset::Instance();
            if (db->autoPickItemDisableDistance > 0) {
                auto* dba = gameObject().AddComponent<DistanceBasedActivation>();
                dba->inactivePlayerDistance = db->autoPickItemDisableDistance;
                dba->distanceCheckTimout = db->autoPickItemDisableTimeout;
            }
            // Without a pickup distance there is nothing to poll, so the component goes off;
            // PerformPickup can still be called from elsewhere.
            if (autoPickupDist <= 0) SetEnabled(false);
            break;
        }
    }
}

// Polls for automatic pickup about five times a second instead of measuring the distance every
// frame.
void Item::LateFrameStep() {
    const float now = static_cast<float>(engine().time().time);
    if (now <= distanceCheckTime || location != ItemLocation::Scene) return;
    if (autoPickupDist <= 0) {
        SetEnabled(false);
        return;
    }
    // Returns before the timer is set, so while the player is missing the test repeats each frame
    // and resumes as soon as one is ready.
    if (!Player::IsReady || !Player::Instance) return;
    // A check at 10.0 is followed by one just past 10.2. This also spaces out the retries when
    // PerformPickup is refused, for example by a full bag.
    distanceCheckTime = now + 0.2f;
    const platform::Vector3 d = Player::Instance->transform().position() - transform().position();
    if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= autoPickupDist) PerformPickup();
}

// The bag takes the item first and the scene object is destroyed last, so a refusal leaves the
// item lying where it was. The bag keeps its own copy or raises a stack, so it does not need this
// object afterwards.
void Item::PerformPickup() {
    ActorCharacter* player = Player::Instance.Get();
    Actor* actor = player ? player->GetComponent<Actor>() : nullptr;
    auto* bag = actor ? dynamic_cast<ItemBag*>(actor->bag()) : nullptr;
    if (!bag) {
        platform::Log::Error("Item pickup can only be performed if the player object has an ItemBag component on it.",
                             this);
        return;
    }
    // Currency goes to the balance and takes no slot. The upper bound is excluded: 5 and 8 give 5,
    // 6 or 7, while 5 and 5 give 5.
    if (isCurrency) {
        // An authored range upside down gives its lower bound, as an empty one does.
        const int32_t amount =
            maxCurrency > minCurrency ? engine().random().Range(minCurrency, maxCurrency) : minCurrency;
        bag->AddCurrency(amount);
    } else if (!bag->AddItemToBag(this, -1)) {
        return;
    }
    // A dropped copy that is taken must not be recreated by the next load.
    if (isRuntimeItem && persistObj) {
        const std::string key = persistObj->Key();
        // Deletion has to come before persistence is switched off, because DeleteSaveData does
        // nothing once persistenceOn is false.
        if (!key.empty()) DeleteSaveData(key);
        PersistableObject::DisablePersistenceOn(&gameObject());
        persistObj = nullptr;
    }
    if (ItemPool) {
        ItemPool->Destroy(&gameObject());
    } else {
        engine().Destroy(&gameObject());
    }
}

// ---- saving ----

void Item::Save(std::string_view key) {
    if (!persistenceOn) return;
    // An item without a blueprintId stores an empty text, which LoadCreate rejects with an error.
    GameGlobal::SetStringKey(FamilyKeyOf(key, kItemKeys[0]), blueprintId ? blueprintId->KeyText() : std::string());
}

// Nothing to read back: the stored definition is needed before the copy exists, so LoadCreate
// reads it instead.
void Item::Load(std::string_view) {}

// Undoes both Save and the listing made in CreateItem, so that a later load finds neither the key
// nor a definition for it.
void Item::DeleteSaveData(std::string_view key) {
    if (!persistenceOn) return;
    for (const FamilyKey& k : kItemKeys) GameGlobal::DeleteKey(FamilyKeyOf(key, k));
    GameGlobal::RemoveCreateLoadKey(platform::TypeOf<Item>(), key);
    // The copy is not listed for recreation any more, so its destroyed mark has no object left to
    // describe.
    if (isRuntimeItem) GameGlobal::DeleteKey(std::string(key) + ".destroyed");
}

void Item::DisablePersistence() { persistenceOn = false; }

// Static because no copy exists yet: the key alone leads to the definition, and CreateItem does
// the rest. A key that cannot be resolved is logged and skipped.
void Item::LoadCreate(std::string key) {
    const std::string idKey = FamilyKeyOf(key, kItemKeys[0]);
    const std::string idText = GameGlobal::GetStringKey(idKey, "");
    if (idText.empty()) {
        platform::Log::Error("Failed to create Item from saved data. The Item's definition ID could not be read: " + idKey);
        return;
    }
    Item* definition = ItemsAsset::Instance()->GetDefinition(std::make_shared<nyxCommon::UniqueID>(idText));
    if (!definition) {
        platform::Log::Error("Failed to find the Item definition from provided ID: " + idText);
        return;
    }
    // Handing over the old key keeps the copy on its existing save entries instead of giving it a
    // second identity.
    CreateItem(definition->blueprintId, ItemLocation::Scene, {}, {}, std::make_shared<nyxCommon::UniqueID>(key));
}

// NotSerialized applies to the field just before it and marks state that is set while the game
// runs, such as location and the component references.
void registerItemTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    // The numbers have to agree with the values declared in ItemLocation.
    r.Enum<Item::ItemLocation>("nyxGame.Item.ItemLocation", M, {{"Scene", 0}, {"Bag", 1}, {"Equipped", 2}});
    r.Class<Item>("nyxGame.Item", M)
        .Implements<IPersistable>()
        .Implements<IPersistableCreateLoad>()
        .Field("persistenceOn", &Item::persistenceOn)
        .Field("itemType", &Item::itemType)
        .Field("itemSubType", &Item::itemSubType)
        .Field("floorArt", &Item::floorArt)
        .Field("heldArt", &Item::heldArt)
        .Field("maxStack", &Item::maxStack)
        .Field("weight", &Item::weight)
        .Field("hSlots", &Item::hSlots)
        .Field("vSlots", &Item::vSlots)
        .Field("autoPickupDist", &Item::autoPickupDist)
        .Field("baseValue", &Item::baseValue)
        .Field("isCurrency", &Item::isCurrency)
        .Field("minCurrency", &Item::minCurrency)
        .Field("maxCurrency", &Item::maxCurrency)
        .Field("canEquip", &Item::canEquip)
        .Field("consumeOnUse", &Item::consumeOnUse)
        .Field("equipSlot", &Item::equipSlot)
        .Field("freezeRotWhenDrop", &Item::freezeRotWhenDrop)
        .Field("location", &Item::location)
        .NotSerialized()
        .Field("distanceCheckTime", &Item::distanceCheckTime)
        .NotSerialized()
        .Field("cirq", &Item::cirq)
        .NotSerialized()
        .Field("persistObj", &Item::persistObj)
        .NotSerialized()
        .Field("eventHandler", &Item::eventHandler)
        .NotSerialized()
        .Field("isRuntimeItem", &Item::isRuntimeItem)
        .NotSerialized()
        .Field("dropForward", &Item::dropForward)
        .NotSerialized()
        .Field("_collider", &Item::_collider)
        .NotSerialized()
        .Field("_rigidbody", &Item::_rigidbody)
        .NotSerialized()
        .Method("LoadCreate", &Item::LoadCreate)
        .Method("PerformPickup", &Item::PerformPickup)
        .Step(kDropStep, &Item::DoDropEffect);
    // The two block types hold only strings of their own, so a plain copy is a full clone.
    r.Class<ItemFieldData>("nyxGame.ItemFieldData", M)
        .Field("id", &ItemFieldData::id)
        .Field("cachedName", &ItemFieldData::cachedName)
        .CloneByCopy();
    r.Class<EquipSlotData>("nyxGame.EquipSlotData", M).Field("name", &EquipSlotData::name).CloneByCopy();
}

}  // namespace nyxGame
