/*
 * Resolves an authored reference to a live provider component and passes get, set and callback
 * requests on to it. Each request goes through FindProvider, which finds the scene object by the
 * target kind and then the component by its type name. Neither object nor component is remembered
 * between requests, so a replaced one is picked up by the next call.
 */
#include "foundation/nyxDataObject.h"

#include "foundation/nyxDataProviderInterface.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace nyxCommon {

using platform::Variant;
using TargetObjectType = nyxDataObject::TargetObjectType;

namespace {

const char* KindName(TargetObjectType t) {
    switch (t) {
        case TargetObjectType::Name: return "Name";
        case TargetObjectType::Tag: return "Tag";
        case TargetObjectType::Type: return "Type";
        case TargetObjectType::Active: return "Active";
        case TargetObjectType::None: return "None";
    }
    // Reached only by a stored number outside the enumeration.
    return "None";
}

}  // namespace

// An empty provider name and kind None end quietly, while a missing scene object is logged for
// every kind of request. A missing or unsuitable component is logged only when forGet is true; set
// and callback requests then do nothing.
nyxDataProviderInterface* nyxDataObject::FindProvider(bool forGet) {
    if (dataProviderName.empty()) return nullptr;
    platform::Engine* engine = platform::Engine::Current();
    platform::SceneObject* target = nullptr;
    switch (targetObjType) {
        case TargetObjectType::Name: target = engine ? engine->Find(targetObjTypeData) : nullptr; break;
        case TargetObjectType::Tag: target = engine ? engine->FindWithTag(targetObjTypeData) : nullptr; break;
        case TargetObjectType::Type:
            if (!findType) findType = nyxReflectionUtil::FindType(targetObjTypeData);
            if (findType && engine) {
                // The search yields a component, but the steps below need the scene object that
                // owns it.
                if (platform::Component* c = engine->FindObjectOfType(*findType)) target = c->owner();
            }
            break;
        // activeGO is static, so all references of this kind share one target.
        case TargetObjectType::Active: target = activeGO.Get(); break;
        case TargetObjectType::None: return nullptr;
        default: return nullptr;  // a stored kind outside the enumeration names nothing
    }
    if (!target) {
        const std::string what = std::string(KindName(targetObjType)) + " :: " + targetObjTypeData;
        platform::Log::Error(forGet ? "Could not find object [" + what + "]" : "Could not find object " + what);
        return nullptr;
    }
    const platform::TypeInfo* type = componentName.empty() ? nullptr : nyxReflectionUtil::FindType(componentName);
    platform::Component* component = type ? target->GetComponent(*type) : nullptr;
    // The interface is not derived from Component, so this cast crosses over to it at run time; a
    // null component stays null.
    auto* provider = dynamic_cast<nyxDataProviderInterface*>(component);
    if (!provider && forGet) {
        platform::Log::Error("The specified object [" + target->name() + " :: " + componentName +
                             "] does not implement nyxDataProviderInterface.");
    }
    return provider;
}

Variant nyxDataObject::GetValue() {
    nyxDataProviderInterface* p = FindProvider(true);
    // An empty Variant stands for every failure to reach the provider.
    return p ? p->DataProvider_GetValue(nfo) : Variant();
}

void nyxDataObject::SetValue(const Variant& value) {
    if (nyxDataProviderInterface* p = FindProvider(false)) p->DataProvider_SetValue(nfo, value);
}

void nyxDataObject::Callback(const std::vector<std::string>* extra) {
    nyxDataProviderInterface* p = FindProvider(false);
    if (!p) return;
    if (!extra) {
        p->DataProvider_Callback(nfo);
        return;
    }
    // Extends a copy so that the authored path stays unchanged for later requests: {a, b} with
    // extra {c} sends {a, b, c}.
    std::vector<std::string> path = nfo;
    path.insert(path.end(), extra->begin(), extra->end());
    p->DataProvider_Callback(path);
}

std::shared_ptr<nyxDataObject> nyxDataObject::Copy() const {
    auto c = std::make_shared<nyxDataObject>();
    c->dataProviderName = dataProviderName;
    c->targetObjType = targetObjType;
    c->targetObjTypeData = targetObjTypeData;
    c->componentName = componentName;
    c->nfo = nfo;
    return c;
}

}  // namespace nyxCommon
