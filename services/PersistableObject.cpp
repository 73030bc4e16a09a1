/*
 * Restores an object's saved state one frame after it starts, and writes it back on a global save
 * and when its scene unloads. Transform, active flag, program variables and the data of
 * persistable components are kept under one base key. Load registers the save listener and sets
 * loaded_, which OnRemoved reads to decide on a last save and on removing the listener. An object
 * destroyed during play can leave a record in place of its state, and the next Load under that key
 * destroys it again.
 */
#include "services/PersistableObject.h"

#include <cmath>
#include <vector>

#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "services/EventHandler_LoadSaveSystem.h"
#include "services/GameGlobal.h"
#include "services/IPersistable.h"
#include "services/KeyFamily.h"
#include "services/LocalVariableKeys.h"
#include "services/LoadSaveLists.h"

namespace nyxGame {

using platform::Vector3;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A stored vector, or the fallback. A stored text that is no vector, or one
// with a component that is not a finite number (it would break the
// transform), is logged and passed over.
Vector3 StoredVector(const std::string& key, Vector3 fallback, const platform::Object* context) {
    // With NaN as the default, a key without a usable vector fails the Finite test; a default of
    // zero could not be told from a saved zero.
    const Vector3 v = GameGlobal::GetVector3Key(key, Vector3(kNaN, kNaN, kNaN));
    if (Finite(v)) return v;
    // The marker default separates a missing key, which is normal and stays quiet, from stored
    // text that can't be used, which is logged.
    const std::string text = GameGlobal::GetStringKey(key, "\x01");
    if (text != "\x01") {
        platform::Log::Warning("The saved value [" + ShownText(key) + "] = [" + ShownText(text) +
                                   "] is not a usable vector; it is passed over.",
                               context);
    }
    return fallback;
}

// The object's components that save through it, taken up front: a
// component's own step may add or remove components.
std::vector<platform::Ref<platform::Component>> Components(const platform::SceneObject& o) {
    std::vector<platform::Ref<platform::Component>> out;
    for (const auto& c : o.components()) out.emplace_back(c.get());
    return out;
}

template <class F> void ForEachPersistable(const platform::SceneObject& o, F&& fn) {
    // A component destroyed by an earlier fn of the same pass is skipped: its Ref gives null, and
    // dynamic_cast of null is null.
    for (auto& ref : Components(o)) {
        if (auto* p = dynamic_cast<IPersistable*>(ref.Get())) fn(*p);
    }
}

template <class F> void ForEachCirq(const platform::SceneObject& o, F&& fn) {
    for (auto& ref : Components(o)) {
        if (auto* c = dynamic_cast<nyxCirqKit::nyxCirq*>(ref.Get())) fn(c);
    }
}

// The object's state under its key, each kept while its switch is on
// (Keeps). With them go the local variables of the object's programs
// (LocalVariableKeys) and the families of its persistable components. The
// record that the object was destroyed stays when the state is deleted: it
// is written just before that deletion.
enum StateKey : std::size_t { kPosition, kRotation, kScale, kActive };
// Indexed by StateKey, so both lists keep the same order; a new entry also needs its case in
// Keeps, or DeleteSaveData leaves its key behind.
constexpr FamilyKey kStateKeys[] = {{".pos"}, {".rot"}, {".scale"}, {".active"}};
constexpr FamilyKey kDestroyedKey{".destroyed"};

std::string KeyOf(const std::string& key, StateKey k) { return FamilyKeyOf(key, kStateKeys[k]); }

bool Keeps(const PersistableObject& o, StateKey k) {
    switch (k) {
        case kPosition: return o.persistPosition;
        case kRotation: return o.persistRotation;
        case kScale: return o.persistScale;
        case kActive: return o.persistActiveState;
    }
    return false;
}

}  // namespace

// The custom key wins over the id. An empty result means there is nothing to save under, and Load,
// Save and DeleteSaveData then leave the store alone.
std::string PersistableObject::Key() const {
    if (!customKey.empty()) return customKey;
    if (!id || id->IsEmpty()) return {};
    return id->KeyText();
}

void PersistableObject::UseCustomKey(std::string_view key) { customKey = std::string(key); }

nyxCommon::GeneralCallback PersistableObject::SaveListener() {
    return nyxCommon::GeneralCallback(
        this, "Save", [this](const platform::Variant& sender, const nyxCommon::CallbackArgs& args) { Save(sender, args); });
}

void PersistableObject::OnStarted() {
    handler = GetComponent<EventHandler_LoadSaveSystem>();
    StartRoutine(StartRoutineBody());
}

