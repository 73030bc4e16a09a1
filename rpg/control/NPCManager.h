#pragma once
// Keeps distant non-player characters switched off. Characters whose
// controller is managed register here; at the interval of the actor classes
// settings a pass switches on those near the player and off those far away,
// spread over frames in batches. One per scene, on an object "[NPCManager]"
// that it makes itself on first use; a newer manager takes over the older
// one's characters and removes it.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Engine;
}

namespace nyxGame {

class CharacterControllerBase;

class NPCManager : public platform::Component {
    NYX_CLASS(NPCManager, platform::Component)
public:
    static constexpr const char* kObjectName = "[NPCManager]";
    // Characters handled before the pass waits for the end of the frame.
    static constexpr int32_t kBatch = 50;

    // Non-player characters' controllers (NPCController), held by their common
    // base so that the manager needs nothing of the controller but its object.
    std::vector<platform::Ref<CharacterControllerBase>> npcs;
    // What arrives while a pass runs, merged at its end.
    std::vector<platform::Ref<CharacterControllerBase>> to_add;
    std::vector<platform::Ref<CharacterControllerBase>> to_remove;
    float timer = 0;
    // The running pass, 0 for none.
    platform::RoutineHandle co = 0;

    static inline platform::Ref<NPCManager> _instance;

    // The manager in use, made on a new object of the engine when there is none.
    static NPCManager* Instance(platform::Engine& engine);
    // Called by an NPCController with managedNPC set.
    static void Add(CharacterControllerBase* npc);
    static void Remove(CharacterControllerBase* npc);

    bool PassRunning() const { return passRunning_; }

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void LateFrameStep() override;

private:
    platform::Routine Pass();
    void Merge();
    void TakeOver(NPCManager& older);

    bool passRunning_ = false;
};

}  // namespace nyxGame
