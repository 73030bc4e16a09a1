// The glTF reader's skins (bind poses on the meshes they move) and
// animation clips.

#include <algorithm>
#include <cmath>

#include "platform/content/GltfReader.h"

namespace platform::gltfread {

// Needs the nodes already read, as joints are checked against them. Each file skin gets exactly
// one entry in `out_.skins`, usable or not, so the skin indexes held by nodes stay right.
void GltfReader::ReadSkins() {
    for (std::size_t si = 0; si < in_.skins.size(); ++si) {
        const tg::Skin& g = in_.skins[si];
        const std::string where = Place("skin", si, g.name);
        GltfSkin skin;
        skin.name = g.name;
        out_.skins.emplace_back();  // stays empty (no joints) when the skin cannot be used
        if (g.joints.empty()) {
            Problem(where, "it has no joints");
            continue;
        }
        if (g.joints.size() > Mesh::kMaxJoints) {
            Problem(where, "it has " + std::to_string(g.joints.size()) + " joints, more than the " +
                               std::to_string(Mesh::kMaxJoints) + " a mesh can be drawn with");
            continue;
        }
        bool ok = true;
        for (int j : g.joints) {
            if (j < 0 || static_cast<std::size_t>(j) >= out_.nodes.size()) {
                Problem(where, "joint node " + std::to_string(j) + " is out of range (" +
                                   std::to_string(out_.nodes.size()) + " nodes)");
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        skin.joints = g.joints;
        // A bad skeleton node is reported but doesn't cost the skin: it stays -1 and the first
        // joint serves as root bone when the model is instantiated.
        if (g.skeleton >= 0 && static_cast<std::size_t>(g.skeleton) < out_.nodes.size()) skin.skeleton = g.skeleton;
        else if (g.skeleton >= 0) Problem(where, "skeleton node " + std::to_string(g.skeleton) + " is out of range");
        // Identity stands for every joint when the file gives no matrices.
        skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4x4::Identity());
        if (g.inverseBindMatrices >= 0) {
            const auto e = Locate(g.inverseBindMatrices, 16, {TINYGLTF_COMPONENT_TYPE_FLOAT},
                                  where + " inverse bind matrices");
            // Locate has already reported the problem; leaving here keeps the empty entry made
            // above.
            if (!e) continue;
            // Extra matrices are tolerated and ignored, too few are not: 20 joints with 22
            // matrices read the first 20, with 18 the skin is dropped.
            if (e->count < skin.joints.size()) {
                Problem(where, std::to_string(e->count) + " inverse bind matrices for " +
                                   std::to_string(skin.joints.size()) + " joints");
                continue;
            }
            for (std::size_t k = 0; k < skin.joints.size(); ++k) {
                Matrix4x4 m;
                for (int c = 0; c < 16; ++c) m.m[static_cast<std::size_t>(c)] = e->Value(k, c);
                skin.inverseBindMatrices[k] = ToEngineMatrix(m);
            }
        }
        // Reached only once everything has checked out, so a skin is either complete or has no
        // joints at all.
        out_.skins.back() = std::move(skin);
    }
    // Nodes naming an unusable skin lose it here, so BindSkins and InstantiateGltf never meet a
    // skin without joints and their meshes are drawn unskinned.
    for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
        GltfNode& n = out_.nodes[i];
        if (n.skin >= 0 && out_.skins[static_cast<std::size_t>(n.skin)].joints.empty()) n.skin = -1;
    }
}

// Bind poses live on the mesh, not on the node, so one mesh can serve only one skin. The first
// skin to use a mesh claims it through `meshSkin_`; a node that brings another skin is pointed at
// a copy of its own.
void GltfReader::BindSkins() {
    for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
        GltfNode& n = out_.nodes[i];
        if (n.mesh < 0 || n.skin < 0) continue;
        auto mi = static_cast<std::size_t>(n.mesh);
        if (out_.meshes[mi]->boneIndices.empty()) continue;  // nothing to skin: drawn as it is
        if (meshSkin_[mi] == n.skin) continue;
        const GltfSkin& skin = out_.skins[static_cast<std::size_t>(n.skin)];
        // The largest joint number any vertex uses decides whether the skin fits: a highest of 24
        // needs at least 25 joints. Otherwise a vertex would reach past the bind poses and bones,
        // so the node gives up its skin.
        uint16_t highest = 0;
        for (const auto& set : out_.meshes[mi]->boneIndices) {
            for (uint16_t j : set) highest = std::max(highest, j);
        }
        if (highest >= skin.joints.size()) {
            Problem(Place("node", i, in_.nodes[i].name),
                    "mesh " + std::to_string(n.mesh) + " uses joint " + std::to_string(highest) + " but skin " +
                        std::to_string(n.skin) + " has " + std::to_string(skin.joints.size()) + " joints");
            n.skin = -1;
            continue;
        }
        // With three meshes, nodes using mesh 0 with skins 0 and 1 end up on mesh 0 and a new mesh
        // 3. Writing skin 1 into mesh 0 instead would spoil the first node's pose.
        if (meshSkin_[mi] >= 0) {
            mi = CopyMesh(mi);
            n.mesh = static_cast<int>(mi);
        }
        out_.meshes[mi]->bindposes = skin.inverseBindMatrices;
        out_.meshes[mi]->MarkChanged();
        meshSkin_[mi] = n.skin;
    }
}