platform::Routine PersistableObject::StartRoutineBody() {
    // Waiting a frame lets start steps of the same frame run first, so the saved state goes on top
    // of what they set.
    co_await platform::NextFrame();
    Load();
}

void PersistableObject::Load() {
    const std::string key = Key();
    if (key.empty()) {
        platform::Log::Warning("The PersistableObject on [" + gameObject().name() +
                                   "] has neither an id nor a custom key; its state is not kept.",
                               this);
        return;
    }
    if (persistDestroyedState && GameGlobal::GetBoolKey(FamilyKeyOf(key, kDestroyedKey), false)) {
        // Set before Destroy, because OnRemoved reads it and must not record the destruction a
        // second time. On a first load the return also comes before the listener is registered, so
        // no global save reaches this object through it.
        destroyedByRecord_ = true;
        gameObject().SetActive(false);
        engine().Destroy(&gameObject());
        return;
    }
    // A repeated Load must not register the listener twice.
    if (!loaded_) GameGlobal::RegisterLoadSaveListener(SaveListener(), nullptr, nullptr, nullptr);
    loaded_ = true;

    // Components go first, so where they also change the transform or active flag, the object's
    // own saved values have the last word.
    ForEachPersistable(gameObject(), [&](IPersistable& p) { p.Load(key); });
    platform::SceneObject& object = gameObject();
    platform::Transform& tr = object.transform();
    if (persistActiveState) {
        const bool active = GameGlobal::GetBoolKey(KeyOf(key, kActive), objectStartsActive);
        if (active != object.activeSelf()) object.SetActive(active);
    }
    if (persistPosition) {
        Vector3 p = StoredVector(KeyOf(key, kPosition), tr.position(), this);
        // Added to whichever position came back, saved or current: a saved (1, 0, 2) with an
        // offset of (0, 0.5, 0) puts the object at (1, 0.5, 2).
        if (useOffset) p = p + positionOffset;
        tr.SetPosition(p);
    }
    if (persistRotation) tr.SetEulerAngles(StoredVector(KeyOf(key, kRotation), tr.eulerAngles(), this));
    // Scale is the local one, while position and rotation use position() and eulerAngles(). Save
    // reads the same accessors, and the two sides have to stay paired.
    if (persistScale) tr.SetLocalScale(StoredVector(KeyOf(key, kScale), tr.localScale(), this));
    if (persistCirqLocalVars) ForEachCirq(object, [&](nyxCirqKit::nyxCirq* c) { LoadCirqLovalVars(key, c); });
    // The scripted component may have added the handler after this one started.
    if (!handler) handler = GetComponent<EventHandler_LoadSaveSystem>();
    // Comes last, so that whatever reacts to it sees the restored object.
    if (EventHandler_LoadSaveSystem* h = handler.Get()) h->OnAfterLoad();
}

void PersistableObject::Save(const platform::Variant&, const nyxCommon::CallbackArgs&) {
    const std::string key = Key();
    if (key.empty()) return;
    ForEachPersistable(gameObject(), [&](IPersistable& p) { p.Save(key); });
    platform::SceneObject& object = gameObject();
    const platform::Transform& tr = object.transform();
    if (persistPosition) GameGlobal::SetVector3Key(KeyOf(key, kPosition), tr.position());
    if (persistRotation) GameGlobal::SetVector3Key(KeyOf(key, kRotation), tr.eulerAngles());
    if (persistScale) GameGlobal::SetVector3Key(KeyOf(key, kScale), tr.localScale());
    // Left out during a scene unload, so the flag from an earlier save stays in the store.
    if (persistActiveState && !skipActiveState) GameGlobal::SetBoolKey(KeyOf(key, kActive), object.activeSelf());
    if (persistCirqLocalVars) ForEachCirq(object, [&](nyxCirqKit::nyxCirq* c) { SaveCirqLovalVars(key, c); });
    if (EventHandler_LoadSaveSystem* h = handler.Get()) h->OnAfterSave();
}

void PersistableObject::DeleteSaveData() {
    const std::string key = Key();
    if (key.empty()) return;
    for (std::size_t k = 0; k < std::size(kStateKeys); ++k) {
        if (Keeps(*this, StateKey(k))) GameGlobal::DeleteKey(KeyOf(key, StateKey(k)));
    }
    ForEachCirq(gameObject(), [&](nyxCirqKit::nyxCirq* c) { DeleteSavedCirqLovalVars(key, c); });
    ForEachPersistable(gameObject(), [&](IPersistable& p) { p.DeleteSaveData(key); });
}

