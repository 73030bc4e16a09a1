#include "rpg/actors/ActorClass.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace {

// The key of one program's local variables under an object's key; the same
// family the persistable object keeps for the programs of its object.
std::string ProgramVarsKey(std::string_view key, const nyxCirqKit::nyxCirq& cirq) {
    return std::string(key) + ".b" + platform::FormatInt(cirq.uniqueIdOnObject) + ".lvar";
}

void SaveProgramVars(std::string_view key, nyxCirqKit::nyxCirq* cirq) {
    if (!cirq) return;
    const std::string text = cirq->EncodeLocalVariables(false);
    if (text.empty()) GameGlobal::DeleteKey(ProgramVarsKey(key, *cirq));
    else GameGlobal::SetStringKey(ProgramVarsKey(key, *cirq), text);
}

void LoadProgramVars(std::string_view key, nyxCirqKit::nyxCirq* cirq) {
    if (!cirq) return;
    const std::string text = GameGlobal::GetStringKey(ProgramVarsKey(key, *cirq), "");
    if (!text.empty()) cirq->DecodeLocalVariables(text);
}

}  // namespace

ActorClass::ActorClass() = default;

ActorClass::~ActorClass() = default;

Actor* ActorClass::owner() const { return owner_.Get(); }

void ActorClass::SetOwner(Actor* owner) { owner_ = owner; }

nyxCommon::GeneralCallback ActorClass::ExperienceListener() {
    // Held through a handle: an attribute kept alive elsewhere must not call a removed class.
    return nyxCommon::GeneralCallback::BindWeak(this, "ExperienceChanged", &ActorClass::ExperienceChanged);
}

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

    if (!IsNoId(asset->hpAttribId)) {
        hp_ = GetAttribute(asset->hpAttribId);
        if (!hp_) {
            hp_ = AddDefaultAttribute(asset->hpAttribId, startLevel);
            if (!hp_) platform::Log::Error("[ActorClass] Failed to add the Health attribute.", this);
        }
    }
    if (!IsNoId(asset->xpAttribId)) {
        xp_ = GetAttribute(asset->xpAttribId);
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
    currLevel_ = ClampLevel(level);
    if (xp_) {
        // A level past the curve's end takes its last point, so the level
        // recomputed from that experience stays at the top of the curve
        // instead of falling back to 1.
        if (auto xp = CurveValueForLevel(xpCurve.get(), currLevel_)) xp_->SetBaseValue(*xp);
    }
    const auto snapshot = attributes_;
    for (const auto& a : snapshot) a->LevelChanged(currLevel_);
}

void ActorClass::ExperienceChanged(const platform::Variant& sender, const nyxCommon::CallbackArgs& args) {
    if (!xp_ || sender.AsPlainRaw() != xp_.get()) return;
    float value = xp_->Value();
    if (!args.empty()) {
        if (const float* f = args[0].Get<float>()) value = *f;
    }
    const int32_t level = ClampLevel((xpCurve ? xpCurve->GetXValue(value) : 0) + 1);
    const int32_t before = currLevel_;
    currLevel_ = level;
    if (level == before) return;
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
    return xpCurve->GetYValue(level - 1);
}

nyxCirqKit::nyxCirq* ActorClass::Program() {
    if (!cirq) cirq = GetComponent<nyxCirqKit::nyxCirq>();
    return cirq.Get();
}

void ActorClass::Save(std::string_view key) {
    SaveProgramVars(key, Program());
    GameGlobal::SetIntKey(std::string(key) + ".lv", currLevel_);
    const std::string attKey = std::string(key) + ".att";
    for (const auto& a : attributes_) a->Save(attKey);
}

void ActorClass::Load(std::string_view key) { LoadAtLevel(key, currLevel_); }

void ActorClass::Load(std::string_view key, Actor* owner, int32_t startLevel) {
    owner_ = owner;
    // The level a build at startLevel would have given.
    LoadAtLevel(key, ClampLevel(startLevel));
}

void ActorClass::LoadAtLevel(std::string_view key, int32_t fallbackLevel) {
    LoadProgramVars(key, Program());
    const int32_t level = GameGlobal::GetIntKey(std::string(key) + ".lv", fallbackLevel);
    Init(owner(), level);
    const std::string attKey = std::string(key) + ".att";
    for (const auto& a : attributes_) {
        a->Load(attKey);
        a->Recalc(false);
    }
}

void ActorClass::DeleteSaveData(std::string_view key) {
    if (nyxCirqKit::nyxCirq* c = Program()) GameGlobal::DeleteKey(ProgramVarsKey(key, *c));
    GameGlobal::DeleteKey(std::string(key) + ".lv");
    const std::string attKey = std::string(key) + ".att";
    for (const auto& a : attributes_) a->DeleteSaveData(attKey);
}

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
    if (cirq && o.cirq) cirq->CopyTo(*o.cirq);
}

void ActorClass::OnStarted() {
    Program();
    // The class's state keeps working while its object is off.
    if (!(cirq && cirq->NeedObjectActive)) gameObject().SetActive(false);
}

}  // namespace nyxGame
