/*
 * Turns clip curves into bone indexes, mixes weighted samples into a local pose, and computes
 * skinning matrices from the transforms that result. A frame runs BeginPose, then BeginLayer, Add
 * and EndLayer for each layer from the bottom up, then Apply; WritePalettes reads the transforms
 * afterwards. The vectors bones_, sums_ and results_ share one index, the one Bind hands out, so a
 * binding made before Reset means nothing after it. Palettes have their own index space, plan_,
 * because joints may hang below objects that no clip animates.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RenderComponents.h"

namespace platform {

namespace {

// The next segment of a "A/B/C" path.
std::string_view NextSegment(std::string_view& rest) {
    const std::size_t slash = rest.find('/');
    std::string_view seg = rest.substr(0, slash);
    // For "A/B/C" this returns "A" and leaves "B/C"; the last segment leaves an empty view, which
    // is what ends the loop in FollowPath.
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    return seg;
}

SceneObject* FindChildNamed(const SceneObject& o, std::string_view name) {
    for (SceneObject* c : o.children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// An empty path gives `from` itself. At each level the first child of that name is taken, with no
// going back to a sibling of the same name if the rest of the path fails.
SceneObject* FollowPath(SceneObject& from, std::string_view path) {
    SceneObject* at = &from;
    while (at && !path.empty()) at = FindChildNamed(*at, NextSegment(path));
    return at;
}

// True when `o` and its parents carry the names of the path, last segment first.
bool EndsWithPath(const SceneObject& o, std::string_view path, const SceneObject& stop) {
    const SceneObject* at = &o;
    while (!path.empty()) {
        const std::size_t slash = path.rfind('/');
        std::string_view seg = slash == std::string_view::npos ? path : path.substr(slash + 1);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        // Reaching `stop` with segments left is a failure, so a path can match only names strictly
        // below it. For "Hips/Spine", an object Spine matches when its parent is called Hips and
        // that parent is not `stop`.
        if (!at || at == &stop || at->name() != seg) return false;
        at = at->parent();
    }
    return true;
}

// Depth first, testing a child before what lies below it, so with several matches the first in
// child order wins.
SceneObject* FindBelowEndingWith(SceneObject& o, std::string_view path, const SceneObject& root) {
    for (SceneObject* c : o.children()) {
        if (EndsWithPath(*c, path, root)) return c;
        if (SceneObject* found = FindBelowEndingWith(*c, path, root)) return found;
    }
    return nullptr;
}

Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // q and -q are the same turn; flipping b when the dot product is negative makes the blend go
    // the short way round.
    if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .Normalized();
}

Vector3 Lerp3(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Ratio(Vector3 v, Vector3 ref) {
    // A reference scale of nearly zero gives the ratio 1, meaning no change, instead of a division
    // that blows up.
    auto r = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : 1.0f; };
    return {r(v.x, ref.x), r(v.y, ref.y), r(v.z, ref.z)};
}

}  // namespace

void Skeleton::Reset(SceneObject* root) {
    root_ = root;
    bones_.clear();
    clips_.clear();
    skins_.clear();
    plan_.clear();
    skinsCollected_ = false;
    planRevision_ = UINT64_MAX;
    // Counted up rather than set back to 0, so a mask made for the old bones is seen to be out of
    // date.
    ++bonesRevision_;
}

int Skeleton::AddBone(SceneObject& object) {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].object.Get() == &object) return static_cast<int>(i);
    }
    // The rest pose is whatever the transform holds when the bone is first bound, so binding after
    // something has moved the object takes that moved pose as rest.
    const Transform& t = object.transform();
    bones_.push_back({Ref<SceneObject>(&object), t.localPosition(), t.localRotation(), t.localScale()});
    sums_.resize(bones_.size());
    results_.resize(bones_.size());
    ++bonesRevision_;
    return static_cast<int>(bones_.size() - 1);
}

int Skeleton::BoneAt(std::string_view path) {
    SceneObject* root = root_.Get();
    if (!root) return -1;
    SceneObject* found = FollowPath(*root, path);
    // The exact path from the root wins; the search further down is only a fallback.
    if (!found && !path.empty()) found = FindBelowEndingWith(*root, path, *root);
    return found ? AddBone(*found) : -1;
}

// The reference points into clips_, so use it before the next Bind, which may erase or add entries
// and move them. Curves without an object are kept as -1, so that indexes still match
// clip.curves(); such a -1 is not looked up again until the clip's revision changes or the binding
// is dropped.
const std::vector<int>& Skeleton::Bind(const AnimationClip& clip) {
    for (ClipBinding& b : clips_) {
        if (b.clip.Get() != &clip) continue;
        if (b.revision == clip.revision()) return b.bones;
        b.revision = clip.revision();
        b.bones.clear();
        for (const ClipCurve& c : clip.curves()) b.bones.push_back(BoneAt(c.path));
        return b.bones;
    }
    // Bindings of clips that are gone make room first.
    std::erase_if(clips_, [](const ClipBinding& b) { return !b.clip; });
    ClipBinding b;
    b.clip = const_cast<AnimationClip*>(&clip);
    b.revision = clip.revision();
    for (const ClipCurve& c : clip.curves()) b.bones.push_back(BoneAt(c.path));
    clips_.push_back(std::move(b));
    return clips_.back().bones;
}

void Skeleton::MaskOf(std::span<const BoneMaskEntry> entries, std::vector<uint8_t>& out) const {
    out.assign(bones_.size(), 0);
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const SceneObject* b = bones_[i].object.Get();
        if (!b) continue;
        for (const BoneMaskEntry& e : entries) {
            const SceneObject* m = e.object.Get();
            if (m && (b == m || (e.recursive && b->IsChildOf(*m)))) {
                out[i] = 1;
                break;
            }
        }
    }
}

void Skeleton::BeginPose() {
    for (Result& r : results_) r.set = 0;
}

void Skeleton::BeginLayer() {
    // Sum holds nothing but floats, so zero bytes are zero sums.
    if (!sums_.empty()) std::memset(sums_.data(), 0, sums_.size() * sizeof(Sum));
}

void Skeleton::Add(const AnimationClip& clip, const std::vector<int>& binding, float time, float weight,
                   const std::vector<uint8_t>* mask, bool additive) {
    // Written as a negated comparison so that a NaN weight is turned away along with zero and
    // negative ones.
    if (!(weight > 0)) return;
    const std::vector<ClipCurve>& curves = clip.curves();
    const std::size_t n = std::min(curves.size(), binding.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int b = binding[i];
        if (b < 0) continue;
        const auto bi = static_cast<std::size_t>(b);
        // A bone added after the mask was made lies past its end and counts as not covered.
        if (mask && (bi >= mask->size() || !(*mask)[bi])) continue;
        const ClipCurve& c = curves[i];
        Vector4 v = c.Sample(time);
        Sum& s = sums_[bi];
        switch (c.target) {
            case ClipTarget::Position:
                if (additive) {
                    const Vector4 ref = c.KeyValue(0);
                    v = {v.x - ref.x, v.y - ref.y, v.z - ref.z, 0};
                }
                s.p[0] += v.x * weight;
                s.p[1] += v.y * weight;
                s.p[2] += v.z * weight;
                s.wp += weight;
                break;
            case ClipTarget::Rotation: {
                Quaternion q(v.x, v.y, v.z, v.w);
                // Summed on the side of a reference turn, so that q and -q
                // (the same turn) do not cancel out: the rest rotation, or
                // no turn for a difference.
                Quaternion ref = bones_[bi].restRotation;
                if (additive) {
                    const Vector4 k = c.KeyValue(0);
                    // The difference is taken in the first key's own frame: inverse(first) * q.
                    // EndLayer therefore multiplies it on the right of the rotation below.
                    q = Quaternion::Inverse(Quaternion(k.x, k.y, k.z, k.w).Normalized()) * q;
                    ref = Quaternion::Identity();
                }
                // Only the summed components change sign; wr still grows by the plain weight,
                // since it measures how much of the layer is covered.
                const float w = Quaternion::Dot(q, ref) < 0 ? -weight : weight;
                s.r[0] += q.x * w;
                s.r[1] += q.y * w;
                s.r[2] += q.z * w;
                s.r[3] += q.w * w;
                s.wr += weight;
                break;
            }
            case ClipTarget::Scale:
                if (additive) {
                    const Vector4 k = c.KeyValue(0);
                    const Vector3 r = Ratio({v.x, v.y, v.z}, {k.x, k.y, k.z});
                    v = {r.x, r.y, r.z, 0};
                }
                s.s[0] += v.x * weight;
                s.s[1] += v.y * weight;
                s.s[2] += v.z * weight;
                s.ws += weight;
                break;
        }
    }
}

// Each channel is averaged by its own weight sum, then blended by that sum, capped at 1, times the
// layer's weight. With clip weights 0.25 and 0.5 and a layer weight of 0.5, the sum is 0.75 and w
// is 0.375, so an override layer keeps 62.5% of what lay below. Weights of 1 and 1 are still
// averaged, but w stays at the layer's weight.
void Skeleton::EndLayer(float layerWeight, bool additive) {
    if (!(layerWeight > 0)) return;
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Sum& s = sums_[i];
        if (s.wp <= 0 && s.wr <= 0 && s.ws <= 0) continue;
        Result& r = results_[i];
        const Bone& bone = bones_[i];
        // A channel no lower layer has set starts from rest, which also replaces values left over
        // from the last frame, as BeginPose clears only the flags.
        if (!(r.set & 1)) r.position = bone.restPosition;
        if (!(r.set & 2)) r.rotation = bone.restRotation;
        if (!(r.set & 4)) r.scale = bone.restScale;
        if (s.wp > 0) {
            const Vector3 avg(s.p[0] / s.wp, s.p[1] / s.wp, s.p[2] / s.wp);
            const float w = std::min(s.wp, 1.0f) * layerWeight;
            r.position = additive ? r.position + avg * w : Lerp3(r.position, avg, w);
            r.set |= 1;
        }
        if (s.wr > 0) {
            const Quaternion avg = Quaternion(s.r[0], s.r[1], s.r[2], s.r[3]).Normalized();
            const float w = std::min(s.wr, 1.0f) * layerWeight;
            r.rotation = additive ? (r.rotation * Nlerp(Quaternion::Identity(), avg, w)).Normalized()
                                  : Nlerp(r.rotation, avg, w);
            r.set |= 2;
        }
        if (s.ws > 0) {
            const Vector3 avg(s.s[0] / s.ws, s.s[1] / s.ws, s.s[2] / s.ws);
            const float w = std::min(s.ws, 1.0f) * layerWeight;
            // Additive scale multiplies, so its neutral value is one: a ratio of 1.5 at w 0.5
            // scales the result below by 1.25.
            r.scale = additive ? Vector3::Scale(r.scale, Lerp3(Vector3::One(), avg, w)) : Lerp3(r.scale, avg, w);
            r.set |= 4;
        }
    }
}

void Skeleton::Apply() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const Result& r = results_[i];
        if (!r.set) continue;
        SceneObject* o = bones_[i].object.Get();
        if (!o) continue;
        Transform& t = o->transform();
        // Channels are written one by one, so a clip that only rotates a bone leaves its position
        // and scale to other code.
        if (r.set & 1) t.SetLocalPosition(r.position);
        if (r.set & 2) t.SetLocalRotation(r.rotation);
        if (r.set & 4) t.SetLocalScale(r.scale);
    }
}

void Skeleton::CollectSkins() {
    skins_.clear();
    plan_.clear();
    SceneObject* root = root_.Get();
    if (!root) return;
    for (SkinnedMeshRenderer* r : root->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        Skin s;
        s.renderer = r;
        // A missing bone keeps its place as -1, because joint j must stay lined up with
        // bindposes[j].
        for (const Ref<SceneObject>& b : r->bones) s.nodes.push_back(b ? PlanNodeOf(*b) : -1);
        skins_.push_back(std::move(s));
    }
}

// The parent is added before the object itself, so a node's index is always greater than its
// parent's. Chains shared by several joints or skins are found again and stored once.
int Skeleton::PlanNodeOf(SceneObject& object) {
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        if (plan_[i].object.Get() == &object) return static_cast<int>(i);
    }
    // The chain stops at the player's object: above it one world matrix is
    // made per frame for the whole plan's top.
    SceneObject* parent = &object == root_.Get() ? nullptr : object.parent();
    const int parentNode = parent ? PlanNodeOf(*parent) : -1;
    plan_.push_back({Ref<SceneObject>(&object), parentNode});
    return static_cast<int>(plan_.size() - 1);
}

void Skeleton::WritePalettes() {
    if (!root_) return;
    // A new component or parent anywhere may have changed this skeleton's
    // skins or chains; a destroyed node always has.
    const uint64_t revision = SceneObject::structureRevision();
    bool stale = !skinsCollected_ || revision != planRevision_;
    // Also what makes the unchecked dereference in the loop over plan_ valid: a plan with a dead
    // node is rebuilt before it is used.
    for (const PlanNode& n : plan_) stale = stale || !n.object;
    if (stale) {
        CollectSkins();
        skinsCollected_ = true;
        planRevision_ = revision;
    }
    if (skins_.empty()) return;

    worlds_.resize(plan_.size());
    // One forward pass is enough because parents come first in the plan; only nodes without a
    // planned parent ask for a world matrix from outside it.
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        const PlanNode& n = plan_[i];
        const SceneObject& o = *n.object.Get();
        const Transform& t = o.transform();
        const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
        if (n.parent >= 0) worlds_[i] = worlds_[static_cast<std::size_t>(n.parent)] * local;
        else worlds_[i] = o.parent() ? WorldMatrix(*o.parent()) * local : local;
    }
    for (Skin& s : skins_) {
        SkinnedMeshRenderer* r = s.renderer.Get();
        if (!r) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh) continue;
        const std::size_t n = std::min({s.nodes.size(), mesh->bindposes.size(), Mesh::kMaxJoints});
        palette_.resize(n);
        // The box around the joints, for the renderer's bounds, from the same
        // world matrices; over every bone of the renderer, as it would make it.
        bool whole = s.nodes.size() >= r->bones.size();
        bool any = false;
        Vector3 lo, hi;
        for (std::size_t j = 0; j < s.nodes.size() && j < r->bones.size(); ++j) {
            const int node = s.nodes[j];
            if (node < 0) {
                // The box still counts as whole if the renderer's bone is empty too; if a bone is
                // there but has no node, its position would be missing from the box.
                whole = whole && !r->bones[j];
                continue;
            }
            const Vector3 p = worlds_[static_cast<std::size_t>(node)].GetPosition();
            if (!any) {
                lo = hi = p;
                any = true;
            }
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        for (std::size_t j = 0; j < n; ++j) {
            const int node = s.nodes[j];
            // The bind pose is applied first, then the joint's world matrix. A joint without a
            // node gets identity, so the later entries keep their places.
            palette_[j] = node >= 0 ? worlds_[static_cast<std::size_t>(node)] * mesh->bindposes[j]
                                    : Matrix4x4::Identity();
        }
        // Centre and half size: corners (0,0,0) and (2,4,0) give (1,2,0) for both. With no joint
        // found, lo and hi mean nothing, and null is passed in place of the box.
        const Bounds box{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
        r->SetJointMatrices(palette_, whole && any ? &box : nullptr);
    }
}

}  // namespace platform
