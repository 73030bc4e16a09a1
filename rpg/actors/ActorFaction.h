#pragma once
// Factions decide who is friend or foe. A faction has a status towards every
// faction (itself included) and a set of variables with one value per other
// faction. The same class is the authored definition on the faction manager
// and, after the manager's start, a runtime faction with its own index.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/nyxCirq.h"
#include "cirq/nyxVar.h"
#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class IFactionEvents;

// A higher number is more hostile.
enum class StatusTowardsOther : int32_t { Friendly = 0, Neutral = 1, Hostile = 2 };

// One faction variable: its name, its type, and one variable per runtime
// faction (entry k belongs to the faction whose runtime index is k).
class FactionVarList : public platform::Reflected {
    NYX_CLASS(FactionVarList, platform::Reflected)
public:
    std::string name;
    nyxCirqKit::VariableType varType = nyxCirqKit::VariableType::Int;
    std::vector<nyxCirqKit::nyxVarPtr> vars;

    std::shared_ptr<FactionVarList> Copy() const;
};

using FactionVarListPtr = std::shared_ptr<FactionVarList>;

class ActorFaction : public platform::Reflected {
    NYX_CLASS(ActorFaction, platform::Reflected)
public:
    ActorFaction();

    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
    // Entry k: the status towards the faction whose runtime index is k.
    std::vector<StatusTowardsOther> statusTo;
    std::vector<FactionVarListPtr> varListDef;

    // -1 until Init.
    int32_t idx() const { return idx_; }
    // Each variable's name to its definition (the same objects as in varListDef).
    const std::map<std::string, FactionVarListPtr, std::less<>>& vars() const { return vars_; }
    nyxCirqKit::nyxCirq* cirq() const { return cirq_.Get(); }
    IFactionEvents* eventHandler() const;

    std::shared_ptr<ActorFaction> Copy() const;
    // Identity, names, statuses and variable definitions; not the runtime state.
    void CopyTo(ActorFaction& o) const;
    std::string ToString() const override { return def ? def->screenName : std::string(); }

    void Init(int32_t idx, nyxCirqKit::nyxCirq* cirq);

    void SetStatusTowards(ActorFaction& other, StatusTowardsOther status);
    StatusTowardsOther GetStatusTowards(const ActorFaction& other) const;

    nyxCirqKit::nyxVar* GetFactionVariable(std::string_view name, const ActorFaction& other) const;
    platform::Variant GetFactionVarValue(std::string_view name, const ActorFaction& other) const;
    void SetFactionVarValue(std::string_view name, const platform::Variant& value, ActorFaction& other);

private:
    // The variable towards `other`, or none (with the message when its list is too short).
    nyxCirqKit::nyxVar* VariableTowards(std::string_view name, const ActorFaction& other,
                                        const char* tooShortMessage) const;

    int32_t idx_ = -1;
    std::map<std::string, FactionVarListPtr, std::less<>> vars_;
    platform::Ref<nyxCirqKit::nyxCirq> cirq_;
    platform::Ref<platform::Component> eventHandler_;
};

using ActorFactionPtr = std::shared_ptr<ActorFaction>;

}  // namespace nyxGame
