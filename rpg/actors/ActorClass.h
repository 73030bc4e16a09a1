#pragma once
// What makes a character a warrior or a wolf in the rules: the attributes it
// has (with per-class settings), its level, and the experience curve that
// turns experience into levels. Each actor owns a private copy of its class
// blueprint as a child object; the component on that copy is the actor's
// class state and owns its runtime attributes.
//
// Experience drives the level: whenever the experience attribute announces
// a change, the level is recomputed from the curve and, when it moved,
// "OnLevelChanged" is sent and the level-linked attributes regrow. Setting
// the level does the reverse: it sets the experience to the curve's value.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/Callbacks.h"
#include "foundation/UniqueID.h"
#include "foundation/nyxCurve.h"
#include "platform/core/Component.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorAttributeData.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class Actor;

class ActorClass : public platform::Component {
    NYX_CLASS(ActorClass, platform::Component)
public:
    static constexpr const char* MessageLevelChanged = "OnLevelChanged";

    ActorClass();
    ~ActorClass() override;

    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
    int32_t maxLevel = 50;
    // Copied into the experience attribute's maxValue.
    int32_t maxXP = 100000;
    // Experience needed per level: point index = level - 1.
    std::shared_ptr<nyxCommon::nyxCurve> xpCurve = std::make_shared<nyxCommon::nyxCurve>(50, 0, 100000);
    std::vector<ActorAttributeDataPtr> attributesInitData;
    platform::Ref<nyxCirqKit::nyxCirq> cirq;

    Actor* owner() const;
    void SetOwner(Actor* owner);
    // Empty until Init.
    const std::vector<ActorAttributePtr>& attributes() const { return attributes_; }
    const ActorAttributePtr& HP() const { return hp_; }
    const ActorAttributePtr& XP() const { return xp_; }
    int32_t currLevel() const { return currLevel_; }
    // Clamps to 1..maxLevel, sets the experience to the level's start and
    // regrows the attributes; announces no level change itself.
    void SetCurrLevel(int32_t level);

    // Builds the runtime attributes from the settings and the attributes asset.
    void Init(Actor* owner, int32_t startLevel);

    ActorAttributePtr GetAttribute(const nyxCommon::UniqueIDPtr& id) const;
    ActorAttributePtr GetAttribute(std::string_view ident, nyxGameObjectIdentifyingType identType) const;
    // The empty identifier when there is no such attribute.
    nyxCommon::UniqueIDPtr GetAttributeUniqueId(std::string_view ident, nyxGameObjectIdentifyingType identType) const;
    // The experience that reaches the level in total; 0 without an experience attribute.
    int32_t LevelToXP(int32_t level) const;

    // Keys under the actor's key K (ending in ".act"): K + ".b" + n + ".lvar"
    // for the class program's variables, K + ".lv" for the level, and the
    // attributes under K + ".att".
    void Save(std::string_view key);
    // Rebuilds the class at the stored level (else the current one) and reads the rest back.
    void Load(std::string_view key);
    // The same for a fresh copy not built yet: built once, for `owner`, at the
    // stored level or else at startLevel.
    void Load(std::string_view key, Actor* owner, int32_t startLevel);
    void DeleteSaveData(std::string_view key);

    void CopyTo(ActorClass& o) const;
    std::string ToString() const override { return def ? def->screenName : std::string(); }

    void OnStarted() override;

private:
    void ExperienceChanged(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    nyxCommon::GeneralCallback ExperienceListener();
    nyxCirqKit::nyxCirq* Program();
    ActorAttributePtr AddDefaultAttribute(const nyxCommon::UniqueIDPtr& id, int32_t level);
    int32_t ClampLevel(int32_t level) const;
    void LoadAtLevel(std::string_view key, int32_t fallbackLevel);

    platform::Ref<Actor> owner_;
    std::vector<ActorAttributePtr> attributes_;
    ActorAttributePtr hp_;
    ActorAttributePtr xp_;
    int32_t currLevel_ = 1;
};

}  // namespace nyxGame
