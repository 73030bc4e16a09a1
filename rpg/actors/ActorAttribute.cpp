/*
 * Works out an attribute's numbers, announces their changes and stores them. Recalc adds the
 * bonuses to the base value held in the class's settings object, and the consumable value is then
 * kept within the result. The base and bonus setters end in a Recalc that calls Broadcast if a
 * number moved, and SetConsumableValue calls Broadcast itself, while Init, LevelChanged and Load
 * stay silent. Save, Load and DeleteSaveData build their keys in one text buffer per thread.
 */
#include "rpg/actors/ActorAttribute.h"

#include <algorithm>
#include <limits>

#include "platform/core/Log.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"

namespace nyxGame {

// Level 1 reads the first point. With five points, level 3 reads index 2, level 9 stays at index
// 4, and level 0 or below reads index 0.
std::optional<int32_t> CurveValueForLevel(const nyxCommon::nyxCurve* curve, int32_t level) {
    if (!curve) return std::nullopt;
    // An empty curve must leave before the clamp, whose upper bound would be -1, below its lower
    // bound.
    if (curve->count() == 0) {
        curve->GetYValue(level - 1);  // logs the curve's out-of-range message
        return std::nullopt;
    }
    const int32_t index = std::clamp(level - 1, 0, curve->count() - 1);
    return curve->values[static_cast<std::size_t>(index)];
}

ActorAttribute::ActorAttribute()
    : id(nyxCommon::UniqueID::Empty()), def(std::make_shared<CommonDefinitionData>()) {}

ActorClass* ActorAttribute::owner() const { return owner_.Get(); }

void ActorAttribute::SetOwner(ActorClass* owner) { owner_ = owner; }

std::shared_ptr<ActorAttribute> ActorAttribute::Copy() const {
    auto o = std::make_shared<ActorAttribute>();
    CopyTo(*o);
    return o;
}

// Settings, values, bonuses and listeners stay behind, so a copy needs SetData and Init before its
// numbers mean anything. A null id or record is replaced, so the target gets neither as null.
void ActorAttribute::CopyTo(ActorAttribute& o) const {
    o.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    o.def = def ? def->Copy() : std::make_shared<CommonDefinitionData>();
}

std::string ActorAttribute::ToString() const { return def ? def->screenName : std::string(); }

// Needs the settings set beforehand. The curve's base must be in place before Recalc, and the
// consumable value is filled up only after it. A level of 0 or less keeps the present base.
void ActorAttribute::Init(ActorClass* owner, int32_t currLevel) {
    owner_ = owner;
    if (currLevel > 0 && data_ && data_->canGrow) {
        if (auto v = CurveValueForLevel(data_->growthCurve.get(), currLevel)) data_->baseValue = *v;
    }
    Recalc(false);
    lastInfluence_ = nullptr;
    consumableValue_ = value_;
    lastValue_ = value_;
    lastConsumableValue_ = value_;
}

// With base 100, calculators giving 20 and 5.5 and a simple bonus of -10, the bonus is 15.5 and
// the value 115.5. The bonus is rebuilt from zero each time, so a calculator added or removed
// counts from the next call.
void ActorAttribute::Recalc(bool withCallbacks) {
    const float old = consumableValue_;
    lastValue_ = value_;
    bonusValue_ = 0;
    if (!bonusCalculators_.empty()) {
        const platform::Variant sender(std::static_pointer_cast<platform::Reflected>(weak_from_this().lock()));
        // Several sources (equipment, effects...) each give their part of the bonus.
        bonusCalculators_.ForEach([&](const nyxCommon::ResultCallback& calc) {
            const platform::Variant r = calc(sender, nyxCommon::CallbackArgs{});
            // A result that is neither float nor int32_t adds nothing.
            if (const float* f = r.Get<float>()) bonusValue_ += *f;
            else if (const int32_t* i = r.Get<int32_t>()) bonusValue_ += static_cast<float>(*i);
        });
    }
    bonusValue_ += simpleBonus_;
    value_ = std::max(0.0f, static_cast<float>(BaseValue()) + bonusValue_);
    // A falling value pulls the consumable value down with it; a rising one leaves it where it
    // was.
    if (consumableValue_ > value_) consumableValue_ = value_;
    if (withCallbacks && (value_ != lastValue_ || consumableValue_ != old)) Broadcast();
}

// The influence is stored before Broadcast so that receivers can already read it, and it is
// replaced even when the number stays the same. Healing to 130 with a value of 100 and 100 left
// changes nothing and sends nothing.
void ActorAttribute::SetConsumableValue(float v, platform::SceneObject* influence) {
    lastInfluence_ = influence;
    lastConsumableValue_ = consumableValue_;
    // max first: a value that is not a number becomes 0.
    consumableValue_ = std::min(std::max(0.0f, v), value_);
    if (consumableValue_ != lastConsumableValue_) Broadcast();
}

// Takes 64 bits so the range check sees the true sum: 2,000,000,000 plus 500,000,000 is stored as
// 2,147,483,647, and a negative sum as 0.
void ActorAttribute::SetBase(int64_t v) {
    if (!data_) return;
    data_->baseValue = static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

void ActorAttribute::SetBaseValue(int32_t v) {
    SetBase(v);
    Recalc(true);
}

void ActorAttribute::ChangeBaseValueBy(int32_t v) {
    if (v == 0) return;
    // Summed wide: large rewards saturate instead of wrapping around.
    SetBase(static_cast<int64_t>(BaseValue()) + v);
    Recalc(true);
}

void ActorAttribute::SetSimpleBonus(int32_t v) {
    simpleBonus_ = static_cast<float>(v);
    Recalc(true);
}

// Adds to the simple bonus, where SetSimpleBonus replaces it. Save does not write this bonus.
void ActorAttribute::ChangeSimpleBonus(int32_t v) {
    simpleBonus_ += static_cast<float>(v);
    Recalc(true);
}

// Without alsoUpdateConsumable the consumable value is kept, cut only if the new value is lower.
void ActorAttribute::LevelChanged(int32_t newLevel) {
    if (!data_ || !data_->canGrow) return;
    if (auto v = CurveValueForLevel(data_->growthCurve.get(), newLevel)) data_->baseValue = *v;
    Recalc(false);
    if (data_->alsoUpdateConsumable) consumableValue_ = value_;
}

// Named messages go out first, then the listeners. The messages need an owning class whose actor
// sits on a scene object; the listeners are called without one too.
void ActorAttribute::Broadcast() {
    // Resolved once: each receiving class finds its receiver the first time.
    static const platform::MessageName kAttributeChange(MessageAttributeChange);
    static const platform::MessageName kXPChanged(MessageXPChanged);
    static const platform::MessageName kHPChanged(MessageHPChanged);
    const auto self = std::static_pointer_cast<ActorAttribute>(weak_from_this().lock());
    const platform::Variant arg = self ? platform::Variant(self) : platform::Variant();
    ActorClass* cls = owner_.Get();
    Actor* actor = cls ? cls->owner() : nullptr;
    if (actor && actor->owner()) {
        platform::SceneObject& target = actor->gameObject();
        target.BroadcastMessage(kAttributeChange, arg);
        const ActorAttributesAsset* asset = ActorAttributesAsset::Instance();
        // Ids that are not set are ruled out first, so an attribute without an id cannot pass for
        // experience or health.
        if (asset && !IsNoId(id)) {
            if (!IsNoId(asset->xpAttribId) && id == asset->xpAttribId) target.BroadcastMessage(kXPChanged, arg);
            if (!IsNoId(asset->hpAttribId) && id == asset->hpAttribId) target.BroadcastMessage(kHPChanged, arg);
        }
    }
    // Most attributes have no listener: the argument list is not built for nobody.
    if (!changeListener_.empty()) {
        changeListener_.Invoke(arg,
                               nyxCommon::CallbackArgs{platform::Variant(value_), platform::Variant(consumableValue_)});
    }
}

namespace {

// An attribute's keys under its class's ".att" key and its id: its base and
// maximum values (kept only for one that does not grow by level) and its
// consumable value.
enum AttributeKey : std::size_t { kBase, kMax, kConsumable };
// Indexed by AttributeKey, so the order here must follow the enum.
constexpr FamilyKey kAttributeKeys[] = {{".b"}, {".m"}, {".c"}};

bool Keeps(AttributeKey key, bool fixedValues) { return key == kConsumable || fixedValues; }

// The keys of one attribute, made in one kept buffer: the prefix once, then
// each family suffix in turn on its end, so a save of thousands of
// attributes makes no key text of its own.
class AttributeKeys {
public:
    // False (nothing to save) for an attribute without a usable id.
    bool Start(std::string_view key, const nyxCommon::UniqueIDPtr& id) {
        // Assigning into the kept string reuses its storage. After a false return the text is
        // incomplete and Of must not be called.
        text_.assign(key);
        text_.push_back('.');
        if (!id || !id->AppendKeyText(text_)) return false;
        base_ = text_.size();
        return true;
    }
    // Cuts off the previous suffix before adding the new one. The returned text is overwritten by
    // the next call, so use it at once.
    const std::string& Of(AttributeKey k) {
        text_.resize(base_);
        text_ += kAttributeKeys[k].suffix;
        return text_;
    }

private:
    std::string text_;
    std::size_t base_ = 0;
};

AttributeKeys& KeysBuffer() {
    // One buffer per thread lets threads build keys without sharing text, but a second Start on
    // the same thread replaces the first attribute's prefix.
    static thread_local AttributeKeys keys;
    return keys;
}

}  // namespace

void ActorAttribute::Save(std::string_view key) const {
    AttributeKeys& k = KeysBuffer();
    if (!k.Start(key, id)) return;
    if (data_ && !data_->canGrow) {
        GameGlobal::SetIntKey(k.Of(kBase), data_->baseValue);
        GameGlobal::SetIntKey(k.Of(kMax), data_->maxValue);
    }
    GameGlobal::SetFloatKey(k.Of(kConsumable), consumableValue_);
}

// Each present number is passed as the fallback for its key. Value still reflects the old base
// until the next Recalc, which also lowers a consumable value that exceeds it.
void ActorAttribute::Load(std::string_view key) {
    AttributeKeys& k = KeysBuffer();
    if (!k.Start(key, id)) return;
    if (data_ && !data_->canGrow) {
        data_->baseValue = GameGlobal::GetIntKey(k.Of(kBase), data_->baseValue);
        data_->maxValue = GameGlobal::GetIntKey(k.Of(kMax), data_->maxValue);
    }
    consumableValue_ = GameGlobal::GetFloatKey(k.Of(kConsumable), consumableValue_);
    lastConsumableValue_ = consumableValue_;
}

void ActorAttribute::DeleteSaveData(std::string_view key) const {
    AttributeKeys& k = KeysBuffer();
    if (!k.Start(key, id)) return;
    // The same condition as in Save, so an attribute that grows, or has no settings, has only its
    // consumable key deleted.
    const bool fixedValues = data_ && !data_->canGrow;
    for (std::size_t n = 0; n < std::size(kAttributeKeys); ++n) {
        if (Keeps(AttributeKey(n), fixedValues)) GameGlobal::DeleteKey(k.Of(AttributeKey(n)));
    }
}

}  // namespace nyxGame
