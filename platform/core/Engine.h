#pragma once
// The engine core: owns scenes, objects, components and assets, runs the
// frame in its fixed order, and keeps time, routines and delayed calls.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectIndex.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Scene {
public:
    std::string name;
    int buildIndex = -1;
    // False from the moment an unload begins: the removal steps of its
    // objects can tell an unload from a destruction during play.
    bool isLoaded = true;
    std::string path;  // content file it came from, empty for a made-up scene
    uint32_t handle = 0;
    std::vector<SceneObject*> roots() const;
};

struct Time {
    double deltaTime = 0;           // scaled frame time
    double unscaledDeltaTime = 0;
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    uint64_t frameCount = 0;
    double time = 0;                // scaled time since start
    double unscaledTime = 0;        // real time since start
    double fixedTime = 0;
    bool inFixedStep = false;
};

struct EngineConfig {
    // Headless runs step time by a fixed amount per frame; a windowed run
    // measures the real clock.
    double frameTime = 1.0 / 60.0;
    bool realClock = false;
    uint64_t seed = 12345;
    int maxPhysicsStepsPerFrame = 5;
};

// A platform service that hooks into the frame (physics, input, drawing...).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void PhysicsSimulate(double /*dt*/) {}
    virtual void DeliverContacts() {}
    virtual void SampleInput() {}
    virtual void PointerEvents() {}
    virtual void Navigation(double /*dt*/) {}
    virtual void Animation(double /*dt*/) {}
    // After the late steps, before the frame is drawn: the last word on what
    // is drawn (joint palettes from the bones' final poses).
    virtual void PrepareDraw() {}
    // A service that drives the immediate-mode passes calls Engine::RunDrawPass
    // once per pass; without one the engine runs a single pass.
    virtual bool DrivesDrawPasses() const { return false; }
    virtual void DrawPasses(Engine&) {}
    virtual void EndOfFrame() {}
    virtual void ObjectRemoved(SceneObject&) {}
    virtual void ComponentRemoved(Component&) {}
    virtual void SceneUnloaded(Scene&) {}
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; set by the constructor, cleared by the destructor.
    static Engine* Current();

    const Time& time() const { return time_; }
    void SetTimeScale(double scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(double dt) { time_.fixedDeltaTime = dt > 0 ? dt : 0.02; }
    void SetFrameTime(double dt) { config_.frameTime = dt; }
    const EngineConfig& config() const { return config_; }
    Random& random() { return random_; }
    LayerNames& layerNames() { return layerNames_; }
    const LayerNames& layerNames() const { return layerNames_; }

    // One frame in the fixed order; Run steps several.
    void Step();
    void Run(int frames);

    // Application events, delivered between frames.
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    // Delivers QuitStep to every component and marks the run as ending.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    bool paused() const { return paused_; }

    // Scenes.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(std::string_view name) const;
    // Destroys the scene's objects (except the kept set) and drops the scene.
    void UnloadScene(Scene& scene);
    // The objects that survive scene loads.
    void KeepAcrossScenes(SceneObject& object);
    Scene& keptScene() { return *kept_; }

    // Objects.
    SceneObject* CreateObject(std::string name, Scene* scene = nullptr);
    // A blueprint lives outside every scene: never stepped, never found.
    SceneObject* CreateBlueprint(std::string name);
    // Copies a blueprint (or any object) with its components and field values.
    // Each copy gets OnCreated (then OnEnabledStep) after the whole copy exists.
    SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation);
    // Marks for removal at the end of the frame (after a delay when given).
    void Destroy(Object* object, double delay = 0);
    void DestroyNow(Object* object);
    // Finishes creation of objects built without their steps (scene loading):
    // OnCreated for every component in order, then OnEnabledStep.
    void FinishCreation(const std::vector<SceneObject*>& objects);

    // Finding (blueprints are never found). An object marked by Destroy is
    // found until its removal at the end of the frame; several matches come
    // in creation order.
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    // By instance id, active or not.
    SceneObject* FindObject(uint64_t instanceId) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<SceneObject*> AllObjects(bool includeInactive = true) const;

    // Assets (settings assets, blueprints' owners): owned by the store.
    template <class T> T* AddAsset(std::string name);
    // OnLoaded runs at once unless the caller fills the asset first and calls it.
    Asset* AddAsset(std::unique_ptr<Asset> asset, bool notify = true);
    Asset* FindAsset(std::string_view name) const;
    template <class T> T* FindAsset(std::string_view name) const;
    SceneObject* FindBlueprint(std::string_view name) const;
    const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }

    // Services.
    template <class T, class... A> T& AddService(A&&... args);
    template <class T> T* GetService() const;

    // Called by a draw-pass driver once per immediate-mode pass.
    void RunDrawPass();

    // Routines and delayed calls (used through Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    void AddDelayedCall(Component& owner, std::string step, double delay, double rate, bool repeat);
    void CancelDelayedCalls(const Component& owner, std::string_view step);
    bool HasDelayedCall(const Component& owner, std::string_view step) const;

    // Internal bookkeeping, called by SceneObject and Component.
    void Register(Component& c);
    void ObjectActivationChanged(std::vector<Component*>& enabling, std::vector<Component*>& disabling,
                                 std::vector<SceneObject*>& deactivated);
    void CallEnabled(Component& c);
    void CallDisabled(Component& c);
    // Around a change of an indexed object's name or tag, and after a change
    // of its active-in-hierarchy flag.
    void NameChanging(SceneObject& o) { byName_.Remove(o); }
    void NameChanged(SceneObject& o) { byName_.Insert(o); }
    void TagChanging(SceneObject& o) { byTag_.Remove(o); }
    void TagChanged(SceneObject& o) { byTag_.Insert(o); }
    void IndexedActiveChanged(SceneObject& o);
    // Runs a component callback, turning an escaping exception into a log line.
    template <class F> void Guard(Component& c, F&& fn);

    const std::vector<SceneObject*>& liveObjects() const {
        CompactObjects();
        return objects_;
    }

