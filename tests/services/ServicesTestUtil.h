#pragma once
// A provider that keeps its texts in a map, a scratch data directory, and a
// fixture with a global object that skips the start-up.

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "services/GameGlobal.h"
#include "services/ServicesTypes.h"
#include "tests/services/MemorySaveStore.h"
#include "tests/support/EngineFixture.h"

namespace servicestest {

inline void RegisterServicesTestTypes() {
    platform::Registry& r = platform::Registry::Instance();
    nyxGame::registerServicesTypes(r);
    r.Class<MemoryProvider>("ServicesTest.MemoryProvider", "ServicesTest");
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "murkhall-services-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class KeyStoreFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterServicesTestTypes();
        global = engine->CreateObject("Global")->AddComponent<BareGameGlobal>();
        provider = engine->CreateObject("Provider")->AddComponent<MemoryProvider>();
        global->loadSaveProvider = provider;
    }
    // Selects a slot of the active profile the way the session operations do.
    void UseSlot(int32_t slot) {
        global->loadSaveSlot = slot;
        global->UpdateMainKey();
    }
    void Flush() { global->PendingKeys().PersistData(global->loadSaveMainKey, *provider); }

    nyxGame::GameGlobal* global = nullptr;
    MemoryProvider* provider = nullptr;
};

}  // namespace servicestest
