#pragma once
// The engine's records of running routines and pending delayed calls, shared
// by Engine.cpp and EngineRoutines.cpp only.

#include <string>

#include "platform/core/Engine.h"

namespace platform {

struct Engine::RoutineRecord {
    RoutineHandle id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    Routine::Handle handle{};
    RoutineWait wait;
    uint64_t waitFrame = 0;
    RoutineRecord* parent = nullptr;  // the routine waiting for this one
    RoutineRecord* child = nullptr;   // the nested routine this one waits for
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

struct Engine::DelayedCall {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string step;
    const StepInfo* info = nullptr;
    double at = 0;
    double rate = 0;
    bool repeat = false;
    bool cancelled = false;
};

}  // namespace platform
