/*
 * Turns keyed curves into sampled values, and playback times into clip times and event counts. The
 * channels of a glTF model become curves in MakeAnimationClip, and AddCurve takes in only those
 * that pass Check, which is why Sample can index keys and values without testing sizes.
 * FindAnimationClip makes a model's clips into assets the first time one of them is asked for by
 * its "<model>/<clip>" name. The time functions at the end keep no state: WrapClipTime folds a
 * played time into the clip, while CountEventPasses works on the unfolded times, so that passes
 * inside one long frame still count.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

glm::vec4 G(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
Vector4 V(glm::vec4 v) { return {v.x, v.y, v.z, v.w}; }
// The constructor is given w first, while Vector4 and the curves keep it last; a swap here would
// turn every sampled rotation into another one.
glm::quat Q(Vector4 v) { return glm::quat(v.w, v.x, v.y, v.z); }
Vector4 V(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

Vector4 NormalizedRotation(Vector4 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    // Written as a negation so that a NaN length also ends in the identity rotation instead of a
    // division by it.
    if (!(len > 1e-12f)) return {0, 0, 0, 1};
    return {v.x / len, v.y / len, v.z / len, v.w / len};
}

}  // namespace

// The three entries of cubic-spline key k start at 3k and the value is the middle one: key 2 has
// its value at index 7.
Vector4 ClipCurve::KeyValue(std::size_t k) const {
    return interpolation == ClipInterpolation::CubicSpline ? values[3 * k + 1] : values[k];
}

Vector4 ClipCurve::Sample(float time) const {
    const std::size_t n = times.size();
    if (n == 0) return target == ClipTarget::Rotation ? Vector4(0, 0, 0, 1) : Vector4();
    const bool rotation = target == ClipTarget::Rotation;
    // A NaN time fails this comparison too and gets the first key. Past this line and the next,
    // the time lies strictly inside the keys, so the search below finds a key on either side.
    if (!(time > times[0])) return rotation ? NormalizedRotation(KeyValue(0)) : KeyValue(0);
    if (time >= times[n - 1]) return rotation ? NormalizedRotation(KeyValue(n - 1)) : KeyValue(n - 1);
    // times[k] <= time < times[k + 1]
    const std::size_t k =
        static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
    // Of several keys at one time, the last is k: for times 0, 1, 1, 2 and time 1, the search
    // stops at the key at 2 and k is 2. Two keys at the same time therefore make a jump.
    const float t0 = times[k];
    const float span = times[k + 1] - t0;
    const float u = span > 0 ? (time - t0) / span : 0.0f;
    switch (interpolation) {
        case ClipInterpolation::Step: return rotation ? NormalizedRotation(values[k]) : values[k];
        case ClipInterpolation::Linear:
            // Both ends are normalised first because slerp works on unit quaternions; glm's slerp
            // also takes the shorter way round when the two lie in opposite halves.
            if (rotation) return V(glm::slerp(Q(NormalizedRotation(values[k])), Q(NormalizedRotation(values[k + 1])), u));
            return V(glm::mix(G(values[k]), G(values[k + 1]), u));
        case ClipInterpolation::CubicSpline: {
            // Hermite between the two keys; tangents are per second, so they
            // scale with the span between the keys.
            const float u2 = u * u, u3 = u2 * u;
            // For k = 0 the four terms come from indices 1, 2, 4 and 3: value and out-tangent of
            // the first key, value and in-tangent of the second. At u = 0.5 their weights are 0.5,
            // 0.125, 0.5 and -0.125.
            const glm::vec4 p0 = G(values[3 * k + 1]);
            const glm::vec4 m0 = G(values[3 * k + 2]) * span;
            const glm::vec4 p1 = G(values[3 * (k + 1) + 1]);
            const glm::vec4 m1 = G(values[3 * (k + 1)]) * span;
            const glm::vec4 r = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 +
                                (u3 - u2) * m1;
            // Blending the four components one by one does not keep unit length, so a rotation has
            // to be normalised again.
            return rotation ? NormalizedRotation(V(r)) : V(r);
        }
    }
    // Reached only with an interpolation outside the three cases; the curve then holds the key
    // before the time.
    return KeyValue(k);
}

std::optional<std::string> ClipCurve::Check() const {
    if (times.empty()) return std::string("a curve needs at least one key");
    const std::size_t per = interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
    // Four cubic-spline keys need 12 values; with fewer, Sample would read past the end of the
    // vector.
    if (values.size() != times.size() * per) {
        return FormatInt(times.size()) + " key times need " + FormatInt(times.size() * per) + " values, not " +
               FormatInt(values.size());
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (!std::isfinite(times[i]) || times[i] < 0) return "key " + FormatInt(i) + " has a time that is not a time";
        // Equal times pass, since Sample can handle them; only a step backwards is refused,
        // because the binary search needs ordered times.
        if (i > 0 && times[i] < times[i - 1]) return "key " + FormatInt(i) + " comes before the key ahead of it";
    }
    for (const Vector4& v : values) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.w))
            return std::string("a value is not a finite number");
    }
    return std::nullopt;
}

std::optional<std::string> AnimationClip::AddCurve(ClipCurve curve) {
    // Checked before anything is touched, so a refused curve leaves the clip and its revision as
    // they were.
    if (auto why = curve.Check()) return why;
    auto same = std::find_if(curves_.begin(), curves_.end(),
                             [&](const ClipCurve& c) { return c.path == curve.path && c.target == curve.target; });
    if (same != curves_.end()) *same = std::move(curve);
    else curves_.push_back(std::move(curve));
    // Worked out from scratch because the replaced curve may have been the longest one. Each curve
    // has a last key, as Check refuses an empty one.
    length_ = 0;
    for (const ClipCurve& c : curves_) length_ = std::max(length_, c.times.back());
    ++revision_;
    return std::nullopt;
}

// Events keep the order they were added in, whatever their times, and do not lengthen the clip.
void AnimationClip::AddEvent(float time, std::string functionName, Variant parameter) {
    auto e = std::make_shared<AnimationEvent>();
    e->time = time;
    e->functionName = std::move(functionName);
    e->parameter = std::move(parameter);
    events.push_back(std::move(e));
}

namespace {

// "Root/Child/Node": the names from the model's root node down to the node.
std::string NodePath(const GltfModel& model, int node) {
    std::string path;
    // A tree has no loops, but a bound keeps a broken one from hanging.
    for (std::size_t guard = 0; node >= 0 && static_cast<std::size_t>(node) < model.nodes.size() &&
                                guard <= model.nodes.size();
         ++guard) {
        const GltfNode& n = model.nodes[static_cast<std::size_t>(node)];
        // Built from the node upwards, each parent put in front: "Hips" first, then
        // "Armature/Hips".
        path = path.empty() ? n.name : n.name + "/" + path;
        node = n.parent;
    }
    return path;
}

}  // namespace

// A bad channel costs only itself: the clip is returned with the curves that remain, perhaps none,
// and its length is then 0.
std::unique_ptr<AnimationClip> MakeAnimationClip(const GltfModel& model, const AnimationClipData& data) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(data.name);
    for (std::size_t i = 0; i < data.channels.size(); ++i) {
        const ClipChannel& ch = data.channels[i];
        const std::string where =
            "[Animation] " + model.file + ": clip " + data.name + " channel " + FormatInt(i) + ": ";
        if (ch.node < 0 || static_cast<std::size_t>(ch.node) >= model.nodes.size()) {
            Log::Error(where + "node " + FormatInt(ch.node) + " is not in the model");
            continue;
        }
        ClipCurve curve;
        curve.path = NodePath(model, ch.node);
        curve.target = ch.target;
        curve.interpolation = ch.interpolation;
        curve.times = ch.times;
        curve.values = ch.values;
        if (auto why = clip->AddCurve(std::move(curve))) Log::Error(where + *why);
    }
    return clip;
}

std::vector<AnimationClip*> AddAnimationClips(Engine& engine, const GltfModel& model) {
    std::vector<AnimationClip*> out;
    for (const AnimationClipData& data : model.clips) {
        auto clip = MakeAnimationClip(model, data);
        // Replaces the bare name MakeAnimationClip gave; a model without a name leaves its clips
        // with the bare one.
        clip->SetName(model.name().empty() ? data.name : model.name() + "/" + data.name);
        out.push_back(static_cast<AnimationClip*>(engine.AddAsset(std::move(clip))));
    }
    return out;
}

AnimationClip* FindAnimationClip(Engine& engine, std::string_view name) {
    if (AnimationClip* clip = engine.FindAsset<AnimationClip>(name)) return clip;
    // Split at the last slash, so a model name may hold slashes itself: "props/door/open" asks the
    // model "props/door" for its clip "open".
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos || slash == 0) return nullptr;
    const std::string_view modelName = name.substr(0, slash);
    const std::string_view clipName = name.substr(slash + 1);
    for (const auto& a : engine.assets()) {
        const auto* model = dynamic_cast<const GltfModel*>(a.get());
        if (!model || model->name() != modelName || model->clips.empty()) continue;
        if (!model->FindClip(clipName)) continue;
        // Its first clip already an asset: this model's clips were added (and
        // the one asked for was removed since); adding them again would copy them.
        if (engine.FindAsset<AnimationClip>(model->name() + "/" + model->clips.front().name)) continue;
        for (AnimationClip* clip : AddAnimationClips(engine, *model)) {
            if (clip->name() == name) return clip;
        }
    }
    return nullptr;
}

double WrapClipTime(double time, double length, WrapMode mode) {
    if (!(length > 0)) return 0;
    switch (mode) {
        case WrapMode::Loop: {
            double t = std::fmod(time, length);
            // fmod keeps the sign of the time, so backward play needs the shift: with length 2,
            // time 5 gives 1 and -0.5 gives -0.5 + 2 = 1.5.
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One round is there and back, twice the length: with length 2, time 3 is on the way
            // back and gives 4 - 3 = 1. The way back mirrors the way there, so the sign of the
            // time can be dropped.
            double t = std::fmod(std::fabs(time), 2 * length);
            return t <= length ? t : 2 * length - t;
        }
        default: return std::clamp(time, 0.0, length);
    }
}

WrapMode ResolveWrapMode(WrapMode state, WrapMode player, WrapMode clip) {
    if (state != WrapMode::Default) return state;
    if (player != WrapMode::Default) return player;
    if (clip != WrapMode::Default) return clip;
    return WrapMode::Once;
}

namespace {

// Passes of the times offset + k * period (any whole k) through the span.
long PeriodicPasses(double offset, double period, double from, double to) {
    // Rounding down counts a moment at `to` and leaves out one at `from`. Offset 0.5, period 2,
    // from 0.5 to 4.5: 2 - 0 = 2 passes, at 2.5 and 4.5. The next frame starts at 4.5 and does not
    // count it again.
    if (to >= from) return static_cast<long>(std::floor((to - offset) / period) - std::floor((from - offset) / period));
    // Rounding up turns the open end round for backward play: from 4.5 to 0.5 also gives 2, now
    // the moments 2.5 and 0.5.
    return static_cast<long>(std::ceil((from - offset) / period) - std::ceil((to - offset) / period));
}

}  // namespace

int CountEventPasses(double e, double length, WrapMode mode, double from, double to) {
    // A frame long enough to loop a tiny clip thousands of times calls each
    // event a bounded number of times.
    constexpr long kMaxPasses = 1000;
    long n = 0;
    if (mode == WrapMode::Loop && length > 0) {
        n = PeriodicPasses(e, length, from, to);
    } else if (mode == WrapMode::PingPong && length > 0) {
        // Forward passes meet e, backward passes meet 2L - e; at either end
        // the two are the same moment.
        n = PeriodicPasses(e, 2 * length, from, to);
        // With length 2 and e = 0.5, playing from 0 to 4 meets the event at 0.5 and again at 3.5
        // on the way back, so the two counts add up to 2.
        if (e > 0 && e < length) n += PeriodicPasses(2 * length - e, 2 * length, from, to);
    } else {
        // Without repeats the event is met once at most, and a playback that runs on past the end
        // does not meet it again.
        n = to >= from ? (from < e && e <= to) : (to <= e && e < from);
    }
    return static_cast<int>(std::clamp(n, 0L, kMaxPasses));
}

}  // namespace platform
