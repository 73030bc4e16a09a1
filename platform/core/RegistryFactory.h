#pragma once
// Factories of registered classes; kept apart because they need the engine types.

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

template <class T> void Registry::InstallFactory(TypeInfo& info) {
    if constexpr (std::is_base_of_v<Component, T>) {
        info.constructComponent = [] { return std::unique_ptr<Component>(new T()); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        info.createAsset = [] { return std::unique_ptr<Asset>(new T()); };
    } else if constexpr (!std::is_base_of_v<Object, T>) {
        info.createPlain = [] { return std::static_pointer_cast<Reflected>(std::make_shared<T>()); };
    }
}

}  // namespace platform