// Tells two endings apart. If the object's scene is unloading, its current state is saved. If the
// object itself is destroyed while the scene stays, the destroyed record replaces that state.
// Removing just this component does neither and only drops the listener.
void PersistableObject::OnRemoved() {
    GameGlobal* g = GameGlobal::Instance.Get();
    if (!g) return;
    const std::string key = Key();
    const platform::Scene* scene = gameObject().scene();
    // Only an unload of the object's own scene counts as going with it; a
    // load of some other scene meanwhile changes nothing.
    if (scene && !scene->isLoaded) {
        // An object that never loaded holds no state of its own yet.
        if (loaded_ && !g->isSessionRestore) {
            // Reset right after the call, since Save is also the listener's target and would
            // otherwise go on leaving out the active flag.
            skipActiveState = true;
            Save(platform::Variant(), {});
            skipActiveState = false;
        }
    } else if (persistDestroyedState && !destroyedByRecord_ && !key.empty() && gameObject().IsDestroying()) {
        // The object itself went during play (not just this component).
        GameGlobal::SetBoolKey(FamilyKeyOf(key, kDestroyedKey), true);
        DeleteSaveData();
    }
    if (loaded_) GameGlobal::RemoveLoadSaveListener(SaveListener(), nullptr, nullptr, nullptr);
}

void PersistableObject::SaveCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq) {
    SaveLocalVariables(key, cirq);
}

void PersistableObject::LoadCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq) {
    LoadLocalVariables(key, cirq);
}

void PersistableObject::DeleteSavedCirqLovalVars(std::string_view key, nyxCirqKit::nyxCirq* cirq) {
    DeleteLocalVariables(key, cirq);
}

void PersistableObject::DisablePersistenceOn(platform::SceneObject* object) {
    if (!object) return;
    ForEachPersistable(*object, [](IPersistable& p) { p.DisablePersistence(); });
    if (PersistableObject* po = object->GetComponent<PersistableObject>()) {
        // Cleared before Destroy: if the object goes before the component is removed, OnRemoved
        // finds the switch off and writes no destroyed record.
        po->persistDestroyedState = false;
        object->engine().Destroy(po);
    }
}

void registerPersistableTypes(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    platform::TypeInfo& persistable = platform::TypeOf<IPersistable>();
    persistable.isInterface = true;
    r.Builtin(persistable, "nyxGame.IPersistable", M);
    platform::TypeInfo& createLoad = platform::TypeOf<IPersistableCreateLoad>();
    createLoad.isInterface = true;
    r.Builtin(createLoad, "nyxGame.IPersistableCreateLoad", M);

    // NotSerialized follows the field it applies to: OnRemoved sets skipActiveState just around
    // its save, and handler is looked up again at start, so neither needs storing.
    r.Class<PersistableObject>("nyxGame.PersistableObject", M)
        .Field("id", &PersistableObject::id)
        .Field("objectStartsActive", &PersistableObject::objectStartsActive)
        .Field("persistCirqLocalVars", &PersistableObject::persistCirqLocalVars)
        .Field("persistPosition", &PersistableObject::persistPosition)
        .Field("persistRotation", &PersistableObject::persistRotation)
        .Field("persistScale", &PersistableObject::persistScale)
        .Field("persistActiveState", &PersistableObject::persistActiveState)
        .Field("persistDestroyedState", &PersistableObject::persistDestroyedState)
        .Field("useOffset", &PersistableObject::useOffset)
        .Field("positionOffset", &PersistableObject::positionOffset)
        .Field("customKey", &PersistableObject::customKey)
        .Field("skipActiveState", &PersistableObject::skipActiveState)
        .NotSerialized()
        .Field("handler", &PersistableObject::handler)
        .NotSerialized();

    r.Class<EventHandler_LoadSaveSystem>("nyxGame.EventHandler_LoadSaveSystem", M);
    r.Class<OnAfterLoadEvent>("nyxGame.OnAfterLoadEvent", M)
        .Attribute(nyxCirqKit::nyxEventAttribute(
            "Common", kAfterLoadIdent,
            "Called after saved data was restored for the object. You might want to use this in place of the `On "
            "Start` and `On State Enter` events if you need saved data to be ready."));
    r.Class<OnAfterSaveEvent>("nyxGame.OnAfterSaveEvent", M)
        .Attribute(nyxCirqKit::nyxEventAttribute("Common", kAfterSaveIdent, "Called after data was saved for the object."));
}

}  // namespace nyxGame
