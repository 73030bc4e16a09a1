#pragma once
// The built-in provider: every operation goes to the platform's preference
// store, which keeps its values in the user's data folder.

#include "services/LoadSaveProviderBase.h"

namespace platform {
class PreferenceStore;
}

namespace nyxGame {

class LoadSave_PrefStore : public LoadSaveProviderBase {
    NYX_CLASS(LoadSave_PrefStore, LoadSaveProviderBase)
public:
    void Save() override;
    bool LastSaveReachedStorage() const override { return lastSaveReached_; }
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;
    // Every key of the store, also keys the framework did not write.
    void DeleteAll() override;
    void SetString(std::string_view key, std::string_view value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    std::optional<std::string> FindString(std::string_view key) override;
    bool LendString(std::string_view key, bool& found, std::string_view& text) override;
    bool StorageSerial(uint64_t& serial) const override;

private:
    static platform::PreferenceStore& Store();

    bool lastSaveReached_ = true;
};

}  // namespace nyxGame
