#pragma once
// A data provider component that answers from a table and records what it
// was asked, shared by the provider, condition and inline-value tests.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxDataObject.h"
#include "foundation/nyxDataProviderInterface.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/Variant.h"

namespace foundationtest {

using Path = std::vector<std::string>;

inline std::string JoinPath(const Path& path) {
    std::string key;
    for (const std::string& p : path) key += p + "/";
    return key;
}

class ProbeProvider : public platform::Component, public nyxCommon::nyxDataProviderInterface {
    NYX_CLASS(ProbeProvider, platform::Component)
public:
    std::map<std::string, platform::Variant> values;  // by JoinPath of the path
    std::vector<Path> gets;
    std::vector<std::pair<Path, platform::Variant>> sets;
    std::vector<Path> callbacks;

    void Answer(const Path& path, platform::Variant value) { values[JoinPath(path)] = std::move(value); }

    platform::Variant DataProvider_GetValue(const Path& nfo) override {
        gets.push_back(nfo);
        auto it = values.find(JoinPath(nfo));
        return it == values.end() ? platform::Variant() : it->second;
    }
    void DataProvider_SetValue(const Path& nfo, const platform::Variant& value) override {
        sets.emplace_back(nfo, value);
    }
    void DataProvider_Callback(const Path& nfo) override { callbacks.push_back(nfo); }
};

// A component that is no provider.
class ProbePlain : public platform::Component {
    NYX_CLASS(ProbePlain, platform::Component)
};

inline void RegisterProbes() {
    platform::Registry& r = platform::Registry::Instance();
    nyxCommon::registerFoundationTypes(r);
    r.Class<ProbeProvider>("ProbeProvider", "Murkhall").Implements<nyxCommon::nyxDataProviderInterface>();
    r.Class<ProbePlain>("ProbePlain", "Murkhall");
    nyxCommon::nyxReflectionUtil::ClearCacheForTests();
}

// A set-up reference to the ProbeProvider on the object of that name.
inline nyxCommon::nyxDataObjectPtr ProbeRef(std::string objectName, Path nfo) {
    auto d = std::make_shared<nyxCommon::nyxDataObject>();
    d->dataProviderName = "Probe";
    d->targetObjType = nyxCommon::nyxDataObject::TargetObjectType::Name;
    d->targetObjTypeData = std::move(objectName);
    d->componentName = "ProbeProvider";
    d->nfo = std::move(nfo);
    return d;
}

}  // namespace foundationtest
