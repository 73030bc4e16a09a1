#pragma once
// A clip: keyed position, rotation and scale curves of bones named by their
// path below the animated object, its length, its wrap mode and its events.
// Sampled by our own code; a player binds the paths to bones once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/GltfModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Variant.h"

namespace platform {

// Once and Clamp are the same mode: the clip plays to its end and stops.
enum class WrapMode : int32_t { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// One animated property of one bone (ClipTarget and ClipInterpolation are
// the glTF reader's, so its clips convert key for key). Values are one per key (x, y, z for
// position and scale, x, y, z, w for a rotation); a cubic-spline curve holds
// three per key: in-tangent, value, out-tangent.
struct ClipCurve {
    std::string path;  // "Hips/Spine" below the animated object; empty: the object itself
    ClipTarget target = ClipTarget::Position;
    ClipInterpolation interpolation = ClipInterpolation::Linear;
    std::vector<float> times;  // seconds, ascending
    std::vector<Vector4> values;

    // The value at a clip time; before the first key the first value, after
    // the last the last. Rotations come back normalised.
    Vector4 Sample(float time) const;
    // The value of key `k`.
    Vector4 KeyValue(std::size_t k) const;
    // Nothing when the curve can be sampled, else what is wrong with it.
    std::optional<std::string> Check() const;
};

// At `time` the clip calls `functionName` on the components of the animated
// object: a step of that name (the parameter is not passed), else a message
// receiver of that name, given the parameter (none when empty).
class AnimationEvent : public Reflected {
    NYX_CLASS(AnimationEvent, Reflected)
public:
    float time = 0;
    std::string functionName;
    Variant parameter;
};

class AnimationClip final : public Asset {
    NYX_CLASS(AnimationClip, Asset)
public:
    // Default plays once unless the player says otherwise.
    WrapMode wrapMode = WrapMode::Default;
    std::vector<std::shared_ptr<AnimationEvent>> events;

    // The time of the last key of any curve.
    float length() const { return length_; }
    const std::vector<ClipCurve>& curves() const { return curves_; }
    // Adds a curve, replacing one of the same path and target; a curve that
    // cannot be sampled is refused with the reason.
    std::optional<std::string> AddCurve(ClipCurve curve);
    void AddEvent(float time, std::string functionName, Variant parameter = {});
    // Moves on with every change of the curves, so players know to bind again.
    uint32_t revision() const { return revision_; }

private:
    std::vector<ClipCurve> curves_;
    float length_ = 0;
    uint32_t revision_ = 1;
};

// A clip of a glTF model, each channel's node named by its path below the
// object InstantiateGltf makes for the model ("Armature/Hips"). A channel
// that cannot be sampled is logged as "[Animation] <file>: clip <name>
// channel <i>: <why>" and left out.
std::unique_ptr<AnimationClip> MakeAnimationClip(const GltfModel& model, const AnimationClipData& data);
// Every clip of the model added to the engine's assets, named
// "<model>/<clip>" so that two models may both have a "walk".
std::vector<AnimationClip*> AddAnimationClips(Engine& engine, const GltfModel& model);
// The clip asset of that name. A "<model>/<clip>" name of a model already
// read (placed by content) but whose clips are not assets yet makes them
// assets first, so content can name a model's clips without listing them.
AnimationClip* FindAnimationClip(Engine& engine, std::string_view name);

// The local clip time for a playback time: clamped for Once, Clamp and
// ClampForever, wrapped for Loop, mirrored every other pass for PingPong.
// Default counts as Once.
double WrapClipTime(double time, double length, WrapMode mode);

// How many times the playback passes the clip time `eventTime` in moving
// from `from` to `to` (times as played, not wrapped): forwards the span is
// (from, to], backwards [to, from). Every pass of a looping clip counts.
int CountEventPasses(double eventTime, double length, WrapMode mode, double from, double to);

// The mode a state plays with: its own, else its player's, else the clip's,
// else Once.
WrapMode ResolveWrapMode(WrapMode state, WrapMode player, WrapMode clip);

}  // namespace platform
