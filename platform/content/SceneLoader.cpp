/*
 * Turns entries of the content's scene list into open scenes of the engine, either at once or at
 * the end of a later frame. Both routes meet in Load, which checks the file, clears the open
 * scenes for a single load, creates the new scene and has the content build it; the caller then
 * runs the loaded listeners. Asynchronous requests wait in pending_ in request order, and
 * EndOfFrame works that queue from its front. Because component steps and listeners run in the
 * middle of this, scenes are tracked by handle rather than by pointer.
 */
#include "platform/content/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "platform/content/ContentJson.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

void LogNotListed(std::string_view name) {
    Log::Error("The scene \"" + std::string(name) + "\" cannot be loaded: it is not in the content's scene list.");
}

void LogIndexOutOfRange(int index, int count) {
    Log::Error("The scene with build index " + FormatInt(index) + " cannot be loaded: the content lists " +
               FormatInt(count) + " scenes.");
}

}  // namespace

SceneLoader::~SceneLoader() {
    // Loads that can no longer happen are not pending any more: whoever polls
    // them must not wait forever.
    for (auto& op : pending_) {
        // progress_ stays where it was, at 0 or 0.9, so a poller has to go by isDone and failed,
        // not by progress reaching 1.
        op->done_ = true;
        op->failed_ = true;
    }
    pending_.clear();
}

int SceneLoader::BuildIndexOf(std::string_view name) const {
    const Content::SceneEntry* e = content_.FindScene(name);
    return e ? e->index : -1;
}

// Null when the scene has been unloaded meanwhile. The engine hands out handles from a rising
// counter, so a new scene does not take over an old one's handle.
Scene* SceneLoader::OpenScene(uint32_t handle) const {
    for (const auto& s : engine_.scenes()) {
        if (s->handle == handle) return s.get();
    }
    return nullptr;
}

bool SceneLoader::SetActiveScene(Scene& scene) {
    if (&scene == &engine_.keptScene()) return false;
    for (const auto& s : engine_.scenes()) {
        if (s.get() == &scene) {
            engine_.SetActiveScene(scene);
            return true;
        }
    }
    return false;
}

// The same checks the build makes, made before anything is destroyed, so a
// broken scene file never leaves the game without its open scenes.
bool SceneLoader::Readable(const Content::SceneEntry& entry) const {
    std::string text, error;
    std::string path = (std::filesystem::path(content_.dir()) / entry.path).string();
    Json j;
    // The parse runs only when the read succeeded, so error holds the message of whichever of the
    // two failed.
    if (!ReadContentFile(path, text, error) || !ParseJson(text, path, j, error)) {
        Log::Error("The scene \"" + entry.name + "\" cannot be loaded: " + error);
        return false;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        Log::Error("The scene \"" + entry.name + "\" cannot be loaded: " + path +
                   ": expected an object with an \"objects\" array");
        return false;
    }
    return true;
}

Scene* SceneLoader::Load(const Content::SceneEntry& entry, LoadSceneMode mode) {
    if (!Readable(entry)) return nullptr;
    if (mode == LoadSceneMode::Single) {
        // Handles are gathered first because UnloadScene erases from the very list this loop
        // walks.
        std::vector<uint32_t> old;
        for (const auto& s : engine_.scenes()) {
            if (s.get() != &engine_.keptScene()) old.push_back(s->handle);
        }
        for (uint32_t handle : old) {
            // A component removed with an earlier scene may have unloaded this one.
            if (Scene* s = OpenScene(handle)) engine_.UnloadScene(*s);
        }
    }
    Scene& scene = engine_.CreateScene(entry.name, entry.index);
    scene.path = entry.path;
    // CreateScene makes a scene active only when there is none, and a removal step above may have
    // opened one. Set before the build, so that objects created without a scene during it land in
    // the new scene.
    if (mode == LoadSceneMode::Single) engine_.SetActiveScene(scene);
    if (!content_.BuildScene(entry, scene)) {
        Log::Error("The scene \"" + entry.name + "\" could not be built.");
        return nullptr;
    }
    return &scene;
}

Scene* SceneLoader::LoadScene(std::string_view name, LoadSceneMode mode) {
    const Content::SceneEntry* e = content_.FindScene(name);
    if (!e) {
        LogNotListed(name);
        return nullptr;
    }
    // A copy, since component steps run while the old scenes go and the new one is built.
    Content::SceneEntry entry = *e;
    Scene* s = Load(entry, mode);
    if (s) NotifyLoaded(*s, mode);
    return s;
}

