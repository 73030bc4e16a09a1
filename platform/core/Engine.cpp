/*
 * Runs the frame and owns what lives in it: scenes, objects, components, assets, services,
 * routines and delayed calls. Step advances the clock, walks the phase lists in a fixed order and
 * ends with destruction, the services' end of frame and compaction. Component steps may create or
 * remove objects while a list is being walked, so a removed item's slot is only nulled and closed
 * up later, and code that runs several steps in a row holds Ref handles and tests each before use.
 * The flags live_, created_, started_ and removed_ keep a component's steps paired and unrepeated.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/EngineRoutines.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {
// The engine constructed last. Scene::roots depends on it, because a scene holds no list of its
// own objects.
Engine* g_current = nullptr;

}  // namespace

// Walks all live objects, so the cost grows with the whole game and not with this scene. The
// pointers are plain: a caller that runs component steps while using them must wrap them in Ref
// first, as UnloadScene does.
std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (SceneObject* o : e->liveObjects()) {
        if (o->scene() == this && !o->parent()) out.push_back(o);
    }
    return out;
}

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      byName_([](const SceneObject& o) -> const std::string& { return o.name(); },
              [](SceneObject& o) -> IndexLinks& { return o.nameLinks_; }),
      byTag_([](const SceneObject& o) -> const std::string& { return o.tag_; },
             [](SceneObject& o) -> IndexLinks& { return o.tagLinks_; }) {
    g_current = this;
    time_.fixedDeltaTime = 0.02;
    // Taken here so that the first frame on the real clock measures from construction.
    lastClock_ = std::chrono::steady_clock::now();
    auto kept = std::make_unique<Scene>();
    kept->name = "DontDestroyOnLoad";
    kept->handle = nextSceneHandle_++;
    kept_ = kept.get();
    scenes_.push_back(std::move(kept));
}

Engine::~Engine() {
    // Remove every object the normal way so components can let go of others.
    // Handles taken up front: a removal step may remove other roots.
    std::vector<Ref<SceneObject>> roots;
    for (SceneObject* o : liveObjects()) {
        if (!o->parent()) roots.emplace_back(o);
    }
    for (auto& o : roots) {
        if (o) DestroyNow(o.Get());
    }
    // Clear writes to the components still listed, so it has to come before owned_ frees them.
    for (ComponentList* list : {&startList_, &physicsList_, &frameList_, &lateList_, &drawList_}) list->Clear();
    for (auto& r : routines_) {
        // A coroutine handle does not free its frame by itself.
        if (r->handle) r->handle.destroy();
    }
    routines_.clear();
    delayed_.clear();
    // Blueprints are not in objects_, so they end here, without removal steps.
    owned_.clear();
    assets_.clear();
    // Services go after the objects, because removing an object calls ObjectRemoved and
    // ComponentRemoved on them.
    services_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// ---- frame ----

// Over the list as it stands: components added meanwhile first run in the
// next pass; removed ones leave a null slot and are skipped.
template <class F> void Engine::ForEachLive(F&& fn) {
    // Walked by index up to a fixed count, since a step may add components and make the vector
    // reallocate. Slots do not shift meanwhile: removal only nulls them, and CompactLists closes
    // them at the end of the frame.
    std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && !c->IsDestroying()) Guard(*c, [&] { fn(*c); });
    }
}

// A phase's list holds only live, started components with that step.
template <class F> void Engine::WalkPhase(ComponentList& list, F&& fn) {
    list.Walk([&](Component& c) {
        if (!c.IsDestroying()) Guard(c, [&] { fn(c); });
    });
}

void Engine::Step() {
    // Counted up front, so that a routine that began waiting between frames
    // is due in the frame that follows, not one later.
    ++time_.frameCount;
    double unscaled = config_.frameTime;
    if (config_.realClock) {
        auto now = std::chrono::steady_clock::now();
        unscaled = std::chrono::duration<double>(now - lastClock_).count();
        lastClock_ = now;
        // A stall of 2 seconds counts as 0.25, which at time scale 1 and a physics step of 0.02
        // owes 12 steps instead of 100.
        if (unscaled > 0.25) unscaled = 0.25;  // a stall must not flood the physics steps
    }
    time_.unscaledDeltaTime = unscaled;
    // Only the scaled clock follows timeScale. At 0 the physics phase returns early and delayed
    // destruction stands still, while the frame steps go on with a deltaTime of 0.
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += unscaled;

    PhysicsPhase();
    ForEachService([&](EngineService* s) { s->SampleInput(); });
    ForEachService([&](EngineService* s) { s->PointerEvents(); });
    StartPhase();

    WalkPhase(frameList_, [](Component& c) { c.FrameStep(); });

    DelayedCallPhase();
    ResumeRoutines(false);
    ForEachService([&](EngineService* s) { s->Navigation(time_.deltaTime); });
    ForEachService([&](EngineService* s) { s->Animation(time_.deltaTime); });

    WalkPhase(lateList_, [](Component& c) { c.LateFrameStep(); });
    ForEachService([&](EngineService* s) { s->PrepareDraw(); });

    bool driven = false;
    // The first service that drives the draw passes takes over drawing and the rest are not asked.
    // Without one, the engine runs a single pass itself.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        EngineService* s = services_[i].second.get();
        if (s->DrivesDrawPasses()) {
            s->DrawPasses(*this);
            driven = true;
            break;
        }
    }
    if (!driven) RunDrawPass();

    // Before DestroyPhase, so objects destroyed during this frame still exist while these routines
    // run.
    ResumeRoutines(true);
    DestroyPhase();
    // Scene loads happen in here, after the frame's destruction. Compaction follows, so the slots
    // emptied by an unload are closed in the same frame.
    ForEachService([&](EngineService* s) { s->EndOfFrame(); });
    CompactLists();
}

void Engine::Run(int frames) {
    // A quit lets the running frame finish and only keeps the next one from starting.
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::PhysicsPhase() {
    if (time_.deltaTime <= 0) return;
    // Time left over carries to the next frame. With a step of 0.02 and frames of 0.05, the first
    // frame runs two steps and keeps 0.01; the second has 0.06 and runs three.
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    const double dt = time_.fixedDeltaTime;
    // The small tolerance lets a sum that rounding left a hair under dt still count as a whole
    // step.
    while (physicsAccumulator_ + 1e-9 >= dt && steps < config_.maxPhysicsStepsPerFrame) {
        time_.inFixedStep = true;
        time_.fixedTime += dt;
        WalkPhase(physicsList_, [](Component& c) { c.PhysicsStep(); });
        ForEachService([&](EngineService* s) { s->PhysicsSimulate(dt); });
        ForEachService([&](EngineService* s) { s->DeliverContacts(); });
        time_.inFixedStep = false;
        physicsAccumulator_ -= dt;
        ++steps;
    }
    // With a cap of 3 and 0.10 owed, three steps leave 0.04, which is dropped. Otherwise a slow
    // game would owe more physics each frame and never catch up. A remainder below dt is kept.
    if (physicsAccumulator_ >= dt) physicsAccumulator_ = 0;  // the owed steps beyond the cap are dropped
}

void Engine::StartPhase() {
    // Only live components wait here. One that joins during the pass starts
    // next frame; a started one takes its steps from this frame on. Nothing
    // touches the component after its start step: that step may remove it.
    startList_.Walk([this](Component& c) {
        if (c.IsDestroying()) return;
        // Taken off the start list first, and started_ set before JoinLists, which would otherwise
        // put the component back on the start list instead of on its phase lists.
        startList_.Remove(c);
        c.started_ = true;
        JoinLists(c);
        Guard(c, [&c] { c.OnStarted(); });
    });
}

void Engine::JoinLists(Component& c) {
    if (!c.started_) {
        startList_.Add(c);
        return;
    }
    // steps_ was worked out in Register. A class with its own FrameStep and DrawImmediate has 2 +
    // 8 = 10 and joins just those two lists.
    if (c.steps_ & kPhysicsStepBit) physicsList_.Add(c);
    if (c.steps_ & kFrameStepBit) frameList_.Add(c);
    if (c.steps_ & kLateFrameStepBit) lateList_.Add(c);
    if (c.steps_ & kDrawStepBit) drawList_.Add(c);
}

void Engine::LeaveLists(Component& c) {
    for (ComponentList* list : {&startList_, &physicsList_, &frameList_, &lateList_, &drawList_}) list->Remove(c);
}

void Engine::RunDrawPass() {
    WalkPhase(drawList_, [](Component& c) { c.DrawImmediate(); });
}

// ---- application events ----

void Engine::SetPaused(bool paused) {
    paused_ = paused;
    ForEachLive([paused](Component& c) { c.PauseChangedStep(paused); });
}

void Engine::SetFocus(bool focused) {
    ForEachLive([focused](Component& c) { c.FocusChangedStep(focused); });
}

void Engine::Quit() {
    if (quitDelivered_) return;  // a quit step that asks to quit again must not recurse
    quitDelivered_ = true;
    quitRequested_ = true;
    ForEachLive([](Component& c) { c.QuitStep(); });
}

// ---- scenes ----

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    s->handle = nextSceneHandle_++;
    Scene& ref = *s;
    scenes_.push_back(std::move(s));
    // The kept set is made in the constructor and does not pass through here, so it cannot become
    // the active scene this way.
    if (!activeScene_) activeScene_ = &ref;
    return ref;
}

Scene* Engine::FindScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s.get() != kept_ && s->name == name) return s.get();
    }
    return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == kept_) return;
    scene.isLoaded = false;
    std::vector<Ref<SceneObject>> roots;
    // Taken as handles, since a removal step may destroy another root of the same scene.
    for (SceneObject* o : scene.roots()) roots.emplace_back(o);
    for (auto& o : roots) {
        if (o) DestroyNow(o.Get());
    }
    // Services hear of it once the objects are gone but while the scene itself still exists; the
    // erase below frees it.
    ForEachService([&](EngineService* s) { s->SceneUnloaded(scene); });
    // Looked up only now, because the removal steps and services above may have changed the list.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    if (activeScene_ == &scene) activeScene_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    // Falls back to the first open scene other than the kept set. If there is none, activeScene_
    // stays null until CreateScene sets it.
    if (!activeScene_) {
        for (const auto& s : scenes_) {
            if (s.get() != kept_) {
                activeScene_ = s.get();
                break;
            }
        }
    }
}

void Engine::KeepAcrossScenes(SceneObject& object) {
    // The whole tree changes scene, not just the given object: UnloadScene picks roots by scene
    // and removes everything below them, so a child kept alone would still go with its root.
    SceneObject* root = object.root();
    if (root->isBlueprint()) return;
    root->ForEachBelow([this](SceneObject& o) { o.scene_ = kept_; });
}

// ---- objects ----

SceneObject* Engine::CreateObject(std::string name, Scene* scene) {
    if (!scene) {
        if (!activeScene_) CreateScene("Untitled");
        scene = activeScene_;
    }
    auto o = std::make_unique<SceneObject>(*this);
    SceneObject* p = o.get();
    p->name_ = std::move(name);
    // Objects, components and assets share one rising counter. That keeps objectIds_ sorted as
    // objects are appended, which the binary search in FindObject relies on.
    p->instanceId_ = nextOrder_++;
    p->scene_ = scene;
    p->ownedSlot_ = static_cast<int32_t>(owned_.size());
    owned_.push_back(std::move(o));
    p->objectSlot_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(p);
    objectIds_.push_back(p->instanceId_);
    p->indexed_ = true;
    // Inserted after name_ is set, since the index reads its key from the object.
    byName_.Insert(*p);
    byTag_.Insert(*p);
    return p;
}

// A blueprint gets no scene and no place in objects_ or the indexes, so the phases and searches
// pass it by. FindBlueprint finds it through owned_.
SceneObject* Engine::CreateBlueprint(std::string name) {
    auto o = std::make_unique<SceneObject>(*this);
    SceneObject* p = o.get();
    p->name_ = std::move(name);
    p->instanceId_ = nextOrder_++;
    p->blueprint_ = true;
    p->activeInHierarchy_ = false;
    p->ownedSlot_ = static_cast<int32_t>(owned_.size());
    owned_.push_back(std::move(o));
    return p;
}

void Engine::Register(Component& c) {
    c.order_ = nextOrder_++;
    c.instanceId_ = c.order_;
    // A class without its own type record (no NYX_CLASS) may have steps its
    // record does not show: it takes part in every phase.
    const TypeInfo& t = c.GetType();
    // The record's type differs from typeid when a class inherits its parent's record. 0xFF covers
    // all the step bits; a phase the class does not use then costs just an empty virtual call.
    c.steps_ = t.cppType && *t.cppType == typeid(c) ? t.ownSteps : 0xFF;
    if (c.owner_->isBlueprint()) return;
    c.slot_ = static_cast<int32_t>(components_.size());
    components_.push_back(&c);
}

void Engine::IndexedActiveChanged(SceneObject& o) {
    byName_.ActiveChanged(o);
    byTag_.ActiveChanged(o);
}

void Engine::CallEnabled(Component& c) {
    if (c.live_ || c.IsDestroying() || c.owner_->isBlueprint()) return;
    // Set before the step runs, so a component that switches itself off inside OnEnabledStep is
    // seen as live and gets its OnDisabledStep.
    c.live_ = true;
    JoinLists(c);
    Guard(c, [&c] { c.OnEnabledStep(); });
}

void Engine::CallDisabled(Component& c) {
    if (!c.live_) return;
    // Cleared before the step, so a second request from within OnDisabledStep returns at once.
    c.live_ = false;
    LeaveLists(c);
    Guard(c, [&c] { c.OnDisabledStep(); });
}

void Engine::ObjectActivationChanged(std::vector<Component*>& enabling, std::vector<Component*>& disabling,
                                     std::vector<SceneObject*>& deactivated) {
    // Routines stop for every component of a deactivated object, also for those that were switched
    // off and get no OnDisabledStep.
    for (SceneObject* o : deactivated) {
        for (auto& c : o->components_) StopRoutines(*c);
    }
    // Handles taken before the first step runs: a step may remove the others.
    std::vector<Ref<Component>> off(disabling.begin(), disabling.end());
    std::vector<Ref<Component>> on(enabling.begin(), enabling.end());
    for (auto& c : off) {
        if (c) CallDisabled(*c);
    }
    for (auto& c : on) {
        // Checked afresh, because a step run just before may have switched the object or the
        // component off again.
        if (c && c->owner_->activeInHierarchy() && c->enabled_) CallEnabled(*c);
    }
}

void Engine::FinishCreation(const std::vector<SceneObject*>& objects) {
    std::vector<Ref<Component>> made;
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) {
            // All handles are collected before the first OnCreated, as that step may add
            // components or remove objects from the lists walked here.
            if (!c->created_) made.emplace_back(c.get());
        }
    }
    for (auto& ref : made) {
        Component* c = ref.Get();
        if (!c || c->created_) continue;
        // Set before the step, so that a nested FinishCreation does not run OnCreated a second
        // time.
        c->created_ = true;
        Guard(*c, [c] { c->OnCreated(); });
        // OnEnabledStep follows a component's OnCreated directly, before the next component's
        // OnCreated. The handle is tested first, since OnCreated may have removed the component.
        if (ref && c->owner_->activeInHierarchy() && c->enabled_) CallEnabled(*c);
    }
}

namespace {

// Maps each copied object and component to its copy, so that references within the copied tree can
// be redirected.
struct CopyMap {
    std::unordered_map<const Object*, Object*> objects;
};

Variant CloneValue(const Variant& v, const FieldInfo* field, const CopyMap& map, int depth);

std::shared_ptr<Reflected> ClonePlain(const Reflected& src, const CopyMap& map, int depth) {
    const TypeInfo& t = src.GetType();
    if (t.clonePlain) return t.clonePlain(src);
    // A type that cannot be created, or a value nested more than 32 deep, is shared with the
    // original instead of copied. The limit also ends the recursion for values that contain
    // themselves.
    if (!t.createPlain || depth > 32) return std::const_pointer_cast<Reflected>(src.shared_from_this());
    auto dst = t.createPlain();
    for (const FieldInfo* f : t.PublicFields()) {
        // Such a field keeps whatever createPlain gave it.
        if (f->notSerialized) continue;
        std::string err;
        f->set(*dst, CloneValue(f->get(src), f, map, depth + 1), err);
    }
    return dst;
}

Variant CloneValue(const Variant& v, const FieldInfo* field, const CopyMap& map, int depth) {
    if (Object* o = v.AsObject()) {
        // A field pointing at the original's own child comes to point at the copied child. One
        // pointing at something outside the tree, such as a shared asset, stays as it is.
        auto it = map.objects.find(o);
        return it == map.objects.end() ? v : Variant(it->second);
    }
    if (field && field->byReference) return v;
    // An array gets a new container with each item cloned, so changing the copy's list leaves the
    // original's alone. Items pass no field, so the byReference test above does not apply to them.
    if (auto arr = v.AsPlain<VariantArray>()) {
        auto copy = std::make_shared<VariantArray>(arr->element);
        copy->items.reserve(arr->items.size());
        for (const auto& item : arr->items) copy->items.push_back(CloneValue(item, nullptr, map, depth + 1));
        return Variant(copy);
    }
    if (Reflected* p = v.AsPlainRaw()) return Variant(ClonePlain(*p, map, depth));
    return v;
}

}  // namespace

SceneObject* Engine::Instantiate(const SceneObject& original, SceneObject* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

// Works in two passes: first the whole tree is built and entered in the map, then the fields are
// copied. A field may point at an object that comes later in the tree, and it could not be
// redirected in a single pass. OnCreated runs last, when all fields are filled.
SceneObject* Engine::InstantiateImpl(const SceneObject& original, SceneObject* parent, const Vector3* position,
                                     const Quaternion* rotation) {
    CopyMap map;
    std::vector<SceneObject*> made;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<SceneObject*(const SceneObject&, SceneObject*, bool)> copy =
        [&](const SceneObject& src, SceneObject* newParent, bool isRoot) -> SceneObject* {
        Scene* scene = newParent ? newParent->scene() : nullptr;
        SceneObject* o = CreateObject(isRoot ? src.name() + " (copy)" : src.name(), scene);
        o->SetTag(src.tag_);
        o->layer_ = src.layer_;
        o->activeSelf_ = src.activeSelf_;
        o->transform_.SetLocalPosition(src.transform_.localPosition());
        o->transform_.SetLocalRotation(src.transform_.localRotation());
        o->transform_.SetLocalScale(src.transform_.localScale());
        if (newParent) {
            o->parent_ = newParent;
            newParent->children_.push_back(o);
        }
        // Worked out anew rather than copied, since a blueprint original is never active in the
        // hierarchy. Parents are made before their children, so the parent's value is ready.
        o->SetActiveInHierarchy(o->activeSelf_ && (!newParent || newParent->activeInHierarchy_));
        map.objects[&src] = o;
        made.push_back(o);
        for (const auto& c : src.components_) {
            const TypeInfo& t = c->GetType();
            if (!t.constructComponent) {
                // A skipped component is not in the map, so copied fields that refer to it go on
                // pointing at the original's component.
                Log::Error("The component " + t.fullName + " cannot be copied: its class is not registered.", &src);
                continue;
            }
            Component* nc = o->Attach(t.constructComponent(), false);
            nc->enabled_ = c->enabled_;
            map.objects[c.get()] = nc;
            pairs.emplace_back(c.get(), nc);
        }
        for (SceneObject* ch : src.children_) copy(*ch, o, false);
        return o;
    };
    SceneObject* root = copy(original, parent, true);
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->GetType().PublicFields()) {
            // The base classes' fields are left out; the name, the enabled flag and the transform
            // values were set by hand in the first pass.
            if (f->notSerialized || f->declaringType == &TypeOf<Component>() || f->declaringType == &TypeOf<Object>())
                continue;
            std::string err;
            if (!f->set(*dst, CloneValue(f->get(*src), f, map, 0), err)) {
                Log::Error("Copying the field " + f->name + " of " + src->GetType().fullName + " failed: " + err, dst);
            }
        }
    }
    FinishCreation(made);
    return root;
}

SceneObject* Engine::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation) {
    return InstantiateImpl(original, nullptr, &position, &rotation);
}

void Engine::Destroy(Object* object, double delay) {
    if (!object) return;
    if (delay > 0) {
        // The object is not marked yet and goes on as usual. At time 10 with a delay of 2 it falls
        // due in the first DestroyPhase at time 12 or later, in scaled time.
        pendingDestroy_.push_back({Ref<Object>(object), time_.time + delay});
        return;
    }
    if (object->destroying_) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        // The whole tree is marked at once, so its components take no further phase steps this
        // frame, though the objects stay in memory until DestroyPhase.
        o->ForEachBelow([](SceneObject& s) {
            s.destroying_ = true;
            for (auto& c : s.components_) c->destroying_ = true;
        });
    } else {
        object->destroying_ = true;
    }
    pendingDestroy_.push_back({Ref<Object>(object), time_.time});
}

// Runs the removal steps before returning, so the pointer is normally dead afterwards. An asset is
// simply freed, without any step.
void Engine::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* o = dynamic_cast<SceneObject*>(object)) {
        RemoveObject(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        RemoveComponent(*c);
    } else if (auto* a = dynamic_cast<Asset*>(object)) {
        auto it = std::find_if(assets_.begin(), assets_.end(), [&](const auto& p) { return p.get() == a; });
        if (it != assets_.end()) assets_.erase(it);
    }
}

void Engine::DestroyPhase() {
    if (pendingDestroy_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_) {
        if (p.at <= time_.time + 1e-9) due.push_back(std::move(p));
        else later.push_back(std::move(p));
    }
    // The list is replaced before anything is removed, so a Destroy called from a removal step
    // queues for the next frame's phase and does not disturb this loop.
    pendingDestroy_ = std::move(later);
    // The finding indexes' slots of a few objects ahead are asked for early.
    constexpr std::size_t kAhead = 4;
    auto prefetch = [&](std::size_t i) {
        if (i >= due.size()) return;
        if (auto* o = dynamic_cast<SceneObject*>(due[i].target.Get()); o && o->indexed_) {
            byName_.Prefetch(*o);
            byTag_.Prefetch(*o);
        }
    };
    // Asks for entries 0 to 3; the loop below then asks for entry 4 while removing entry 0, and so
    // on, staying four ahead.
    for (std::size_t i = 0; i < kAhead; ++i) prefetch(i);
    for (std::size_t i = 0; i < due.size(); ++i) {
        prefetch(i + kAhead);
        // The handle is empty when an earlier removal already took this one along, such as a child
        // queued after its parent.
        if (Object* o = due[i].target.Get()) DestroyNow(o);
    }
}

void Engine::RemoveObject(SceneObject& o) {
    // Stops the recursion when a removal step destroys the object that is already being removed.
    if (o.removing_) return;
    o.removing_ = true;
    o.destroying_ = true;
    for (auto& c : o.components_) c->destroying_ = true;
    // Children before parents; a child's removal steps may remove its siblings.
    std::vector<Ref<SceneObject>> children(o.children_.begin(), o.children_.end());
    for (auto& ch : children) {
        if (ch) RemoveObject(*ch);
    }
    // The handles go on a stack the engine keeps, so a removal allocates
    // nothing for them; a nested removal pushes above and pops back to here.
    const std::size_t base = removalHandles_.size();
    for (auto& c : o.components_) removalHandles_.emplace_back(c.get());
    const std::size_t end = removalHandles_.size();
    // Each of the three loops covers all components before the next begins, so every
    // OnDisabledStep comes before the first OnRemoved, and siblings can still be reached from
    // both. Entries are read by index, as a nested removal may grow the stack and move it.
    for (std::size_t i = base; i < end; ++i) {
        if (Component* c = removalHandles_[i].Get()) CallDisabled(*c);
    }
    for (std::size_t i = base; i < end; ++i) {
        if (Component* c = removalHandles_[i].Get()) {
            // Only a component that had its OnCreated gets an OnRemoved.
            if (c->created_ && !c->removed_) {
                c->removed_ = true;
                Guard(*c, [c] { c->OnRemoved(); });
            }
        }
    }
    for (std::size_t i = base; i < end; ++i) {
        if (Component* c = removalHandles_[i].Get()) ForgetComponent(*c);
    }
    removalHandles_.resize(base);
    ForEachService([&](EngineService* s) { s->ObjectRemoved(o); });
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    if (o.indexed_) {
        byName_.Remove(o);
        byTag_.Remove(o);
        o.indexed_ = false;
    }
    if (o.objectSlot_ >= 0) {
        // Only the pointer goes; the id stays in objectIds_ so that the array remains sorted until
        // CompactObjects.
        objects_[static_cast<std::size_t>(o.objectSlot_)] = nullptr;
        ++objectHoles_;
        o.objectSlot_ = -1;
    }
    o.components_.clear();
    if (o.ownedSlot_ >= 0) {
        // Freed as this returns; the slot waits for the next compaction.
        std::unique_ptr<SceneObject> gone = std::move(owned_[static_cast<std::size_t>(o.ownedSlot_)]);
        ++ownedHoles_;
        o.ownedSlot_ = -1;
    }
}

void Engine::RemoveComponent(Component& c) {
    if (c.removed_) return;
    c.destroying_ = true;
    // Tells after each step whether the component still exists, since its own step may have
    // removed the whole object.
    Ref<Component> alive(&c);
    CallDisabled(c);
    if (alive && c.created_ && !c.removed_) {
        c.removed_ = true;
        Guard(c, [&c] { c.OnRemoved(); });
    }
    if (!alive) return;
    c.removed_ = true;
    ForgetComponent(c);
    SceneObject* o = c.owner_;
    auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != o->components_.end()) o->components_.erase(it);
}

// Drops the engine's hold on a component whose removal steps have run; its
// slots are nulled in place, since a pass may be walking the lists.
void Engine::ForgetComponent(Component& c) {
    // The counters spare a search through all routines and delayed calls for the many components
    // that own none.
    if (c.routineRecords_ != 0) StopRoutines(c);
    if (c.delayedCalls_ != 0) CancelDelayedCalls(c, {});
    ForEachService([&](EngineService* s) { s->ComponentRemoved(c); });
    LeaveLists(c);
    if (c.slot_ >= 0) {
        components_[static_cast<std::size_t>(c.slot_)] = nullptr;
        c.slot_ = -1;
        componentsDirty_ = true;
    }
}

void Engine::CompactLists() {
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = static_cast<int32_t>(i);
        componentsDirty_ = false;
    }
    CompactObjects();
    CompactOwned();
    std::erase_if(routines_, [](const auto& r) {
        // A routine that is finished but still running is on the call stack, so its record has to
        // wait for a later compaction.
        if (!r->finished || r->running) return false;
        // Keeps the owner's count equal to its records, which the shortcut in ForgetComponent
        // depends on.
        if (Component* c = r->owner.Get()) --c->routineRecords_;
        return true;
    });
    std::erase_if(delayed_, [](const auto& d) {
        if (!d->cancelled) return false;
        if (Component* c = d->owner.Get()) --c->delayedCalls_;
        return true;
    });
}

// Moves pointers and ids down together, keeping their order. Objects A, hole, C with ids 4, 7, 9
// become A, C with ids 4, 9, and C's slot goes from 2 to 1.
void Engine::CompactObjects() const {
    if (objectHoles_ == 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i];
        if (!o) continue;
        o->objectSlot_ = static_cast<int32_t>(kept);
        objects_[kept] = o;
        objectIds_[kept] = objectIds_[i];
        ++kept;
    }
    objects_.resize(kept);
    objectIds_.resize(kept);
    objectHoles_ = 0;
}

void Engine::CompactOwned() {
    if (ownedHoles_ == 0) return;
    std::erase(owned_, nullptr);
    for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->ownedSlot_ = static_cast<int32_t>(i);
    ownedHoles_ = 0;
}

// ---- finding ----

SceneObject* Engine::Find(std::string_view name, bool includeInactive) const {
    return byName_.First(name, !includeInactive);
}

SceneObject* Engine::FindObject(uint64_t instanceId) const {
    // Objects are listed in creation order, which is instance id order; a
    // removed one's slot keeps its id and holds none.
    auto at = std::lower_bound(objectIds_.begin(), objectIds_.end(), instanceId);
    // With ids 4 and 9, a search for 7 lands on 9, hence the comparison.
    if (at == objectIds_.end() || *at != instanceId) return nullptr;
    return objects_[static_cast<std::size_t>(at - objectIds_.begin())];
}

SceneObject* Engine::FindWithTag(std::string_view tag) const { return byTag_.First(tag, true); }

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    byTag_.AppendActive(tag, out);
    return out;
}

Component* Engine::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    for (SceneObject* o : liveObjects()) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (Component* c = o->GetComponent(type)) return c;
    }
    return nullptr;
}

std::vector<SceneObject*> Engine::AllObjects(bool includeInactive) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : liveObjects()) {
        if (includeInactive || o->activeInHierarchy()) out.push_back(o);
    }
    return out;
}

// ---- assets ----

Asset* Engine::AddAsset(std::unique_ptr<Asset> asset, bool notify) {
    Asset* a = asset.get();
    a->instanceId_ = nextOrder_++;
    assets_.push_back(std::move(asset));
    // Runs once the asset has its id and is in the store, so OnLoaded can already find it by name.
    if (notify) a->OnLoaded();
    return a;
}

Asset* Engine::FindAsset(std::string_view name) const {
    for (const auto& a : assets_) {
        if (a->name() == name) return a.get();
    }
    return nullptr;
}

SceneObject* Engine::FindBlueprint(std::string_view name) const {
    for (const auto& o : owned_) {
        // The null test is for holes that CompactOwned has not closed yet. Only the top of a
        // blueprint tree is found, not a child of the same name.
        if (o && o->isBlueprint() && !o->parent() && o->name() == name) return o.get();
    }
    return nullptr;
}

}  // namespace platform
