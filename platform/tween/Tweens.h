#pragma once
// Value tweens in their least form: a share from 0 to 1, eased, handed to a
// writer every frame (in the animation phase) until the time is up or the
// tween is stopped. What a tween moves (a position, a rotation, a colour) is
// its writer's business.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

enum class Ease { Linear, OutQuad, OutBounce };

// The eased share for a share of time t in [0, 1].
float Eased(Ease ease, float t);

struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    // Room made for this many tweens at once; more still run.
    std::size_t capacity = 200;
};

using TweenId = uint64_t;

class Tweens : public EngineService {
public:
    // Ready with these defaults; every running tween is dropped first.
    void Init(TweenDefaults defaults = {});
    bool initialized() const { return initialized_; }
    const TweenDefaults& defaults() const { return defaults_; }

    // Runs `write` with the eased share each frame for `seconds` of scaled
    // time, the last call with 1; the default ease unless one is given.
    TweenId Start(double seconds, std::function<void(float)> write, const Ease* ease = nullptr);
    void Stop(TweenId id);
    // Stops and removes every running tween; none of them writes again.
    void StopAll();
    std::size_t running() const { return tweens_.size() + starting_.size(); }

    void Animation(double dt) override;

private:
    struct Tween {
        TweenId id;
        double seconds, elapsed;
        Ease ease;
        std::function<void(float)> write;
        bool stopped;
    };
    TweenDefaults defaults_;
    bool initialized_ = false;
    TweenId next_ = 1;
    std::vector<Tween> tweens_;
    std::vector<Tween> starting_;  // started by a writer while the tweens step
    bool stepping_ = false;
};

}  // namespace platform