private:
    struct RoutineRecord;
    struct DelayedCall;
    struct PendingDestroy {
        Ref<Object> target;
        double at;
    };

    SceneObject* InstantiateImpl(const SceneObject& original, SceneObject* parent, const Vector3* position,
                                 const Quaternion* rotation);
    void PhysicsPhase();
    void StartPhase();
    void ResumeRoutines(bool endOfFrame);
    void DelayedCallPhase();
    void DestroyPhase();
    void RemoveObject(SceneObject& o);
    void RemoveComponent(Component& c);
    void ForgetComponent(Component& c);
    void CompactLists();
    // Closes the holes removals left in the object list (and renumbers slots).
    void CompactObjects() const;
    void CompactOwned();
    // The lists of a live component: start until it has started, then its steps'.
    void JoinLists(Component& c);
    void LeaveLists(Component& c);
    template <class F> void WalkPhase(ComponentList& list, F&& fn);
    bool Resume(RoutineRecord& r);
    void BeginWait(RoutineRecord& r);
    void RequestStop(RoutineRecord& r);
    void StopRecord(RoutineRecord& r);
    void Finished(RoutineRecord& r);
    template <class F> void ForEachLive(F&& fn);
    // By index: a hook may add a service (it takes part from the next call on).
    template <class F> void ForEachService(F&& fn) {
        const std::size_t n = services_.size();
        for (std::size_t i = 0; i < n && i < services_.size(); ++i) fn(services_[i].second.get());
    }

    EngineConfig config_;
    Time time_;
    Random random_;
    LayerNames layerNames_;
    std::chrono::steady_clock::time_point lastClock_;
    double physicsAccumulator_ = 0;
    bool paused_ = false;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    uint64_t nextOrder_ = 1;
    uint64_t nextRoutine_ = 1;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* kept_ = nullptr;
    uint32_t nextSceneHandle_ = 1;

    // Every object, scenes and blueprints; a removed one leaves a null slot
    // until the list is compacted (each object knows its slot).
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::size_t ownedHoles_ = 0;
    // Scene objects in creation (instance id) order, with their ids beside
    // them: a removal nulls the object's slot and keeps its id, so finding by
    // id stays a binary search; readers of the list compact it first.
    mutable std::vector<SceneObject*> objects_;
    mutable std::vector<uint64_t> objectIds_;
    mutable std::size_t objectHoles_ = 0;
    ObjectIndex byName_;
    ObjectIndex byTag_;
    std::vector<Component*> components_;                // creation order; null once removed
    bool componentsDirty_ = false;
    ComponentList startList_{0};
    ComponentList physicsList_{1};
    ComponentList frameList_{2};
    ComponentList lateList_{3};
    ComponentList drawList_{4};
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Ref<Component>> removalHandles_;  // the components of the objects being removed
    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::vector<std::unique_ptr<DelayedCall>> delayed_;
    std::vector<std::unique_ptr<Asset>> assets_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
};

template <class F> void Engine::Guard(Component& c, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e.what(), &c);
    }
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (SceneObject* o : liveObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (SceneObject* o : liveObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T> T* Engine::AddAsset(std::string name) {
    auto a = std::make_unique<T>();
    a->SetName(std::move(name));
    return static_cast<T*>(AddAsset(std::move(a)));
}

template <class T> T* Engine::FindAsset(std::string_view name) const {
    for (const auto& a : assets_) {
        if (a->name() == name) {
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        }
    }
    return nullptr;
}

template <class T, class... A> T& Engine::AddService(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    services_.emplace_back(std::type_index(typeid(T)), std::move(s));
    return ref;
}

template <class T> T* Engine::GetService() const {
    for (const auto& [t, s] : services_) {
        if (t == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    }
    for (const auto& [t, s] : services_) {
        if (auto* p = dynamic_cast<T*>(s.get())) return p;
    }
    return nullptr;
}

}  // namespace platform
