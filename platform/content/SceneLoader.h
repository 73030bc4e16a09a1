#pragma once
// Loading and unloading scenes of the content's scene list, at once or spread
// over frames, with a "scene loaded" hook for the services above.
//
// Timing of an asynchronous load: it completes at the end of the first frame
// that begins after the request (a request during frame N completes at the
// end of frame N+1; one made between frames, at the end of the next frame).
// There, after deferred destruction, a single load destroys the objects of
// every open scene except the kept set (they get OnDisabledStep and OnRemoved
// while the operation still reports itself not done), then the new scene is
// built (its components get OnCreated and OnEnabledStep), made active on a
// single load, the operation turns done with progress 1, and the loaded hook
// runs. The new components start in the frame after, where a routine waiting
// for the operation also goes on.
//
// Loads complete in the order they were requested. One whose scene activation
// is held back waits with progress 0.9 and holds the later ones behind it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace platform {

enum class LoadSceneMode : int32_t { Single = 0, Additive = 1 };

class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    // 0 while waiting, 0.9 once read but held back by allowSceneActivation, 1 when done.
    float progress() const override { return progress_; }
    // While false, the load stops short of replacing the open scenes.
    bool allowSceneActivation = true;

    // Done without a scene: the file could not be read, or the engine went away.
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }
    LoadSceneMode mode() const { return mode_; }

private:
    friend class SceneLoader;
    std::string sceneName_;
    std::string path_;
    int buildIndex_ = -1;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    uint64_t startFrame_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneLoader : public EngineService {
public:
    using SceneLoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

    SceneLoader(Engine& engine, Content& content) : engine_(engine), content_(content) {}
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The content's scene list; a scene's build index is its position there.
    int sceneCountInBuild() const { return static_cast<int>(content_.scenes().size()); }
    const Content::SceneEntry* SceneAt(int buildIndex) const { return content_.SceneAt(buildIndex); }
    // By the scene's name or its file path; -1 when not listed.
    int BuildIndexOf(std::string_view name) const;

    Scene* activeScene() const { return engine_.activeScene(); }
    // False for the kept set, which is never the active scene.
    bool SetActiveScene(Scene& scene);

    // Loads at once. Null, with an error in the log, when the scene is not
    // listed or its file cannot be read; the open scenes are then left alone.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    // Starts a load that completes on a later frame (see the top of this file).
    // Null, with an error in the log, when the scene is not listed.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Some asynchronous load has not completed yet.
    bool isLoading() const { return !pending_.empty(); }

    // Destroys the scene's objects at once and drops the scene. False for the
    // kept set and for a scene that is not open.
    bool UnloadScene(Scene& scene);
    bool UnloadScene(std::string_view name);
    bool UnloadScene(int buildIndex);

    // Runs after a scene's objects are built, for loads at once and spread
    // over frames alike. Returns an id for RemoveSceneLoadedListener.
    int AddSceneLoadedListener(SceneLoadedHandler handler);
    void RemoveSceneLoadedListener(int id);

    void EndOfFrame() override;

private:
    struct Listener {
        int id;
        SceneLoadedHandler handler;
    };

    std::shared_ptr<SceneLoadOperation> StartAsync(const Content::SceneEntry* entry, LoadSceneMode mode);
    Scene* Load(const Content::SceneEntry& entry, LoadSceneMode mode);
    bool Readable(const Content::SceneEntry& entry) const;
    void NotifyLoaded(Scene& scene, LoadSceneMode mode);
    Scene* OpenScene(uint32_t handle) const;

    Engine& engine_;
    Content& content_;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending_;
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

}  // namespace platform
