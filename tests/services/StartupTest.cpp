// The global object's creation step, from the start-up scene of a content
// folder and from a directly started scene.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "services/GUIManager.h"
#include "services/LoadSave_PrefStore.h"
#include "tests/services/SessionTestUtil.h"

using namespace nyxGame;
using platform::LogLevel;
using servicestest::json;

namespace {

// Adds nothing to the session fixture; it gives these tests their own suite name.
class StartupTest : public servicestest::SessionFixture {};

TEST_F(StartupTest, TheCreationStepMakesEveryServiceAndKeepsItAcrossScenes) {
    blueprints["Helper"] = {{"name", "Helper"}};
    // The null entry beside the good one must do no harm: the creation step goes on, and the
    // services checked below are still made.
    settings["autoCreate"] = json::array({{{"blueprint", "Helper"}}, nullptr});
    // The same blueprint stands in both lists, so two objects are expected, told apart by name
    // further down: "Helper" and "Helper (copy)".
    settings["autoFabs"] = json::array({{{"blueprint", "Helper"}}});
    // A valid entry is an object name and a type name with one semicolon between them. Of these
    // six, the first is good and the second is empty. The other four fail in turn on no separator,
    // two separators, an unknown object and an unknown type.
    settings["autoComponents"] = json::array({"nyxGame Global;ServicesTest.PersistedPart", "", "NoSeparator", "a;b;c",
                                              "Nowhere;ServicesTest.PersistedPart", "nyxGame Global;NoSuchType"});
    Start();
    GameGlobal& g = Global();
    platform::SceneObject& self = g.gameObject();

    platform::SceneObject* provider = &g.loadSaveProvider->gameObject();
    EXPECT_EQ(provider->name(), "LoadSave Provider");
    EXPECT_EQ(provider->parent(), &self);
    EXPECT_FALSE(provider->activeSelf());
    ASSERT_TRUE(GameGlobal::CirqGlobal);
    EXPECT_TRUE(GameGlobal::CirqGlobal->VariableDefined("gold"));
    ASSERT_TRUE(g.uiManager);
    EXPECT_EQ(g.uiManager->gameObject().name(), "IMMUI");
    EXPECT_EQ(g.uiManager->gameObject().parent(), &self);
    ASSERT_TRUE(GameGlobal::audioListener);
    EXPECT_EQ(GameGlobal::audioListener->gameObject().name(), "Audio Listener");
    EXPECT_EQ(GameGlobal::audioListener->gameObject().parent(), &self);
    EXPECT_EQ(GameGlobal::colliderHits.size(), 5u);
    EXPECT_NE(self.GetComponent<servicestest::PersistedPart>(), nullptr);

    // Made at start-up, still there in the first game scene.
    EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), 1);
    EXPECT_NE(engine->Find("Helper"), nullptr);
    EXPECT_NE(engine->Find("Helper (copy)"), nullptr);
    EXPECT_NE(engine->Find("nyxGame Global"), nullptr);
    EXPECT_FALSE(GameGlobal::EditorRunMode);

    for (const char* w : {"[AutoComponent Error] The auto component string was invalid: NoSeparator",
                          "[AutoComponent Error] The auto component string was invalid: a;b;c",
                          "[AutoComponent Error] The WorldObject could not be found: Nowhere",
                          "[AutoComponent Error] The Component [NoSuchType] could not be added to the WorldObject "
                          "[nyxGame Global]"}) {
        EXPECT_TRUE(log->Contains(LogLevel::Warning, w)) << w;
    }
    std::size_t autoWarnings = 0;
    // Adds 0 or 1 per message. Counting by prefix catches a surplus warning, which the loop above
    // would not notice.
    for (const auto& m : log->Messages(LogLevel::Warning)) autoWarnings += m.starts_with("[AutoComponent Error]");
    EXPECT_EQ(autoWarnings, 4u);  // the empty entry is passed over silently
}

// Looks for the listener by reference and by name, so one that was made but not stored would be
// noticed too.
TEST_F(StartupTest, WithoutTheDefaultListenerNoListenerIsMade) {
    settings["createDefaultAudioListener"] = false;
    Start();
    EXPECT_FALSE(GameGlobal::audioListener);
    EXPECT_EQ(engine->Find("Audio Listener", true), nullptr);
}

TEST_F(StartupTest, WithoutAProviderBlueprintThePreferenceStoreIsUsed) {
    servicestest::TempDir data;
    // The data directory is static state of the store, so it is set before Start for the provider
    // made there to find it in place.
    platform::PreferenceStore::SetDataDirectory(data.path());
    // Replaces the fixture's settings as a whole, so no provider blueprint is named.
    settings = json::object();
    Start();
    auto* provider = dynamic_cast<LoadSave_PrefStore*>(Global().loadSaveProvider.Get());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->gameObject().name(), "LoadSave Provider");
    EXPECT_FALSE(provider->gameObject().activeSelf());
    platform::PreferenceStore::SetDataDirectory("");
}

TEST_F(StartupTest, ADirectlyStartedSceneBringsInTheGlobalObjectOnce) {
    Start(1);
    ASSERT_TRUE(GameGlobal::HasInstance());
    EXPECT_TRUE(GameGlobal::EditorRunMode);
    std::size_t requests = 0;
    for (const auto& m : log->Messages(LogLevel::Info)) requests += m == ".. auto loading the nyxGame Global";
    EXPECT_EQ(requests, 1u);
    // The directly started scene stays, with no slot chosen.
    EXPECT_EQ(nyxCommon::nyxUtil::loadedLevel(), 1);
    EXPECT_NE(Object("Menu"), nullptr);
    EXPECT_EQ(Global().loadSaveSlot, -1);
    // With an instance present, a second call must not begin another load, so the loader stays
    // idle.
    GameGlobal::Create();
    EXPECT_EQ(loader->isLoading(), false);
}

}  // namespace
