/*
 * Builds an actor's runtime attributes from the class settings and keeps level and experience in
 * step. Init copies definitions out of the attributes asset, adds health and experience where the
 * settings left them out, sets the level and only then listens to experience. After that a change
 * runs from the experience attribute through ExperienceChanged to LevelChanged on the attributes.
 * Loading goes through Init again at the stored level and reads the saved attribute values over
 * the result.
 */
#include "rpg/actors/ActorClass.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"
#include "services/LocalVariableKeys.h"

namespace nyxGame {

namespace {

// The class's keys under its actor's key: its level, and its attributes'
// families under ".att" (ActorAttribute). Its program's local variables are
// kept under the same key (LocalVariableKeys).
enum ClassKey : std::size_t { kLevel, kAttributes };
// Indexed by ClassKey, so the entries must keep the order of the enumerators.
constexpr FamilyKey kClassKeys[] = {{".lv"}, {".att"}};

std::string KeyOf(std::string_view key, ClassKey k) { return FamilyKeyOf(key, kClassKeys[k]); }

}  // namespace

ActorClass::ActorClass() = default;

ActorClass::~ActorClass() = default;

Actor* ActorClass::owner() const { return owner_.Get(); }

void ActorClass::SetOwner(Actor* owner) { owner_ = owner; }

nyxCommon::GeneralCallback ActorClass::ExperienceListener() {
    // Held through a handle: an attribute kept alive elsewhere must not call a removed class.
    return nyxCommon::GeneralCallback::BindWeak(this, "ExperienceChanged", &ActorClass::ExperienceChanged);
}

// Adds an attribute the settings did not list, with data of its own. A negative level marks the
// experience attribute, whose base starts at 0 and whose maximum is maxXP. Without a definition
// nothing is added and the answer is null.
ActorAttributePtr ActorClass::AddDefaultAttribute(const nyxCommon::UniqueIDPtr& id, int32_t level) {
    ActorAttributePtr definition = ActorAttributesAsset::Instance()->GetDefinition(id);
    if (!definition) return nullptr;
    ActorAttributePtr a = definition->Copy();
    a->SetData(std::make_shared<ActorAttributeData>());
    if (level < 0) {
        a->data()->baseValue = 0;
        a->data()->maxValue = maxXP;
    }
    a->Init(this, level);
    attributes_.push_back(a);
    return a;
}

void ActorClass::Init(Actor* owner, int32_t startLevel) {
    // A rebuilt class must no longer follow the experience attribute it replaces.
    if (xp_) xp_->RemoveChangeListener(ExperienceListener());
    owner_ = owner;
    // hp_ and xp_ share ownership with the list, so all three are cleared together; otherwise they
    // would keep attributes of the earlier build alive.
    attributes_.clear();
    hp_ = nullptr;
    xp_ = nullptr;

    const ActorAttributesAsset* asset = ActorAttributesAsset::Instance();
    for (const ActorAttributeDataPtr& d : attributesInitData) {
        ActorAttributePtr definition = d ? asset->GetDefinition(d->id) : nullptr;
        if (!definition) {
            platform::Log::Error(
                "[ActorClass] An attribute definition could not be found. Check the attributes for actor class: " +
                    ToString(),
                this);
            continue;
        }
        ActorAttributePtr a = definition->Copy();
        a->SetData(d);
        a->Init(this, startLevel);
        attributes_.push_back(a);
    }

    // An asset that names no health attribute leaves hp_ null without an error; the log line is
    // for an id that has no definition.
    if (!IsNoId(asset->hpAttribId)) {
        hp_ = GetAttribute(asset->hpAttribId);
        if (!hp_) {
            hp_ = AddDefaultAttribute(asset->hpAttribId, startLevel);
            if (!hp_) platform::Log::Error("[ActorClass] Failed to add the Health attribute.", this);
        }
    }
    if (!IsNoId(asset->xpAttribId)) {
        xp_ = GetAttribute(asset->xpAttribId);
        // A listed experience attribute was already initialised at startLevel by the loop above,
        // so its base and maximum are set here and it is initialised again with -1, as
        // AddDefaultAttribute does for an unlisted one.
        if (xp_ && xp_->data()) {
            xp_->data()->baseValue = 0;
            xp_->data()->maxValue = maxXP;
            xp_->Init(this, -1);
        } else if (!xp_) {
            xp_ = AddDefaultAttribute(asset->xpAttribId, -1);
            if (!xp_) platform::Log::Error("[ActorClass] Failed to add the Experience attribute.", this);
        }
    }

    SetCurrLevel(startLevel);
    // Only now: the level given at Init is not recomputed from experience.
    if (xp_) xp_->RegisterChangeListener(ExperienceListener());
}

// At least 1, then at most maxLevel (which wins should it be below 1).
int32_t ActorClass::ClampLevel(int32_t level) const { return std::min(std::max(level, 1), maxLevel); }

void ActorClass::SetCurrLevel(int32_t level) {
    // The level is stored before the experience is set, so a recomputation set off by SetBaseValue
    // compares with the new level and returns quietly when it arrives at the same one.
    currLevel_ = ClampLevel(level);
    if (xp_) {
        // A level past the curve's end takes its last point, so the level
        // recomputed from that experience stays at the top of the curve
        // instead of falling back to 1.
        if (auto xp = CurveValueForLevel(xpCurve.get(), currLevel_)) xp_->SetBaseValue(*xp);
    }
    // The loop runs over a copy, which keeps the attributes alive and the iteration valid even if
    // a LevelChanged leads to a rebuild of the list.
    const auto snapshot = attributes_;
    for (const auto& a : snapshot) a->LevelChanged(currLevel_);
}

void ActorClass::ExperienceChanged(const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
    // Compares identity, so an announcement from an experience attribute that a rebuild has
    // replaced is ignored.
    if (!xp_ || sender.AsPlainRaw() != xp_.get()) return;
    float value = xp_->Value();
    if (!args.empty()) {
        if (const float* f = args[0].Get<float>()) value = *f;
    }
    // The curve's point index counts from 0 and levels from 1: index 4 is level 5. Without a curve
    // the level is 1.
    const int32_t level = ClampLevel((xpCurve ? xpCurve->GetXValue(value) : 0) + 1);
    const int32_t before = currLevel_;
    currLevel_ = level;
    if (level == before) return;
    // Receivers run before the attributes below are told of the level, but currLevel_ already
    // holds it.
    if (Actor* actor = owner(); actor && actor->owner()) {
        actor->gameObject().BroadcastMessage(MessageLevelChanged, platform::Variant(level));
    }
    const auto snapshot = attributes_;
    for (const auto& a : snapshot) a->LevelChanged(level);
}

ActorAttributePtr ActorClass::GetAttribute(const nyxCommon::UniqueIDPtr& id) const {
    if (IsNoId(id)) return nullptr;
    for (const auto& a : attributes_) {
        if (a && a->id == id) return a;
    }
    return nullptr;
}

ActorAttributePtr ActorClass::GetAttribute(std::string_view ident, nyxGameObjectIdentifyingType identType) const {
    return FindDefinitionByText(attributes_, ident, identType,
                                [](const ActorAttributePtr& a) { return a ? a->def.get() : nullptr; });
}

nyxCommon::UniqueIDPtr ActorClass::GetAttributeUniqueId(std::string_view ident,
                                                        nyxGameObjectIdentifyingType identType) const {
    ActorAttributePtr a = GetAttribute(ident, identType);
    return a && a->id ? a->id : nyxCommon::UniqueID::Empty();
}

int32_t ActorClass::LevelToXP(int32_t level) const {
    if (!xp_ || !xpCurve) return 0;
    // Level 1 reads point 0, the reverse of the step in ExperienceChanged. The level is not
    // clamped here.
    return xpCurve->GetYValue(level - 1);
}

nyxCirqKit::nyxCirq* ActorClass::Program() {
    if (!cirq) cirq = GetComponent<nyxCirqKit::nyxCirq>();
    return cirq.Get();
}

void ActorClass::Save(std::string_view key) {
    SaveLocalVariables(key, Program());
    GameGlobal::SetIntKey(KeyOf(key, kLevel), currLevel_);
    const std::string attKey = KeyOf(key, kAttributes);
    for (const auto& a : attributes_) a->Save(attKey);
}

void ActorClass::Load(std::string_view key) { LoadAtLevel(key, currLevel_); }

void ActorClass::Load(std::string_view key, Actor* owner, int32_t startLevel) {
    owner_ = owner;
    // The level a build at startLevel would have given.
    LoadAtLevel(key, ClampLevel(startLevel));
}

// Init has to stand between reading the level and loading the attributes: it creates the attribute
// objects that the stored values are then read into.
void ActorClass::LoadAtLevel(std::string_view key, int32_t fallbackLevel) {
    LoadLocalVariables(key, Program());
    const int32_t level = GameGlobal::GetIntKey(KeyOf(key, kLevel), fallbackLevel);
    Init(owner(), level);
    const std::string attKey = KeyOf(key, kAttributes);
    for (const auto& a : attributes_) {
        a->Load(attKey);
        a->Recalc(false);
    }
}

// Attribute keys are reached through the built attributes, so the class must have been through
// Init for those keys to be deleted.
void ActorClass::DeleteSaveData(std::string_view key) {
    DeleteLocalVariables(key, Program());
    GameGlobal::DeleteKey(KeyOf(key, kLevel));
    const std::string attKey = KeyOf(key, kAttributes);
    for (const auto& a : attributes_) a->DeleteSaveData(attKey);
}

// Copies the authored settings only; the owner, the level and the runtime attributes of o stay as
// they are until its own Init. Null settings entries are dropped on the way.
void ActorClass::CopyTo(ActorClass& o) const {
    o.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    o.def = def ? def->Copy() : std::make_shared<CommonDefinitionData>();
    o.maxLevel = maxLevel;
    o.maxXP = maxXP;
    o.xpCurve = xpCurve ? std::make_shared<nyxCommon::nyxCurve>(*xpCurve) : std::make_shared<nyxCommon::nyxCurve>();
    o.attributesInitData.clear();
    for (const auto& d : attributesInitData) {
        if (d) o.attributesInitData.push_back(d->Copy());
    }
    // The program is copied only when both sides already hold one; neither is looked up here.
    if (cirq && o.cirq) cirq->CopyTo(*o.cirq);
}

void ActorClass::OnStarted() {
    Program();
    // The class's state keeps working while its object is off.
    if (!(cirq && cirq->NeedObjectActive)) gameObject().SetActive(false);
}

}  // namespace nyxGame
