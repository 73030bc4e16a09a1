#pragma once
// The interfaces of saved state beyond the persistable object itself.

#include <string_view>

#include "platform/core/Object.h"

namespace nyxGame {

// A component that its object's PersistableObject saves and loads: it keeps
// its own key families under the object's key.
class IPersistable {
    NYX_INTERFACE(IPersistable)
public:
    virtual ~IPersistable() = default;
    virtual void Save(std::string_view key) = 0;
    virtual void Load(std::string_view key) = 0;
    virtual void DeleteSaveData(std::string_view key) = 0;
    virtual void DisablePersistence() = 0;
};

// A class that the create-load pass after a restore may recreate from save
// data. It declares this interface to the registry (Implements) and
// registers a public static "LoadCreate" taking the saved key as its one
// text. Save data can name any class; no other class is ever called.
class IPersistableCreateLoad {
    NYX_INTERFACE(IPersistableCreateLoad)
public:
    virtual ~IPersistableCreateLoad() = default;
};

}  // namespace nyxGame
