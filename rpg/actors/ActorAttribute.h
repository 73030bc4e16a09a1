#pragma once
// One named number of a character (health, experience, mana, strength...).
// The same class is the definition in the attributes asset (only `id` and
// `def` matter there) and the runtime attribute a class makes from it. A
// runtime attribute has a base value, bonuses, the resulting Value, and a
// consumable value between 0 and Value (current health or mana). Every
// change is sent by name to the owning actor's object and everything below
// it, then handed to the registered change listeners.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "foundation/UniqueID.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAttributeData.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class ActorClass;

class ActorAttribute : public platform::Reflected {
    NYX_CLASS(ActorAttribute, platform::Reflected)
public:
    // Which of the three numbers a block reads or changes.
    enum class ValueType : int32_t { Value = 0, ConsumableValue = 1, Bonus = 2 };

    static constexpr const char* MessageAttributeChange = "OnAttributeChange";
    static constexpr const char* MessageXPChanged = "OnXPChanged";
    static constexpr const char* MessageHPChanged = "OnHPChanged";

    ActorAttribute();

    nyxCommon::UniqueIDPtr id;
    CommonDefinitionDataPtr def;

    ActorClass* owner() const;
    void SetOwner(ActorClass* owner);
    // The owning class's settings object, shared with it.
    const ActorAttributeDataPtr& data() const { return data_; }
    void SetData(ActorAttributeDataPtr data) { data_ = std::move(data); }

    float Value() const { return value_; }
    float lastValue() const { return lastValue_; }
    float lastConsumableValue() const { return lastConsumableValue_; }
    float BonusValue() const { return bonusValue_; }
    float ConsumableValue() const { return consumableValue_; }
    // The cause of the last change of the consumable value (the attacker of a hit), or none.
    platform::SceneObject* lastInfluence() const { return lastInfluence_.Get(); }
    void SetLastInfluence(platform::SceneObject* influence) { lastInfluence_ = influence; }

    std::shared_ptr<ActorAttribute> Copy() const;
    // Copies the identity and the record only.
    void CopyTo(ActorAttribute& o) const;
    std::string ToString() const override;

    void Init(ActorClass* owner, int32_t currLevel);
    void Recalc(bool withCallbacks);
    // The one road by which damage and healing change the consumable value.
    void SetConsumableValue(float v, platform::SceneObject* influence);
    void SetBaseValue(int32_t v);
    void ChangeBaseValueBy(int32_t v);
    void SetSimpleBonus(int32_t v);
    void ChangeSimpleBonus(int32_t v);
    void LevelChanged(int32_t newLevel);

    // Every registered source is asked at each recalculation and their
    // results are added up.
    void RegisterBonusCalculator(const nyxCommon::ResultCallback& calculator) { bonusCalculators_.Add(calculator); }
    void RemoveBonusCalculator(const nyxCommon::ResultCallback& calculator) { bonusCalculators_.Remove(calculator); }
    // Listeners get this attribute as sender and [Value, consumable value].
    void RegisterChangeListener(const nyxCommon::GeneralCallback& listener) { changeListener_.Add(listener); }
    void RemoveChangeListener(const nyxCommon::GeneralCallback& listener) { changeListener_.Remove(listener); }

    // Keys: prefix + "." + id + ".b" / ".m" (only when the base does not
    // grow) and ".c". Load neither recalculates nor announces.
    void Save(std::string_view key) const;
    void Load(std::string_view key);
    void DeleteSaveData(std::string_view key) const;

private:
    void Broadcast();
    int32_t BaseValue() const { return data_ ? data_->baseValue : 0; }
    void SetBase(int64_t v);

    platform::Ref<ActorClass> owner_;
    ActorAttributeDataPtr data_;
    float value_ = 0;
    float lastValue_ = 0;
    float lastConsumableValue_ = 0;
    platform::Ref<platform::SceneObject> lastInfluence_;
    float bonusValue_ = 0;
    float consumableValue_ = 0;
    float simpleBonus_ = 0;
    nyxCommon::CallbackList<nyxCommon::ResultCallback> bonusCalculators_;
    nyxCommon::CallbackList<nyxCommon::GeneralCallback> changeListener_;
};

using ActorAttributePtr = std::shared_ptr<ActorAttribute>;

// The base value a growth curve gives for a level. A level past the curve's
// last point keeps that point's value, so a level-up never drops the
// attribute to 0; an empty curve logs its out-of-range message and gives
// nothing, and the caller keeps the value it had.
std::optional<int32_t> CurveValueForLevel(const nyxCommon::nyxCurve* curve, int32_t level);

}  // namespace nyxGame