// Appends to `meshes`, `meshMaterials` and `meshSkin_` together, since all three share the mesh
// index. Bind poses are not copied and the skin is left at -1; BindSkins fills in both right
// after. `src` stays valid while the list grows, because the list holds pointers to the meshes.
std::size_t GltfReader::CopyMesh(std::size_t from) {
    const Mesh& src = *out_.meshes[from];
    auto m = std::make_unique<Mesh>();
    m->SetName(src.name());
    m->vertices = src.vertices;
    m->normals = src.normals;
    m->uv = src.uv;
    m->boneIndices = src.boneIndices;
    m->boneWeights = src.boneWeights;
    m->indices = src.indices;
    m->subMeshes = src.subMeshes;
    m->RecalculateBounds();
    out_.meshes.push_back(std::move(m));
    out_.meshMaterials.push_back(out_.meshMaterials[from]);
    meshSkin_.push_back(-1);
    return out_.meshes.size() - 1;
}

void GltfReader::ReadAnimations() {
    for (std::size_t ai = 0; ai < in_.animations.size(); ++ai) {
        const tg::Animation& g = in_.animations[ai];
        AnimationClipData clip;
        // An unnamed third animation becomes "clip 2", so it can still be found by name.
        clip.name = g.name.empty() ? "clip " + std::to_string(ai) : g.name;
        for (std::size_t ci = 0; ci < g.channels.size(); ++ci) {
            const std::string where = Place("animation", ai, g.name) + " channel " + std::to_string(ci);
            if (auto ch = ReadChannel(g, g.channels[ci], where)) {
                // ReadChannel lets no key time decrease, so the last is the largest: channels
                // ending at 1.5 and 2 seconds give a length of 2.
                if (!ch->times.empty()) clip.length = std::max(clip.length, ch->times.back());
                clip.channels.push_back(std::move(*ch));
            }
        }
        out_.clips.push_back(std::move(clip));
    }
}

// Gives a whole channel or none: one bad key drops the channel, while the clip keeps its others.
// Targets that are merely unsupported or absent are dropped without a report.
std::optional<ClipChannel> GltfReader::ReadChannel(const tg::Animation& anim, const tg::AnimationChannel& c,
                                       const std::string& where) {
    ClipChannel ch;
    int comps = 3;
    if (c.target_path == "translation") ch.target = ClipTarget::Position;
    else if (c.target_path == "rotation") ch.target = ClipTarget::Rotation, comps = 4;
    else if (c.target_path == "scale") ch.target = ClipTarget::Scale;
    else return std::nullopt;  // morph weights: not drawn by the engine
    if (c.target_node < 0) return std::nullopt;  // moves nothing the engine knows
    if (static_cast<std::size_t>(c.target_node) >= out_.nodes.size()) {
        Problem(where, "node " + std::to_string(c.target_node) + " is out of range (" +
                           std::to_string(out_.nodes.size()) + " nodes)");
        return std::nullopt;
    }
    ch.node = c.target_node;
    if (c.sampler < 0 || static_cast<std::size_t>(c.sampler) >= anim.samplers.size()) {
        Problem(where, "sampler " + std::to_string(c.sampler) + " is out of range (" +
                           std::to_string(anim.samplers.size()) + " samplers)");
        return std::nullopt;
    }
    const tg::AnimationSampler& s = anim.samplers[static_cast<std::size_t>(c.sampler)];
    // Any other text, or none, leaves the channel linear.
    if (s.interpolation == "STEP") ch.interpolation = ClipInterpolation::Step;
    else if (s.interpolation == "CUBICSPLINE") ch.interpolation = ClipInterpolation::CubicSpline;
    const auto times = Locate(s.input, 1, {TINYGLTF_COMPONENT_TYPE_FLOAT}, where + " times");
    if (!times) return std::nullopt;
    // Any component type is accepted here, as Value turns normalized integers into floats: a
    // signed 16-bit 32767 reads as 1.
    const auto values = Locate(s.output, comps, {}, where + " values");
    if (!values) return std::nullopt;
    // Ten cubic spline keys need 30 values, ten linear or step keys need 10.
    const std::size_t per = ch.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
    if (values->count != times->count * per) {
        Problem(where, std::to_string(values->count) + " values for " + std::to_string(times->count) + " keys");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < times->count; ++i) {
        const float t = times->Value(i, 0);
        // Equal neighbouring times pass. The finite test must be explicit, since a NaN compares
        // false with everything and would slip through the other two.
        if (!std::isfinite(t) || t < 0 || (!ch.times.empty() && t < ch.times.back())) {
            Problem(where, "key " + std::to_string(i) + " goes back in time");
            return std::nullopt;
        }
        ch.times.push_back(t);
    }
    for (std::size_t i = 0; i < values->count; ++i) {
        // Spline tangents take the same path as the values: the conversion only flips signs, so it
        // holds for them too. Scale is left alone, because mirroring an axis doesn't change sizes
        // along it.
        if (ch.target == ClipTarget::Rotation) {
            const Quaternion q = ToEngineRotation(
                {values->Value(i, 0), values->Value(i, 1), values->Value(i, 2), values->Value(i, 3)});
            ch.values.push_back({q.x, q.y, q.z, q.w});
        } else {
            Vector3 v{values->Value(i, 0), values->Value(i, 1), values->Value(i, 2)};
            if (ch.target == ClipTarget::Position) v = ToEnginePoint(v);
            ch.values.push_back({v.x, v.y, v.z, 0});
        }
    }
    return ch;
}

}  // namespace platform::gltfread
