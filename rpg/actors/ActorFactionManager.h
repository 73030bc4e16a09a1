#pragma once
// The one faction manager of a run. The designer defines the factions on it;
// when it starts it makes a runtime copy of every definition, numbered in
// order, which actors join and leave. It saves every faction's statuses and
// variables with the active profile and slot, straight into the provider,
// and reads them back whenever a slot is loaded.

#include <cstdint>
#include <string_view>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/Callbacks.h"
#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "rpg/actors/ActorFaction.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class ActorFactionManager : public platform::Component {
    NYX_CLASS(ActorFactionManager, platform::Component)
public:
    // The authored definitions; released (empty) once the runtime factions are made.
    std::vector<ActorFactionPtr> definedFactions;
    // The variable definitions as edited in the authoring tools; read by nothing at run time.
    std::vector<FactionVarListPtr> varTypes;
    bool persistVars = true;
    // The manager's program, handed to every faction.
    platform::Ref<nyxCirqKit::nyxCirq> cirq;
    // The runtime factions; runtime index = position.
    std::vector<ActorFactionPtr> factions;
    bool persistenceOn = true;

    // The manager; one without factions is made (and kept across scenes) when
    // there is none.
    static ActorFactionManager* Instance();

    ActorFaction* GetRuntimeById(const nyxCommon::UniqueIDPtr& id) const;
    ActorFaction* GetRuntimeByIdent(std::string_view ident, nyxGameObjectIdentifyingType identType) const;
    int32_t GetRuntimeIdx(const ActorFaction& f) const;
    ActorFaction* GetDefinitionById(const nyxCommon::UniqueIDPtr& id) const;
    ActorFaction* GetDefinitionByIdent(std::string_view ident, nyxGameObjectIdentifyingType identType) const;
    int32_t GetDefinitionIdx(const ActorFaction& f) const;

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;

    // The load-save listeners (profile, slot; the copy listener also the last loaded slot).
    void SaveListener(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void LoadListener(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void DeleteListener(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void CopyListener(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

    void SaveFactions(int32_t profile, int32_t slot);
    void LoadFactions(int32_t profile, int32_t slot);
    void DeleteFactions(int32_t profile, int32_t slot);
    void CopyFactions(int32_t profile, int32_t slot, int32_t from);

private:
    nyxCommon::GeneralCallback Listener(const char* operation,
                                        void (ActorFactionManager::*fn)(const platform::Variant&,
                                                                        const nyxCommon::CallbackArgs&));
    void RegisterListeners();
    void RemoveListeners();
    void DecodeVariable(std::string_view text, ActorFaction& f, ActorFaction& o);

    static inline platform::Ref<ActorFactionManager> instance_;
};

}  // namespace nyxGame
