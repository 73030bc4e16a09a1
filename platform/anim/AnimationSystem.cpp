/*
 * Keeps the list of switched-on players and drives them in two passes: Animation evaluates them,
 * PrepareDraw has their skeletons write the palettes. Players may come and go during a pass, so
 * Remove only blanks an entry, both passes step over blanks, and Compact closes the gaps after
 * Animation.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/AnimationPlayer.h"

namespace platform {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    if (auto* s = engine.GetService<AnimationSystem>()) return *s;
    return engine.AddService<AnimationSystem>();
}

void AnimationSystem::Add(AnimationPlayer& player) {
    // A player removed and added again within one pass gets a new entry at the end, behind its
    // blank one.
    if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(AnimationPlayer& player) {
    auto it = std::find(players_.begin(), players_.end(), &player);
    if (it == players_.end()) return;
    *it = nullptr;  // compacted after the pass, which may be running now
    holes_ = true;
}

std::size_t AnimationSystem::playerCount() const {
    return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p; }));
}

void AnimationSystem::Compact() {
    if (!holes_) return;
    std::erase(players_, nullptr);
    holes_ = false;
}

void AnimationSystem::Animation(double dt) {
    // Players switched on by an event of this pass start with the next frame.
    const std::size_t n = players_.size();
    // Goes by index because an added player may make the vector move its storage, which would
    // break iterators.
    for (std::size_t i = 0; i < n; ++i) {
        AnimationPlayer* p = players_[i];
        if (!p || p->IsDestroying()) continue;
        p->engine().Guard(*p, [&] { p->Evaluate(static_cast<float>(dt)); });
    }
    Compact();
}

void AnimationSystem::PrepareDraw() {
    for (AnimationPlayer* p : players_) {
        if (p && !p->IsDestroying()) p->engine().Guard(*p, [&] { p->skeleton().WritePalettes(); });
    }
}

}  // namespace platform
