#pragma once
// The global variable store: one per run, made from a blueprint on first
// demand and kept across scene loads. It also answers data-object requests
// for global and local variables.

#include <string>
#include <string_view>
#include <vector>

#include "cirq/nyxVar.h"
#include "foundation/nyxDataProviderInterface.h"
#include "platform/core/Component.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

class nyxCirqGlobal : public platform::Component, public nyxCommon::nyxDataProviderInterface {
    NYX_CLASS(nyxCirqGlobal, platform::Component)
public:
    // Stored: the defined global variables, each name once.
    std::vector<nyxVarPtr> vars;

    // Makes the store from a copy of the blueprint when none exists yet.
    static nyxCirqGlobal* GetInstance(const platform::SceneObject* blueprint);
    static nyxCirqGlobal* Instance();
    static bool InstanceExist();

    const VarTable& RuntimeVars() const { return runtimeVars_; }
    bool VariableDefined(std::string_view varName) const;
    nyxVar* GetVariable(std::string_view varName) const;
    nyxVarPtr GetVariableShared(std::string_view varName) const;
    platform::Variant GetVarValue(std::string_view varName) const;
    nyxVar* SetVarValue(std::string_view varName, const platform::Variant& value, bool persist = false);
    std::string EncodeVariables(bool includeNotPersistVariables) const;
    // False when a record was malformed (it is skipped; the others apply).
    bool DecodeVariables(std::string_view text);

    platform::Variant DataProvider_GetValue(const std::vector<std::string>& nfo) override;
    void DataProvider_SetValue(const std::vector<std::string>& nfo, const platform::Variant& value) override;
    void DataProvider_Callback(const std::vector<std::string>& nfo) override;

    void OnCreated() override;

private:
    VarTable runtimeVars_;
};

void registerCirqGlobal(platform::Registry& registry);

}  // namespace nyxCirqKit
