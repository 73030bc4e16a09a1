#pragma once
// The key store: the pending writes that modules make under their relative
// keys, the typed reads that see them before the active slot, and the four
// listener lists told of every save, load, deletion and copy of a slot.
// During a restore writes and deletions are dropped and reads go straight
// to the stored slot.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Callbacks.h"
#include "platform/core/Math.h"
#include "services/LoadSaveTempKeyStore.h"

namespace platform {
class TypeInfo;
}

namespace nyxGame {

class SaveLocation;

class SaveKeyStore {
public:
    using Listeners = nyxCommon::CallbackList<nyxCommon::GeneralCallback>;

    explicit SaveKeyStore(SaveLocation& location);
    ~SaveKeyStore();
    SaveKeyStore(const SaveKeyStore&) = delete;
    SaveKeyStore& operator=(const SaveKeyStore&) = delete;

    std::unique_ptr<LoadSaveTempKeyStore> pending;
    Listeners saveListeners;
    Listeners loadListeners;
    Listeners deleteListeners;
    Listeners copyListeners;

    // The pending store, tied to the active profile first: values written
    // under another profile are dropped before anyone sees them. Every use
    // of the pending store goes through here, the flush of a save included.
    LoadSaveTempKeyStore& Pending();

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetBool(std::string_view key, bool value);
    void SetVector2(std::string_view key, platform::Vector2 value);
    void SetVector3(std::string_view key, platform::Vector3 value);
    void SetVector4(std::string_view key, platform::Vector4 value);
    void SetRect(std::string_view key, platform::Rect value);
    // A pending value of the requested type first; a key queued for deletion
    // reads as the default; otherwise the value stored in the active slot.
    std::string GetString(std::string_view key, std::string_view defaultValue);
    int32_t GetInt(std::string_view key, int32_t defaultValue);
    float GetFloat(std::string_view key, float defaultValue);
    bool GetBool(std::string_view key, bool defaultValue);
    platform::Vector2 GetVector2(std::string_view key, platform::Vector2 defaultValue);
    platform::Vector3 GetVector3(std::string_view key, platform::Vector3 defaultValue);
    platform::Vector4 GetVector4(std::string_view key, platform::Vector4 defaultValue);
    platform::Rect GetRect(std::string_view key, platform::Rect defaultValue);
    void DeleteKey(std::string_view key);

    // Each callback given goes to its list (none skips that list); the same
    // callback registered twice runs twice. A load listener that registers
    // while a slot is restored is told of that slot at once.
    void RegisterListeners(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                           const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy);
    // Removes the last registered entry equal to each callback given.
    void RemoveListeners(const nyxCommon::GeneralCallback& save, const nyxCommon::GeneralCallback& load,
                         const nyxCommon::GeneralCallback& del, const nyxCommon::GeneralCallback& copy);
    // Runs a listener list with no sender and the numbers as boxed integers.
    static void Invoke(const Listeners& listeners, std::initializer_list<int32_t> numbers);

    // Records, or forgets, that loading the active scene recreates an object
    // of the type from the key; dropped during a restore.
    void AddCreateLoadKey(const platform::TypeInfo& type, std::string_view key);
    void RemoveCreateLoadKey(const platform::TypeInfo& type, std::string_view key);

private:
    template <class F> void Write(std::string_view key, F&& write);
    template <class T, class Table, class ProviderRead>
    T Read(std::string_view key, const T& defaultValue, Table LoadSaveTempKeyStore::*table, ProviderRead&& read);

    SaveLocation& location_;
    std::string fullKey_;  // a read's full key, built in place
};

}  // namespace nyxGame
