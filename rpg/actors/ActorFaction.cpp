/*
 * Keeps one faction's statuses and variables towards the others, found by the other faction's
 * runtime index. A copy carries no runtime state, so Init must run before its variables can be
 * looked up or others can refer to it by index. The setters store first and then tell the event
 * handler that Init found beside the cirq. Relations run one way: a change here leaves the other
 * faction's own lists alone.
 */
#include "rpg/actors/ActorFaction.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/IFactionEvents.h"

namespace nyxGame {

FactionVarListPtr FactionVarList::Copy() const {
    auto o = std::make_shared<FactionVarList>();
    o->name = name;
    o->varType = varType;
    o->vars.reserve(vars.size());
    // A null entry stays null instead of being dropped, because a variable's position is the index
    // of the faction it belongs to.
    for (const auto& v : vars) o->vars.push_back(v ? v->Copy() : nullptr);
    return o;
}

ActorFaction::ActorFaction() = default;

IFactionEvents* ActorFaction::eventHandler() const { return dynamic_cast<IFactionEvents*>(eventHandler_.Get()); }

ActorFactionPtr ActorFaction::Copy() const {
    auto o = std::make_shared<ActorFaction>();
    CopyTo(*o);
    return o;
}

void ActorFaction::CopyTo(ActorFaction& o) const {
    o.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    o.def = def ? def->Copy() : std::make_shared<CommonDefinitionData>();
    o.statusTo = statusTo;
    o.varListDef.clear();
    o.varListDef.reserve(varListDef.size());
    // A null definition becomes an empty, nameless list, so the copy holds no null definitions.
    // VariableTowards refuses an empty name, so the filler cannot be looked up.
    for (const auto& v : varListDef) o.varListDef.push_back(v ? v->Copy() : std::make_shared<FactionVarList>());
}

void ActorFaction::Init(int32_t idx, nyxCirqKit::nyxCirq* cirq) {
    cirq_ = cirq;
    idx_ = idx;
    vars_.clear();
    for (const auto& v : varListDef) {
        // Names are distinct by authoring; should two clash, the first keeps the name.
        if (v) vars_.emplace(v->name, v);
    }
    // Cleared first, so a repeated Init without a cirq does not keep the previous handler.
    // Otherwise the first component that implements the interface wins.
    eventHandler_ = nullptr;
    if (cirq) {
        for (const auto& c : cirq->gameObject().components()) {
            if (dynamic_cast<IFactionEvents*>(c.get())) {
                eventHandler_ = c.get();
                break;
            }
        }
    }
}

void ActorFaction::SetStatusTowards(ActorFaction& other, StatusTowardsOther status) {
    if (other.idx_ < 0) return;
    if (static_cast<std::size_t>(other.idx_) >= statusTo.size()) {
        platform::Log::Error(
            "Failed to update Status of Faction towards another. This error should not have occurred, please contact "
            "support.");
        return;
    }
    // Stored before the announcement, so a handler that reads the status back gets the new one.
    // Setting the same status again is announced too.
    statusTo[static_cast<std::size_t>(other.idx_)] = status;
    if (IFactionEvents* h = eventHandler()) h->OnStatusChange(*this, other, status, idx_, other.idx_);
}

StatusTowardsOther ActorFaction::GetStatusTowards(const ActorFaction& other) const {
    // An index of -1 means the other faction has not been through Init; it counts as Friendly and
    // nothing is logged.
    if (other.idx_ < 0) return StatusTowardsOther::Friendly;
    if (static_cast<std::size_t>(other.idx_) >= statusTo.size()) {
        platform::Log::Error(
            "Failed to get Status of Faction towards another. This error should not have occurred, please contact "
            "support.");
        return StatusTowardsOther::Friendly;
    }
    return statusTo[static_cast<std::size_t>(other.idx_)];
}

nyxCirqKit::nyxVar* ActorFaction::VariableTowards(std::string_view name, const ActorFaction& other,
                                                  const char* tooShortMessage) const {
    // An empty name, an uninitialised faction or an unknown variable gives null silently. Only a
    // known variable without an entry for the other faction is logged: with two entries, index 2
    // is an error.
    if (name.empty() || other.idx_ < 0) return nullptr;
    auto it = vars_.find(name);
    if (it == vars_.end() || !it->second) return nullptr;
    const auto& list = it->second->vars;
    if (static_cast<std::size_t>(other.idx_) >= list.size() || !list[static_cast<std::size_t>(other.idx_)]) {
        platform::Log::Error(tooShortMessage);
        return nullptr;
    }
    return list[static_cast<std::size_t>(other.idx_)].get();
}

nyxCirqKit::nyxVar* ActorFaction::GetFactionVariable(std::string_view name, const ActorFaction& other) const {
    return VariableTowards(
        name, other, "Failed to get Faction Variable. This error should not have occurred, please contact support.");
}

platform::Variant ActorFaction::GetFactionVarValue(std::string_view name, const ActorFaction& other) const {
    nyxCirqKit::nyxVar* v = VariableTowards(
        name, other,
        "Failed to get Faction Variable Value. This error should not have occurred, please contact support.");
    return v ? v->GetValue() : platform::Variant();
}

void ActorFaction::SetFactionVarValue(std::string_view name, const platform::Variant& value, ActorFaction& other) {
    nyxCirqKit::nyxVar* v = VariableTowards(
        name, other,
        "Failed to set Faction Variable Value. This error should not have occurred, please contact support.");
    if (!v) return;
    v->SetValue(value);
    if (IFactionEvents* h = eventHandler()) h->OnVariableChange(*this, other, *v, idx_, other.idx_);
}

}  // namespace nyxGame
