#pragma once
// What the framework keeps for one run of the game beside the global
// object: the pause and direct-start flags, the scene of the last restore,
// the objects the start-up made, and which global object is the instance.
// It belongs to the running engine (made there on first use), so every
// engine, each test's included, starts a fresh run and nothing has to be
// reset between runs. The facade (GameGlobal) shows these fields as its
// static members through the views at the end of this file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace platform {
class AudioListener;
class AudioSource;
class Collider;
}  // namespace platform

namespace nyxCirqKit {
class nyxCirqGlobal;
}

namespace nyxGame {

class GameServices;
class SoundVolumeSource;

// The fields of a run, with the values a run starts with.
struct RunState {
    bool editorRunMode = false;
    bool paused = false;
    int32_t lastLoadedLevel = -1;
    platform::Ref<nyxCirqKit::nyxCirqGlobal> cirqGlobal;
    platform::Ref<platform::AudioListener> audioListener;
    platform::Ref<platform::AudioSource> musicSource;
    std::vector<platform::Ref<platform::Collider>> colliderHits;

    // The global object that is the instance, and what it owns. Both are
    // read through `services()` and `volumes()`, which give none once the
    // object is gone.
    platform::Ref<platform::Component> global;
    GameServices* globalServices = nullptr;
    SoundVolumeSource* globalVolumes = nullptr;
};

class GameRun : public platform::EngineService {
public:
    explicit GameRun(platform::Engine& engine);
    ~GameRun() override;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // The run of the current engine, made on first use; none without an engine.
    static GameRun* Current() {
        platform::Engine* e = platform::Engine::Current();
        return current_ && &current_->engine_ == e ? current_ : Attach(e);
    }
    // The state a run starts with: what the views read without an engine.
    static const RunState& Fresh();

    RunState state;

    // The instance's services, while the global object exists.
    GameServices* services() const { return state.global ? state.globalServices : nullptr; }
    SoundVolumeSource* volumes() const { return state.global ? state.globalVolumes : nullptr; }
    // Makes the object the instance with its services; none clears it.
    void SetGlobal(platform::Component* global, GameServices* services, SoundVolumeSource* volumes);

private:
    static GameRun* Attach(platform::Engine* engine);

    platform::Engine& engine_;
    // The run last asked for, kept while it lives: most calls come from the
    // same engine one after another.
    static GameRun* current_;
};

// A static member of a facade that stands for one field of the current run:
// it reads and writes like that field; without an engine it reads as a
// fresh run and writes are dropped.
template <class T, T RunState::*Field> class RunValue {
public:
    using value_type = T;
    operator T() const {
        const GameRun* run = GameRun::Current();
        return run ? run->state.*Field : GameRun::Fresh().*Field;
    }
    RunValue& operator=(T value) {
        if (GameRun* run = GameRun::Current()) run->state.*Field = value;
        return *this;
    }
};

// The same for an object field: reads like a Ref to it.
template <class T, platform::Ref<T> RunState::*Field> class RunRef {
public:
    T* Get() const {
        const GameRun* run = GameRun::Current();
        return run ? (run->state.*Field).Get() : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (!p) throw platform::NullReferenceError();
        return p;
    }
    T& operator*() const { return *operator->(); }
    RunRef& operator=(T* object) {
        if (GameRun* run = GameRun::Current()) run->state.*Field = object;
        return *this;
    }
    RunRef& operator=(const platform::Ref<T>& object) { return *this = object.Get(); }
};

// The same for a list field; without an engine it is an empty list.
template <class V, std::vector<V> RunState::*Field> class RunList {
public:
    // The list itself, to fill or resize; an engine is needed for that.
    std::vector<V>& items() const {
        static std::vector<V> none;
        GameRun* run = GameRun::Current();
        if (!run) {
            none.clear();
            return none;
        }
        return run->state.*Field;
    }
    std::size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    V& operator[](std::size_t i) const { return items()[i]; }
    auto begin() const { return items().begin(); }
    auto end() const { return items().end(); }
    operator std::vector<V>&() const { return items(); }
};

}  // namespace nyxGame
