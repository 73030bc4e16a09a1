/*
 * Makes an engine's run on first request and stores it as a service of that engine, with a static
 * pointer as a shortcut to the run last attached.
 */
#include "services/GameRun.h"

#include "cirq/nyxCirqGlobal.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Collider.h"

namespace nyxGame {

GameRun* GameRun::current_ = nullptr;

GameRun::GameRun(platform::Engine& engine) : engine_(engine) {}

GameRun::~GameRun() {
    // The shortcut may already point to another engine's run, which must stay. Left pointing here,
    // it would make Current() read a destroyed object.
    if (current_ == this) current_ = nullptr;
}

const RunState& GameRun::Fresh() {
    static const RunState fresh;
    return fresh;
}

GameRun* GameRun::Attach(platform::Engine* engine) {
    if (!engine) return nullptr;
    GameRun* run = engine->GetService<GameRun>();
    if (!run) run = &engine->AddService<GameRun>(*engine);
    current_ = run;
    return run;
}

void GameRun::SetGlobal(platform::Component* global, GameServices* services, SoundVolumeSource* volumes) {
    state.global = global;
    state.globalServices = global ? services : nullptr;
    state.globalVolumes = global ? volumes : nullptr;
}

}  // namespace nyxGame
