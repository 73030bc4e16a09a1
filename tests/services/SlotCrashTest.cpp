// A save killed inside its transaction leaves the slot exactly as the last
// completed save wrote it.
#include <gtest/gtest.h>

#include "platform/store/PreferenceStore.h"
#include "services/GameGlobal.h"
#include "tests/services/ServicesTestUtil.h"
#include "tests/support/KillInsideSave.h"

using namespace nyxGame;
using platform::PreferenceStore;

namespace {

constexpr int kKeys = 300;

class SlotCrashTest : public servicestest::KeyStoreFixture {
protected:
    void SetUp() override {
        KeyStoreFixture::SetUp();
        PreferenceStore::SetDataDirectory(dir.path());
        global->CreateLoadSaveProvider(nullptr);
        global->loadSaveSlot = 1;
        global->UpdateMainKey();
    }
    void TearDown() override {
        PreferenceStore::SetSaveHook(nullptr);
        PreferenceStore::SetDataDirectory("");
        KeyStoreFixture::TearDown();
    }
    // One whole state of the slot: every key written with the same generation.
    static void WriteSlot(int generation, int keys) {
        for (int i = 0; i < keys; ++i) {
            GameGlobal::SetIntKey("obj" + std::to_string(i) + ".hp", generation * 1000 + i);
            GameGlobal::SetVector3Key("obj" + std::to_string(i) + ".pos", platform::Vector3(float(generation), 0, 0));
        }
    }
    void SaveSlot() {
        global->PendingKeys().PersistData(global->loadSaveMainKey, *global->loadSaveProvider);
        global->loadSaveProvider->Save();
    }
    servicestest::TempDir dir;
};

TEST_F(SlotCrashTest, KilledSaveLeavesThePreviousWholeState) {
    WriteSlot(1, kKeys);
    SaveSlot();
    const std::string keysBefore = global->loadSaveProvider->GetString("0.1.keys", "");
    // The child must open its own connection: close ours before forking.
    PreferenceStore::SetDataDirectory(dir.path());

    ASSERT_TRUE(testsupport::KillInsideSave(
        [&] {
            // A later save: new values, more keys, some deletions.
            WriteSlot(2, kKeys + 50);
            for (int i = 0; i < 20; ++i) GameGlobal::DeleteKey("obj" + std::to_string(i) + ".hp");
        },
        [&] { SaveSlot(); }));

    PreferenceStore::SetDataDirectory(dir.path());  // reopen from disk
    LoadSaveProviderBase& prov = *global->loadSaveProvider;
    EXPECT_EQ(prov.GetString("0.1.keys", ""), keysBefore);
    int wrong = 0;
    for (int i = 0; i < kKeys; ++i) {
        if (GameGlobal::GetIntKey("obj" + std::to_string(i) + ".hp", -1) != 1000 + i) ++wrong;
        if (GameGlobal::GetVector3Key("obj" + std::to_string(i) + ".pos", {}) != platform::Vector3(1, 0, 0)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(prov.HasKey("0.1.obj" + std::to_string(kKeys) + ".hp"));
    // 2 per key plus the slot key list.
    EXPECT_EQ(PreferenceStore::Shared().Count(), static_cast<std::size_t>(2 * kKeys + 1));

    // The store recovers: the next save goes through whole.
    WriteSlot(3, kKeys);
    SaveSlot();
    PreferenceStore::SetDataDirectory(dir.path());
    EXPECT_EQ(GameGlobal::GetIntKey("obj7.hp", -1), 3007);
}

}  // namespace
