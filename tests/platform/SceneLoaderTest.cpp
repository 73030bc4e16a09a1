/*
 * Checks scene loading, unloading and the content manifest against real JSON files in a temporary
 * folder. The fixture writes a manifest and four scene files, opens them through a Content service
 * and puts a SceneLoader on top, so that order must be kept. Tests then load scenes at once or
 * through an operation that completes at the end of a frame, and read the result from the engine's
 * open scenes, the error log and the journal that Test.Probe components write. The last tests open
 * changed manifests with an engine and Content of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/content/Content.h"
#include "platform/content/SceneLoader.h"
#include "tests/platform/Probe.h"

namespace platformtest {
namespace {

namespace fs = std::filesystem;
using platform::LoadSceneMode;
using platform::Scene;
using platform::SceneLoadOperation;
using platform::SceneLoader;
using platform::SceneObject;

bool Has(const std::string& entry) {
    const auto& j = Journal();
    return std::find(j.begin(), j.end(), entry) != j.end();
}

// Gives the journal's size when the entry is absent, so an absent first entry fails a less-than
// comparison.
std::ptrdiff_t IndexOf(const std::string& entry) {
    const auto& j = Journal();
    return std::find(j.begin(), j.end(), entry) - j.begin();
}

// The operation is held by value, so it lives as long as the routine. The frame number is written
// through a pointer that must outlive the routine; a value still at 0 means it has not gone on
// yet.
platform::Routine NoteWhenDone(std::shared_ptr<platform::AsyncOperation> op, uint64_t* frame) {
    co_await platform::WaitFor(std::move(op));
    *frame = platform::Engine::Current()->time().frameCount;
}

class SceneLoaderTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        dir = fs::temp_directory_path() /
              ("nyx-sceneloader-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // The place in this list is the build index: Alpha is 0, Beta 1, Gamma 2 and Broken 3.
        Write("content.json",
              R"({"scenes": ["scenes/Alpha.json", "scenes/Beta.json", "scenes/Gamma.json", "scenes/Broken.json"]})");
        Write("scenes/Alpha.json", R"({"objects": [
            {"name": "A1", "components": [{"type": "Test.Probe"}],
             "children": [{"name": "A1c", "components": [{"type": "Test.Probe"}]}]},
            {"name": "A2", "components": [{"type": "Test.Probe"}]}]})");
        Write("scenes/Beta.json", R"({"objects": [{"name": "B1", "components": [{"type": "Test.Probe"}]}]})");
        Write("scenes/Gamma.json", R"({"objects": [{"name": "G1", "components": [{"type": "Test.Probe"}]}]})");
        // The text stops inside the array. The scene is listed all the same, so loading it fails
        // on the file's contents and not on the lookup.
        Write("scenes/Broken.json", R"({"objects": [)");

        content = &engine->AddService<platform::Content>(*engine);
        std::string error;
        // The content must be open before the loader is made on top of it and the tests ask for
        // scenes.
        ASSERT_TRUE(content->Open(dir.string(), error)) << error;
        loader = &engine->AddService<SceneLoader>(*engine, *content);
    }

    void TearDown() override {
        // The engine is torn down before its files go. The error_code form keeps a failed removal
        // from throwing out of TearDown.
        PlatformTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // The stream is a temporary, so the file is closed and complete when the call returns. An
    // existing file is overwritten; the folder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    // Names of the open scenes, kept set excluded, in load order.
    std::vector<std::string> OpenScenes() const {
        std::vector<std::string> out;
        for (const auto& s : engine->scenes()) {
            // The kept scene is recognised by its address, not by its name.
            if (s.get() != &engine->keptScene()) out.push_back(s->name);
        }
        return out;
    }

    fs::path dir;
    platform::Content* content = nullptr;
    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, SceneListComesFromTheContentWithBuildIndexes) {
    EXPECT_EQ(loader->sceneCountInBuild(), 4);
    EXPECT_EQ(loader->BuildIndexOf("Alpha"), 0);
    EXPECT_EQ(loader->BuildIndexOf("Beta"), 1);
    // A scene can be looked up by its path in the manifest as well as by its short name.
    EXPECT_EQ(loader->BuildIndexOf("scenes/Gamma.json"), 2);
    EXPECT_EQ(loader->BuildIndexOf("Delta"), -1);
    ASSERT_NE(loader->SceneAt(1), nullptr);
    EXPECT_EQ(loader->SceneAt(1)->name, "Beta");
    // With four scenes the last valid index is 3, so 4 gives null.
    EXPECT_EQ(loader->SceneAt(4), nullptr);
    EXPECT_EQ(engine->GetService<SceneLoader>(), loader);
}

TEST_F(SceneLoaderTest, SingleLoadDestroysEveryOpenSceneButTheKeptSet) {
    Probe* old = Make("Old");
    Probe* keeper = Make("Keeper");
    engine->KeepAcrossScenes(keeper->gameObject());
    // Opens a second scene, so the single load below has more than one to clear away.
    ASSERT_NE(loader->LoadScene("Gamma", LoadSceneMode::Additive), nullptr);
    // Ref turns false once its object is destroyed. The raw pointer old must not be used after the
    // load.
    platform::Ref<Probe> oldRef(old), keeperRef(keeper);
    Journal().clear();

    Scene* alpha = loader->LoadScene("Alpha");

    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(loader->activeScene(), alpha);
    EXPECT_EQ(alpha->buildIndex, 0);
    EXPECT_EQ(alpha->path, "scenes/Alpha.json");
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(Has("Old.OnDisabledStep") && Has("Old.OnRemoved") && Has("G1.OnRemoved"));
    ASSERT_TRUE(keeperRef);
    EXPECT_FALSE(Has("Keeper.OnRemoved"));
    // Keeping an object moves it into the kept scene, which a single load passes over.
    EXPECT_EQ(keeper->gameObject().scene(), &engine->keptScene());
    // The old objects are gone before the new ones are created.
    EXPECT_LT(IndexOf("Old.OnRemoved"), IndexOf("A1.OnCreated"));
    EXPECT_TRUE(Has("A1.OnEnabledStep") && Has("A1c.OnCreated") && Has("A2.OnCreated"));
    SceneObject* a1 = engine->Find("A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->scene(), alpha);
    ASSERT_EQ(a1->children().size(), 1u);
    EXPECT_EQ(a1->children()[0]->name(), "A1c");
}

TEST_F(SceneLoaderTest, AdditiveLoadKeepsTheOpenScenesAndTheActiveOne) {
    // This single load replaces the fixture's "Test" scene, which is why the list below starts
    // with Alpha.
    Scene* alpha = loader->LoadScene("Alpha");
    Scene* beta = loader->LoadScene(1, LoadSceneMode::Additive);
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(loader->activeScene(), alpha);
    EXPECT_NE(engine->Find("A1"), nullptr);
    EXPECT_EQ(engine->Find("B1")->scene(), beta);

    EXPECT_TRUE(loader->SetActiveScene(*beta));
    EXPECT_EQ(loader->activeScene(), beta);
    // The kept scene cannot be made active, and the refused call leaves the active scene as it
    // was.
    EXPECT_FALSE(loader->SetActiveScene(engine->keptScene()));
    EXPECT_EQ(loader->activeScene(), beta);
}

TEST_F(SceneLoaderTest, ScenesThatCannotBeLoadedLeaveTheOpenScenesAlone) {
    struct Case {
        const char* label;
        std::function<bool(SceneLoader&)> load;  // true when the call gave null
        std::string error;
    };
    // The immediate and the async calls report the same text. For an unknown name or index the
    // async call gives null instead of an operation that fails later.
    const Case cases[] = {
        {"unknown name", [](SceneLoader& l) { return l.LoadScene("Delta") == nullptr; },
         "The scene \"Delta\" cannot be loaded: it is not in the content's scene list."},
        {"index past the list", [](SceneLoader& l) { return l.LoadScene(4) == nullptr; },
         "The scene with build index 4 cannot be loaded: the content lists 4 scenes."},
        {"async unknown name", [](SceneLoader& l) { return l.LoadSceneAsync("Delta") == nullptr; },
         "The scene \"Delta\" cannot be loaded: it is not in the content's scene list."},
        {"async negative index", [](SceneLoader& l) { return l.LoadSceneAsync(-1) == nullptr; },
         "The scene with build index -1 cannot be loaded: the content lists 4 scenes."},
    };
    platform::Ref<Probe> old(Make("Old"));
    for (const auto& c : cases) {
        // Emptied for each case, so the exact comparison also proves that one error was logged and
        // no more.
        log->Clear();
        EXPECT_TRUE(c.load(*loader)) << c.label;
        EXPECT_EQ(log->Messages(platform::LogLevel::Error), std::vector<std::string>{c.error}) << c.label;
        EXPECT_FALSE(loader->isLoading()) << c.label;
    }
    // Two frames are enough for an async load to complete, so a request that was queued in spite
    // of the error would show here.
    Frames(2);
    EXPECT_TRUE(old);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Test"});
}

TEST_F(SceneLoaderTest, BrokenSceneFileIsReportedBeforeAnythingIsDestroyed) {
    platform::Ref<Probe> old(Make("Old"));
    EXPECT_EQ(loader->LoadScene("Broken"), nullptr);
    EXPECT_TRUE(old);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Test"});

    // Broken is in the scene list, so an operation is returned. The failure shows in it later, as
    // done and failed together.
    auto op = loader->LoadSceneAsync("Broken");
    ASSERT_NE(op, nullptr);
    Frames(2);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_TRUE(old);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Test"});
    auto errors = log->Messages(platform::LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // Compares the beginning of the message: rfind with position 0 gives 0 only when the text
    // starts with it.
    EXPECT_EQ(errors.front().rfind("The scene \"Broken\" cannot be loaded: ", 0), 0u) << errors.front();
}

// A load asked for during frame N replaces the scenes at the end of frame N+1;
// the new components start, and waiting routines go on, in frame N+2.
TEST_F(SceneLoaderTest, AsyncLoadCompletesAtTheEndOfTheNextFrame) {
    Probe* old = Make("Old");
    Probe* keeper = Make("Keeper");
    engine->KeepAcrossScenes(keeper->gameObject());
    platform::Ref<Probe> oldRef(old);
    Frames(1);

    std::shared_ptr<SceneLoadOperation> op;
    uint64_t requestFrame = 0, routineFrame = 0, loadedFrame = 0;
    // Each flag starts with the opposite of what is expected, so a hook that does not run fails
    // the test.
    bool doneDuringRemoval = true, loadingDuringRemoval = false, doneWhenNotified = false;
    int notified = 0;
    old->onFrame = [&](Probe&) {
        // Old steps again in frame N+1; without this check it would ask for a second load.
        if (op) return;
        requestFrame = engine->time().frameCount;
        op = loader->LoadSceneAsync("Alpha");
        // The routine runs on Keeper because the load destroys Old, and a routine ends with its
        // object.
        keeper->StartRoutine(NoteWhenDone(op, &routineFrame));
    };
    // Runs in the middle of the replacement, when the operation is not yet done and the loader
    // still counts as loading.
    old->onRemoved = [&](Probe&) {
        doneDuringRemoval = op->isDone();
        loadingDuringRemoval = loader->isLoading();
    };
    loader->AddSceneLoadedListener([&](Scene& s, LoadSceneMode mode) {
        ++notified;
        loadedFrame = engine->time().frameCount;
        doneWhenNotified = op->isDone();
        EXPECT_EQ(s.name, "Alpha");
        EXPECT_EQ(mode, LoadSceneMode::Single);
    });

    Frames(1);  // frame N: the request
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_TRUE(oldRef);
    EXPECT_EQ(engine->Find("A1"), nullptr);

    Frames(1);  // frame N+1: the replacement, at its end
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(loader->isLoading());
    EXPECT_FALSE(oldRef);
    EXPECT_FALSE(doneDuringRemoval);
    EXPECT_TRUE(loadingDuringRemoval);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(doneWhenNotified);
    EXPECT_EQ(loadedFrame, requestFrame + 1);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(loader->activeScene()->name, "Alpha");
    EXPECT_TRUE(Has("A1.OnCreated"));
    EXPECT_FALSE(Has("A1.OnStarted"));
    // The operation is done, but the waiting routine has not gone on yet.
    EXPECT_EQ(routineFrame, 0u);

    Frames(1);  // frame N+2
    EXPECT_TRUE(Has("A1.OnStarted"));
    // If the request came in frame 5, the scenes are replaced at the end of frame 6 and the
    // routine goes on in frame 7.
    EXPECT_EQ(routineFrame, requestFrame + 2);
    EXPECT_EQ(notified, 1);
}

TEST_F(SceneLoaderTest, AsyncLoadAskedForBetweenFramesCompletesAtTheEndOfTheNextFrame) {
    Frames(1);
    auto op = loader->LoadSceneAsync(2);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->sceneName(), "Gamma");
    EXPECT_EQ(op->buildIndex(), 2);
    EXPECT_FALSE(op->isDone());
    // One frame is enough here. A request made inside a frame step has to wait for the end of the
    // following frame.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Gamma"});
}

TEST_F(SceneLoaderTest, HeldActivationWaitsAtNineTenthsAndHoldsLaterLoads) {
    platform::Ref<Probe> old(Make("Old"));
    auto single = loader->LoadSceneAsync("Alpha");
    auto additive = loader->LoadSceneAsync("Beta", LoadSceneMode::Additive);
    // Set before any frame runs, so the load cannot have been activated yet.
    single->allowSceneActivation = false;

    Frames(3);
    EXPECT_FALSE(single->isDone());
    EXPECT_EQ(single->progress(), 0.9f);
    // The additive load is free to activate but was asked for second, so it waits behind the held
    // one.
    EXPECT_FALSE(additive->isDone());
    EXPECT_TRUE(old);
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Test"});

    single->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(single->isDone());
    EXPECT_TRUE(additive->isDone());
    EXPECT_FALSE(old);
    // Both complete in one frame, in the order asked for. Had Beta come first, the single load of
    // Alpha would have destroyed it.
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(loader->activeScene()->name, "Alpha");
}

TEST_F(SceneLoaderTest, AdditiveAsyncLoadKeepsTheActiveScene) {
    std::vector<std::string> seen;
    int removed = loader->AddSceneLoadedListener([&](Scene& s, LoadSceneMode) { seen.push_back("gone " + s.name); });
    // Stands before the recording listener on purpose of order: the exception must be logged and
    // the next listener still called.
    loader->AddSceneLoadedListener([](Scene&, LoadSceneMode) { throw std::runtime_error("listener broke"); });
    loader->AddSceneLoadedListener([&](Scene& s, LoadSceneMode mode) {
        seen.push_back(s.name + (mode == LoadSceneMode::Additive ? " additive" : " single"));
    });
    // The removed listener would have added "gone Beta" to seen.
    loader->RemoveSceneLoadedListener(removed);

    auto op = loader->LoadSceneAsync("Beta", LoadSceneMode::Additive);
    Frames(2);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(OpenScenes(), (std::vector<std::string>{"Test", "Beta"}));
    EXPECT_EQ(loader->activeScene()->name, "Test");
    EXPECT_EQ(seen, std::vector<std::string>{"Beta additive"});
    EXPECT_TRUE(log->Contains(platform::LogLevel::Exception, "listener broke"));
}

TEST_F(SceneLoaderTest, UnloadDestroysOneScenesObjectsAtOnce) {
    Probe* keeper = Make("Keeper");
    engine->KeepAcrossScenes(keeper->gameObject());
    loader->LoadScene("Alpha");
    loader->LoadScene("Beta", LoadSceneMode::Additive);
    loader->LoadScene("Gamma", LoadSceneMode::Additive);
    Journal().clear();

    EXPECT_TRUE(loader->UnloadScene("Beta"));
    // The exact list shows that the steps ran inside the call, without a frame, and that no other
    // scene's objects were touched.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B1.OnDisabledStep", "B1.OnRemoved"}));
    EXPECT_EQ(engine->Find("B1"), nullptr);
    // Beta is no longer open, so a second unload reports false.
    EXPECT_FALSE(loader->UnloadScene("Beta"));
    EXPECT_TRUE(loader->UnloadScene(2));
    EXPECT_EQ(engine->Find("G1"), nullptr);
    EXPECT_FALSE(loader->UnloadScene(engine->keptScene()));
    EXPECT_FALSE(loader->UnloadScene(-1));
    EXPECT_EQ(OpenScenes(), std::vector<std::string>{"Alpha"});
    EXPECT_NE(engine->Find("Keeper"), nullptr);
    EXPECT_NE(engine->Find("A1"), nullptr);
}

TEST_F(SceneLoaderTest, PendingLoadsEndWhenTheEngineGoes) {
    auto op = loader->LoadSceneAsync("Alpha");
    // The operation is shared and outlives the engine. Destroying the engine must end it as
    // failed, so that whoever holds it does not wait forever. The content and loader pointers must
    // not be used after this.
    engine.reset();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
}

TEST_F(SceneLoaderTest, ManifestNamesLayersAndReportsBadOnes) {
    Write("content.json", R"({"scenes": [], "layers": {"Player": 8, "NPC": 9, "Sky": 40, "Ground": "low"}})");
    // Uses a new engine and Content, because the fixture's own have already read the first
    // manifest.
    platform::Engine fresh;
    platform::Content other(fresh);
    std::string error;
    ASSERT_TRUE(other.Open(dir.string(), error)) << error;
    EXPECT_EQ(fresh.layerNames().NameToLayer("Player"), 8);
    EXPECT_EQ(fresh.layerNames().LayerToName(9), "NPC");
    // Layer 0 has its name without being listed in the manifest.
    EXPECT_EQ(fresh.layerNames().LayerToName(0), "Default");
    EXPECT_EQ(fresh.layerNames().NameToLayer("Sky"), -1);
    const auto& errors = other.errors();
    // 40 is out of range and "low" is not a number. Both are reported and skipped, while Open
    // still succeeds and the good layers are kept. Ground is reported before Sky although it is
    // written after it.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("content.json: layers.Ground: expected a layer number from 1 to 31"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("content.json: layers.Sky: expected a layer number from 1 to 31"), std::string::npos)
        << errors[1];
}

// A manifest names files of its own folder: a name that steps out of it (an
// outside file that would read well) is refused with its place, and skipped.
TEST_F(SceneLoaderTest, ManifestNamesOutsideTheContentFolderAreRefused) {
    const fs::path outside = dir.parent_path() / ("nyx-outside-" + dir.filename().string() + ".json");
    // The file holds a well-formed scene, so its place is the one reason to refuse it.
    std::ofstream(outside) << R"({"objects": [{"name": "Outsider"}]})";
    const std::string abs = outside.string();
    const std::string up = "../" + outside.filename().string();
    struct Case {
        const char* list;
        std::string entry;
    };
    // The entries leave the folder directly, by way of a subfolder, or as an absolute path. "."
    // stays inside but names the folder itself, which is not a file in it.
    const std::vector<Case> cases = {
        {"scenes", up},
        {"scenes", "scenes/../" + up},
        {"scenes", abs},
        {"scenes", "../../etc/passwd"},
        {"scenes", "."},
        {"assets", up},
        {"blueprints", up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + c.entry);
        platform::Json manifest = {{"scenes", {"scenes/Alpha.json"}}};
        manifest[c.list].push_back(c.entry);
        Write("content.json", manifest.dump());
        platform::Engine fresh;
        platform::Content other(fresh);
        std::string error;
        ASSERT_TRUE(other.Open(dir.string(), error)) << error;
        // The scenes list already holds Alpha at index 0, so the bad entry is number 1. The other
        // lists start empty, which makes it number 0.
        const int at = std::string(c.list) == "scenes" ? 1 : 0;
        EXPECT_EQ(other.errors(), std::vector<std::string>{(dir / "content.json").string() + ": " + c.list + "[" +
                                                           std::to_string(at) + "]: " + c.entry +
                                                           " is not a file inside the content folder"});
        // Alpha is still listed: a refused entry does not take the rest of the manifest with it.
        EXPECT_EQ(other.scenes().size(), 1u);
    }
    // The file lies beside the test's folder, so TearDown would not remove it.
    fs::remove(outside);
}

// Each said something else: a parse error of an empty text, a second
// position in the library's words, a listed scene that was "cannot be opened".
TEST_F(SceneLoaderTest, ContentFilesThatCannotBeReadSayWhy) {
    const std::string manifest = (dir / "content.json").string();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"manifest is a folder", [&] {
             fs::remove(dir / "content.json");
             fs::create_directory(dir / "content.json");
         },
         manifest + ": is a folder, not a file"},
        {"manifest is missing", [&] { fs::remove_all(dir / "content.json"); }, manifest + ": the file is missing"},
        {"manifest does not parse", [&] { Write("content.json", "{\"scenes\": [\n  \"a.json\",\n}"); },
         manifest + ": line 3, column 2: not valid JSON: unexpected '}'; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves a folder under this name, which has to go before a file can be
        // written there.
        fs::remove_all(dir / "content.json");
        Write("content.json", "{}");
        c.make();
        platform::Engine fresh;
        platform::Content other(fresh);
        std::string error;
        EXPECT_FALSE(other.Open(dir.string(), error));
        EXPECT_EQ(error, c.error);
    }

    // A listed scene without its file is missing, not unlisted or unopened.
    fs::remove_all(dir / "content.json");
    Write("content.json", R"({"scenes": ["scenes/Alpha.json", "scenes/Gone.json"]})");
    platform::Engine fresh;
    auto& other = fresh.AddService<platform::Content>(fresh);
    std::string error;
    // Listing a scene whose file does not exist does not stop the content from opening; the error
    // comes with the attempt to load it, together with the full path.
    ASSERT_TRUE(other.Open(dir.string(), error)) << error;
    auto& scenes = fresh.AddService<SceneLoader>(fresh, other);
    log->Clear();
    EXPECT_EQ(scenes.LoadScene("Gone"), nullptr);
    EXPECT_EQ(log->Messages(platform::LogLevel::Error),
              std::vector<std::string>{"The scene \"Gone\" cannot be loaded: " + (dir / "scenes/Gone.json").string() +
                                       ": the file is missing"});
}

}  // namespace
}  // namespace platformtest
