/*
 * Steps the running tweens once a frame: each gains the frame's time, has its elapsed share eased
 * and passes the result to its writer. Writers may call back into Start, Stop and StopAll, so
 * while stepping_ is set new tweens wait in starting_ and stopped ones are just marked; the end of
 * Animation removes and merges them.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace platform {

float Eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1.0f / d) return n * t * t;
            // The piece is chosen by t, which is then shifted to centre its parabola on zero: t =
            // 0.5 lies below 2/2.75, becomes about -0.045 and gives 0.0156 + 0.75 = 0.766.
            if (t < 2.0f / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

void Tweens::Init(TweenDefaults defaults) {
    StopAll();
    defaults_ = defaults;
    tweens_.reserve(defaults_.capacity);
    initialized_ = true;
}

// Appending to tweens_ during a step could move the writer that is running, so the new tween goes
// to starting_ then.
TweenId Tweens::Start(double seconds, std::function<void(float)> write, const Ease* ease) {
    const TweenId id = next_++;
    (stepping_ ? starting_ : tweens_)
        .push_back({id, std::max(0.0, seconds), 0.0, ease ? *ease : defaults_.ease, std::move(write), false});
    return id;
}

void Tweens::Stop(TweenId id) {
    for (auto* list : {&tweens_, &starting_}) {
        for (Tween& t : *list) {
            if (t.id == id) t.stopped = true;
        }
    }
    if (!stepping_) std::erase_if(tweens_, [](const Tween& t) { return t.stopped; });
}

void Tweens::StopAll() {
    for (Tween& t : tweens_) t.stopped = true;
    starting_.clear();
    if (!stepping_) tweens_.clear();
}

// Writers may start or stop tweens: those started run from the next frame,
// those stopped write no more.
void Tweens::Animation(double dt) {
    if (tweens_.empty() && starting_.empty()) return;
    stepping_ = true;
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (tweens_[i].stopped) continue;
        tweens_[i].elapsed += dt;
        // A tween of zero seconds is finished at its first step, without a division by zero.
        const double share = tweens_[i].seconds > 0 ? tweens_[i].elapsed / tweens_[i].seconds : 1.0;
        const bool last = share >= 1.0;
        const float eased = Eased(tweens_[i].ease, static_cast<float>(std::min(share, 1.0)));
        if (tweens_[i].write) tweens_[i].write(last ? 1.0f : eased);
        if (last) tweens_[i].stopped = true;
    }
    stepping_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.stopped; });
    for (Tween& t : starting_) {
        if (!t.stopped) tweens_.push_back(std::move(t));
    }
    starting_.clear();
}

}  // namespace platform
