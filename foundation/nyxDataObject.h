#pragma once
// An authored reference to a data provider: which scene object, which
// component on it, and the path handed to the provider.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxDataProviderInterface;

class nyxDataObject : public platform::Reflected {
    NYX_CLASS(nyxDataObject, platform::Reflected)
public:
    // How the scene object is found.
    enum class TargetObjectType : int32_t { Name = 0, Tag = 1, Type = 2, Active = 3, None = 4 };

    // Empty: the reference is not set up and every request does nothing.
    std::string dataProviderName;
    TargetObjectType targetObjType = TargetObjectType::Name;
    // The object's name, its tag or a type name, by targetObjType.
    std::string targetObjTypeData;
    // Type name of the provider component on the found object.
    std::string componentName;
    // The path handed to the provider.
    std::vector<std::string> nfo;
    // The object target kind Active uses; settable by the host.
    static inline platform::Ref<platform::SceneObject> activeGO;
    // Cache of the type found for target kind Type; not stored. Only a hit is
    // kept, so a type registered later is still found.
    const platform::TypeInfo* findType = nullptr;

    // The provider's value for nfo, or none.
    platform::Variant GetValue();
    // Hands the value to the provider for nfo.
    void SetValue(const platform::Variant& value);
    // Runs the provider's callback with nfo, followed by the extra texts when
    // given (null: nfo itself).
    void Callback(const std::vector<std::string>* extra = nullptr);
    // Same texts and target kind, a new path list; the type cache is not copied.
    std::shared_ptr<nyxDataObject> Copy() const;

private:
    // The provider component, or null (logged as each request wants).
    nyxDataProviderInterface* FindProvider(bool forGet);
};

using nyxDataObjectPtr = std::shared_ptr<nyxDataObject>;

}  // namespace nyxCommon