Scene* SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode) {
    const Content::SceneEntry* e = content_.SceneAt(buildIndex);
    if (!e) {
        LogIndexOutOfRange(buildIndex, sceneCountInBuild());
        return nullptr;
    }
    Content::SceneEntry entry = *e;
    Scene* s = Load(entry, mode);
    if (s) NotifyLoaded(*s, mode);
    return s;
}

// The entry must not be null; both callers check. Its values are copied, so the operation does not
// need the entry later, and the caller and pending_ share ownership of the operation.
std::shared_ptr<SceneLoadOperation> SceneLoader::StartAsync(const Content::SceneEntry* entry, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = entry->name;
    op->path_ = entry->path;
    op->buildIndex_ = entry->index;
    op->mode_ = mode;
    op->startFrame_ = engine_.time().frameCount;
    pending_.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    const Content::SceneEntry* e = content_.FindScene(name);
    if (!e) {
        LogNotListed(name);
        return nullptr;
    }
    return StartAsync(e, mode);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const Content::SceneEntry* e = content_.SceneAt(buildIndex);
    if (!e) {
        LogIndexOutOfRange(buildIndex, sceneCountInBuild());
        return nullptr;
    }
    return StartAsync(e, mode);
}

void SceneLoader::EndOfFrame() {
    // A request made while this frame ran carries its number and waits a frame more.
    const uint64_t frame = engine_.time().frameCount;
    while (!pending_.empty()) {
        std::shared_ptr<SceneLoadOperation> op = pending_.front();
        // A request from frame 7 carries 7: at the end of frame 7 it stops here, at the end of
        // frame 8 it goes through. Stopping is enough, since the requests behind it are no older.
        if (frame <= op->startFrame_) break;
        if (!op->allowSceneActivation) {
            op->progress_ = 0.9f;
            break;
        }
        Content::SceneEntry entry{op->sceneName_, op->path_, op->buildIndex_};
        // Still pending while the old scenes go, so their components can tell
        // an unload from a destruction during play.
        Scene* scene = Load(entry, op->mode_);
        // Erased before the listeners run, so isLoading no longer counts this load there. A load
        // that a listener requests goes to the back with this frame's number and is not taken up
        // by this loop. The local op keeps the operation alive.
        pending_.erase(pending_.begin());
        op->progress_ = 1.0f;
        op->done_ = true;
        op->failed_ = scene == nullptr;
        if (scene) NotifyLoaded(*scene, op->mode_);
    }
}

bool SceneLoader::UnloadScene(Scene& scene) {
    if (&scene == &engine_.keptScene()) return false;
    for (const auto& s : engine_.scenes()) {
        if (s.get() == &scene) {
            engine_.UnloadScene(scene);
            return true;
        }
    }
    return false;
}

bool SceneLoader::UnloadScene(std::string_view name) {
    Scene* s = engine_.FindScene(name);
    return s ? UnloadScene(*s) : false;
}

bool SceneLoader::UnloadScene(int buildIndex) {
    // BuildIndexOf gives -1 for an unlisted scene, so passing its result straight in unloads
    // nothing.
    if (buildIndex < 0) return false;
    for (const auto& s : engine_.scenes()) {
        // Returning at once matters, as the unload erases from the list being walked. With two
        // open copies of a scene, only the first goes.
        if (s.get() != &engine_.keptScene() && s->buildIndex == buildIndex) return UnloadScene(*s);
    }
    return false;
}

int SceneLoader::AddSceneLoadedListener(SceneLoadedHandler handler) {
    // Ids start at 1, so 0 means that nothing was added, and removing listener 0 does nothing.
    if (!handler) return 0;
    int id = nextListener_++;
    listeners_.push_back({id, std::move(handler)});
    return id;
}

void SceneLoader::RemoveSceneLoadedListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void SceneLoader::NotifyLoaded(Scene& scene, LoadSceneMode mode) {
    // A snapshot: listeners may add or remove listeners while they run.
    std::vector<Listener> snapshot = listeners_;
    // Read before the first listener runs: once one has unloaded the scene, the reference may no
    // longer be used.
    const uint32_t handle = scene.handle;
    for (const auto& l : snapshot) {
        // An earlier listener may have unloaded the scene or removed this listener.
        if (!OpenScene(handle)) return;
        if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; }))
            continue;
        // A failure is logged and ends here, so the other listeners still run and the load still
        // returns to its caller.
        try {
            l.handler(scene, mode);
        } catch (const std::exception& e) {
            Log::Exception(e.what());
        } catch (...) {
            Log::Exception("A scene loaded listener failed.");
        }
    }
}

}  // namespace platform
