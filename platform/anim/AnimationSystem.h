#pragma once
// Runs the animation phase of the frame: every switched-on player is
// advanced and poses its bones after the frame steps, routines and
// navigation; the skinned meshes get their joint palettes just before the
// frame is drawn, after the late steps have had their say on the bones.
// Players add the service to their engine when it has none.

#include <vector>

#include "platform/core/Engine.h"

namespace platform {

class AnimationPlayer;
class Registry;

// Registers clips, the players, the machine asset and their parts in the engine module.
void registerAnimTypes(Registry& registry);

class AnimationSystem final : public EngineService {
public:
    // The engine's animation service, added on first use.
    static AnimationSystem& Of(Engine& engine);

    void Add(AnimationPlayer& player);
    void Remove(AnimationPlayer& player);
    std::size_t playerCount() const;

    void Animation(double dt) override;
    void PrepareDraw() override;

private:
    void Compact();
    std::vector<AnimationPlayer*> players_;  // in the order they were switched on; null once removed
    bool holes_ = false;
};

}  // namespace platform
