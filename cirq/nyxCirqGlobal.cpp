/*
 * Keeps one program-wide store of variables and serves reads and writes by path, both to it and to
 * the local variables of a named object. GetInstance makes the store on demand by copying a
 * blueprint, while Instance and InstanceExist only look at the shared weak handle. OnCreated has
 * to run before the lookups find anything, as it moves the authored `vars` into runtimeVars_,
 * which the accessors use.
 */
#include "cirq/nyxCirqGlobal.h"

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {
// A weak handle, so a destroyed store reads as none and the next request
// makes a new one instead of touching freed memory.
platform::Ref<nyxCirqGlobal>& InstanceRef() {
    static platform::Ref<nyxCirqGlobal> instance;
    return instance;
}

// The running program is never the editing tool's.
constexpr bool kInEditor = false;

// Paths come from authored data: a missing entry reads as the empty text.
const std::string& PathPart(const std::vector<std::string>& nfo, std::size_t i) {
    // Static because a reference to it is returned; a local string would be gone by the time the
    // caller reads it.
    static const std::string empty;
    return i < nfo.size() ? nfo[i] : empty;
}

// A path is {"0", variable} for the store, or {other, variable, object} for a local variable. An
// empty path therefore counts as local and ends in PathCirq's missing-name error.
bool IsGlobalPath(const std::vector<std::string>& nfo) { return PathPart(nfo, 0) == "0"; }
}  // namespace

nyxCirqGlobal* nyxCirqGlobal::GetInstance(const platform::SceneObject* blueprint) {
    platform::Ref<nyxCirqGlobal>& instance = InstanceRef();
    if (instance) return instance.Get();
    // Tested after the handle, so a caller without a blueprint can still get an existing store.
    if (!blueprint) return nullptr;
    // Checked before copying: a copy without a store would stay behind in the
    // kept scene, and every later request would make another one.
    if (!blueprint->GetComponent<nyxCirqGlobal>()) {
        platform::Log::Error("The nyxCirqGlobal blueprint [" + blueprint->name() + "] has no nyxCirqGlobal component.",
                             blueprint);
        return nullptr;
    }
    platform::Engine& engine = blueprint->engine();
    platform::SceneObject* copy = engine.Instantiate(*blueprint);
    if (!copy) return nullptr;
    engine.KeepAcrossScenes(*copy);
    // The handle is set only here, so Instance() still returns none to code that runs during
    // Instantiate.
    instance = copy->GetComponent<nyxCirqGlobal>();
    return instance.Get();
}

nyxCirqGlobal* nyxCirqGlobal::Instance() { return InstanceRef().Get(); }

bool nyxCirqGlobal::InstanceExist() { return static_cast<bool>(InstanceRef()); }

void nyxCirqGlobal::OnCreated() {
    gameObject().SetName("nyxCirqGlobal");
    runtimeVars_.Clear();
    runtimeVars_.Reserve(vars.size());
    for (auto& v : vars) {
        if (v) runtimeVars_.Add(v);
    }
    // Has to follow the loop, since from here on runtimeVars_ is the only list. A second run with
    // `vars` still empty would clear the store and add nothing.
    if (!kInEditor) vars = {};
}

bool nyxCirqGlobal::VariableDefined(std::string_view varName) const {
    return !varName.empty() && runtimeVars_.Find(varName) != nullptr;
}

nyxVar* nyxCirqGlobal::GetVariable(std::string_view varName) const {
    if (varName.empty()) return nullptr;
    return runtimeVars_.Find(varName);
}

nyxVarPtr nyxCirqGlobal::GetVariableShared(std::string_view varName) const {
    if (varName.empty()) return nullptr;
    const nyxVarPtr* p = runtimeVars_.FindShared(varName);
    return p ? *p : nullptr;
}

Variant nyxCirqGlobal::GetVarValue(std::string_view varName) const {
    nyxVar* v = GetVariable(varName);
    // An undefined variable and one holding an empty value look alike here; VariableDefined tells
    // them apart.
    return v ? v->GetValue() : Variant();
}

nyxVar* nyxCirqGlobal::SetVarValue(std::string_view varName, const Variant& value, bool persist) {
    if (varName.empty()) return nullptr;
    return runtimeVars_.SetValue(varName, value, persist);
}

// ---- data provider ----

namespace {
// The scripted component of the active object named by the path, or none
// with the reason logged.
nyxCirq* PathCirq(const platform::Engine& engine, const std::string& objectName) {
    if (objectName.empty()) {
        platform::Log::Error("The object name was not specified.");
        return nullptr;
    }
    platform::SceneObject* o = engine.Find(objectName);
    if (!o) {
        platform::Log::Error("The object could not be found [" + objectName + "]");
        return nullptr;
    }
    nyxCirq* c = o->GetComponent<nyxCirq>();
    if (!c) platform::Log::Error("The object does not have a nyxCirq component [" + objectName + "]", o);
    return c;
}
}  // namespace

Variant nyxCirqGlobal::DataProvider_GetValue(const std::vector<std::string>& nfo) {
    const std::string& varName = PathPart(nfo, 1);
    if (IsGlobalPath(nfo)) {
        if (nyxVar* v = GetVariable(varName)) return v->GetValue();
        platform::Log::Error("The nyxCirq Global Variable is not defined [" + varName + "]", owner());
        return {};
    }
    const std::string& objectName = PathPart(nfo, 2);
    nyxCirq* c = PathCirq(engine(), objectName);
    if (!c) return {};
    // Unlike the global branch, this one can fail in two places: PathCirq logs a bad object, and
    // the line below logs an unknown variable. Both give an empty value.
    if (nyxVar* v = c->GetLocalVariable(varName)) return v->GetValue();
    platform::Log::Error("The nyxCirq Local Variable is not defined [" + varName + "] on [" + objectName + "]",
                         c->owner());
    return {};
}

void nyxCirqGlobal::DataProvider_SetValue(const std::vector<std::string>& nfo, const Variant& value) {
    const std::string& varName = PathPart(nfo, 1);
    if (IsGlobalPath(nfo)) {
        // Writes by path never ask for persistence; a caller that needs it must use SetVarValue
        // directly.
        SetVarValue(varName, value, false);
        return;
    }
    if (nyxCirq* c = PathCirq(engine(), PathPart(nfo, 2))) c->SetLocalVarValue(varName, value);
}

void nyxCirqGlobal::DataProvider_Callback(const std::vector<std::string>&) {}

void registerCirqGlobal(platform::Registry& r) {
    r.Class<nyxCirqGlobal>("nyxCirqKit.nyxCirqGlobal", nyxCommon::kCirqModule)
        .Implements<nyxCommon::nyxDataProviderInterface>()
        .Field("vars", &nyxCirqGlobal::vars);
}

}  // namespace nyxCirqKit
