/*
 * Turns a Model into a glTF 2.0 pair: a JSON text and the binary buffer it names. WriteGltf snaps
 * the node transforms on a copy, then emits nodes, meshes, materials, textures, skins and clips
 * into one JSON root. Along the way a single Writer gathers the raw bytes and hands back view and
 * accessor indexes, which go straight into that JSON. Those indexes are positions in growing
 * lists, so emission order decides the numbering. Writer::Finish has to run after the last data is
 * added and before Dump, because it puts the buffer, views and accessors into the root.
 */
#include "tools/modelgen/GltfWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace modelgen {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Rounded to a decimal grid: lengths to 0.1 mm, directions and rotations
// to 1e-5 and made unit length again.
float Snap(float v, double steps) {
    // Works in double so that the scaling adds no float error of its own. With steps 1e4, 0.12346
    // becomes 1234.6, rounds to 1235 and returns 0.1235. A tiny negative such as -0.00001 rounds
    // to -0, which the next line turns into plain 0.
    const float s = static_cast<float>(std::round(static_cast<double>(v) * steps) / steps);
    return s == 0.0f ? 0.0f : s;  // no negative zero
}
glm::vec3 SnapPoint(glm::vec3 p) { return {Snap(p.x, 1e4), Snap(p.y, 1e4), Snap(p.z, 1e4)}; }
// Rounding shortens or lengthens the vector a little, so it is divided by its length afterwards.
// The input must have a component that survives rounding, since an all-zero vector has no length
// to divide by.
glm::vec3 SnapDirection(glm::vec3 n) {
    glm::vec3 s(Snap(n.x, 1e5), Snap(n.y, 1e5), Snap(n.z, 1e5));
    return s / std::sqrt(glm::dot(s, s));
}
glm::quat SnapRotation(glm::quat q) {
    glm::vec4 v(Snap(q.x, 1e5), Snap(q.y, 1e5), Snap(q.z, 1e5), Snap(q.w, 1e5));
    v /= std::sqrt(glm::dot(v, v));
    // The vec4 holds x, y, z, w, but this glm::quat constructor takes w first.
    return glm::quat(v.w, v.x, v.y, v.z);
}

// The shortest text that reads back as the same float, as a JSON number.
double Num(float f) {
    if (f == 0.0f) return 0.0;
    char buf[32];
    // Casting 0.1f straight to double would print as 0.10000000149011612. Going through the
    // shortest float text gives the double nearest 0.1, which prints as 0.1 and still reads back
    // as the same float.
    const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    return d;
}
Json Nums(std::initializer_list<float> values) {
    Json a = Json::array();
    for (float v : values) a.push_back(Num(v));
    return a;
}

// Collects the binary buffer together with the views and accessors that describe it. Use one per
// model: Finish moves the contents out.
class Writer {
public:
    explicit Writer(const std::string& binName) : binName_(binName) {}

    // A view of its own for vertex data and indexes (the target tells the
    // reader how it is used); everything else shares the view of its kind.
    int View(const void* data, std::size_t size, std::optional<int> target) {
        // Accessors need their data aligned to the component size, and 4 covers the floats, shorts
        // and bytes used here. Three 16-bit indexes take 6 bytes, so the next view starts at 8.
        // The padding falls between views and is not counted in byteLength.
        Align();
        Json v;
        v["buffer"] = 0;
        v["byteOffset"] = bin_.size();
        v["byteLength"] = size;
        if (target) v["target"] = *target;
        bin_.append(static_cast<const char*>(data), size);
        views_.push_back(std::move(v));
        return static_cast<int>(views_.size()) - 1;
    }
    // A zero offset and null bounds are left out of the JSON; glTF reads a missing byteOffset as
    // 0.
    int Accessor(int view, std::size_t offset, int componentType, std::size_t count, const char* type,
                 Json min = nullptr, Json max = nullptr) {
        Json a;
        a["bufferView"] = view;
        if (offset) a["byteOffset"] = offset;
        a["componentType"] = componentType;
        a["count"] = count;
        a["type"] = type;
        if (!min.is_null()) a["min"] = std::move(min);
        if (!max.is_null()) a["max"] = std::move(max);
        accessors_.push_back(std::move(a));
        return static_cast<int>(accessors_.size()) - 1;
    }

    // Animation keys go into one shared block, filled as clips are written.
    std::size_t AnimationBytes(const void* data, std::size_t size) {
        // The offset returned is relative to the animation block, not to the whole buffer, which
        // is what an accessor's byteOffset into the shared view needs. The callers append whole
        // floats, so each offset stays a multiple of 4.
        const std::size_t at = anim_.size();
        anim_.append(static_cast<const char*>(data), size);
        return at;
    }
    int AnimationView() {
        if (animView_ < 0) {
            // Reserves the index now so accessors can refer to it while the block is still
            // growing. Views added later get higher numbers, and Finish overwrites the null entry.
            animView_ = static_cast<int>(views_.size());
            views_.push_back(nullptr);  // placed at the end, once its size is known
        }
        return animView_;
    }

    std::string Finish(Json& root) {
        if (animView_ >= 0) {
            // The animation block goes behind all the other data, so its offset is known only
            // here. Keys appended after this point would not reach the buffer.
            Align();
            Json v;
            v["buffer"] = 0;
            v["byteOffset"] = bin_.size();
            v["byteLength"] = anim_.size();
            bin_ += anim_;
            views_[static_cast<std::size_t>(animView_)] = std::move(v);
        }
        // Pads the end too, so the byteLength written next must be taken after this call.
        Align();
        root["buffers"] = Json::array({Json{{"byteLength", bin_.size()}, {"uri", binName_}}});
        root["bufferViews"] = std::move(views_);
        root["accessors"] = std::move(accessors_);
        return std::move(bin_);
    }

private:
    void Align() {
        while (bin_.size() % 4) bin_.push_back('\0');
    }
    std::string binName_;
    std::string bin_, anim_;
    Json views_ = Json::array();
    Json accessors_ = Json::array();
    // Stays -1 for a model without clips, and Finish then adds no animation view.
    int animView_ = -1;
};

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
    // Appends the value's bytes as they lie in memory, so T must be tightly packed: a vec3 adds 12
    // bytes. glTF buffers are little-endian, and the bytes match that on a little-endian host.
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// One line per top-level entry and per element of the top-level lists:
// small, and a change shows as a change of a few lines.
std::string Dump(const Json& root) {
    std::string s = "{\n";
    bool first = true;
    for (const auto& [key, value] : root.items()) {
        s += first ? " " : ",\n ";
        first = false;
        s += Json(key).dump() + ": ";
        // Lists of objects, such as nodes or accessors, get a line per element; scalars, objects
        // and empty lists stay on the line of their key. The emptiness test must come before
        // front().
        if (value.is_array() && !value.empty() && value.front().is_object()) {
            s += "[\n";
            for (std::size_t i = 0; i < value.size(); ++i) s += "  " + value[i].dump() + (i + 1 < value.size() ? ",\n" : "\n");
            s += " ]";
        } else {
            s += value.dump();
        }
    }
    return s + "\n}\n";
}

// Gives each attribute its own view, so accessor offsets are 0. An unskinned primitive adds four
// views and four accessors, a skinned one six.
Json WriteMesh(Writer& w, const MeshData& mesh) {
    Json prims = Json::array();
    for (const Primitive& prim : mesh.primitives) {
        const std::size_t n = prim.vertices.size();
        std::vector<uint8_t> pos, nor, uv, joints, weights;
        glm::vec3 lo(0), hi(0);
        for (std::size_t i = 0; i < n; ++i) {
            const Vertex& v = prim.vertices[i];
            const glm::vec3 p = SnapPoint(v.position);
            // The first vertex seeds both bounds. Starting from the zero vectors instead would
            // pull the origin in: x values 2 and 3 would give a minimum of 0. The bounds use the
            // snapped position because they must match the stored bytes.
            lo = i ? glm::min(lo, p) : p;
            hi = i ? glm::max(hi, p) : p;
            Put(pos, p);
            Put(nor, SnapDirection(v.normal));
            Put(uv, glm::vec2(Snap(v.uv.x, 1e5), Snap(v.uv.y, 1e5)));
            // Joints and weights are gathered for every mesh but written only for skinned ones.
            // The accessors below declare four unsigned bytes and four floats per vertex, so the
            // Vertex fields must have that layout.
            Put(joints, v.joints);
            Put(weights, v.weights);
        }
        Json attrs;
        attrs["POSITION"] = w.Accessor(w.View(pos.data(), pos.size(), kArrayBuffer), 0, kFloat, n, "VEC3",
                                       Nums({lo.x, lo.y, lo.z}), Nums({hi.x, hi.y, hi.z}));
        attrs["NORMAL"] = w.Accessor(w.View(nor.data(), nor.size(), kArrayBuffer), 0, kFloat, n, "VEC3");
        attrs["TEXCOORD_0"] = w.Accessor(w.View(uv.data(), uv.size(), kArrayBuffer), 0, kFloat, n, "VEC2");
        if (mesh.skinned) {
            attrs["JOINTS_0"] =
                w.Accessor(w.View(joints.data(), joints.size(), kArrayBuffer), 0, kUnsignedByte, n, "VEC4");
            attrs["WEIGHTS_0"] = w.Accessor(w.View(weights.data(), weights.size(), kArrayBuffer), 0, kFloat, n, "VEC4");
        }
        Json p;
        p["attributes"] = std::move(attrs);
        // Indexes are 16 bits wide, which limits how many vertices one primitive can address. A
        // box of 12 triangles has 36 indexes, or 72 bytes.
        p["indices"] = w.Accessor(w.View(prim.indices.data(), prim.indices.size() * sizeof(uint16_t), kElementArrayBuffer),
                                  0, kUnsignedShort, prim.indices.size(), "SCALAR");
        if (prim.material >= 0) p["material"] = prim.material;
        prims.push_back(std::move(p));
    }
    Json m;
    m["name"] = mesh.name;
    m["primitives"] = std::move(prims);
    return m;
}

Json WriteMaterial(const MaterialData& mat) {
    Json pbr;
    // Values equal to the glTF default, here opaque white, are left out. The metallic and
    // roughness factors are written regardless, since their default is 1.
    if (mat.baseColor != glm::vec4(1)) {
        pbr["baseColorFactor"] = Nums({mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a});
    }
    if (mat.texture >= 0) pbr["baseColorTexture"] = Json{{"index", mat.texture}};
    pbr["metallicFactor"] = Num(mat.metallic);
    pbr["roughnessFactor"] = Num(mat.roughness);
    Json m;
    m["name"] = mat.name;
    m["pbrMetallicRoughness"] = std::move(pbr);
    if (mat.emissive != glm::vec3(0)) m["emissiveFactor"] = Nums({mat.emissive.r, mat.emissive.g, mat.emissive.b});
    if (mat.alpha == AlphaMode::Blend) m["alphaMode"] = "BLEND";
    if (mat.alpha == AlphaMode::Mask) {
        m["alphaMode"] = "MASK";
        m["alphaCutoff"] = 0.5;
    }
    if (mat.doubleSided) m["doubleSided"] = true;
    return m;
}

// Scales first, then rotates, then translates, the order glTF prescribes for node transforms. The
// skin matrices depend on matching it.
glm::mat4 Local(const NodeData& n) {
    return glm::translate(glm::mat4(1), n.translation) * glm::mat4_cast(n.rotation) *
           glm::scale(glm::mat4(1), n.scale);
}

}  // namespace

std::vector<GeneratedFile> WriteGltf(const Model& source) {
    Model model = source;
    for (NodeData& n : model.nodes) {
        // Snapping happens before anything is emitted, so the inverse bind matrices further down
        // are computed from the same transforms a reader will load.
        n.translation = SnapPoint(n.translation);
        n.rotation = SnapRotation(n.rotation);
        n.scale = SnapPoint(n.scale);
    }
    const std::string binName = model.name + ".bin";
    Writer w(binName);
    Json root;
    root["asset"] = Json{{"generator", "Murkhall modelgen"}, {"version", "2.0"}};
    root["scene"] = 0;

    Json roots = Json::array();
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].parent < 0) roots.push_back(i);
    }
    root["scenes"] = Json::array({Json{{"name", model.name}, {"nodes", roots}}});

    Json nodes = Json::array();
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const NodeData& n = model.nodes[i];
        Json j;
        j["name"] = n.name;
        Json children = Json::array();
        // Nodes store their parent while glTF wants child lists, so each node scans all the
        // others. Children come out in node order.
        for (std::size_t c = 0; c < model.nodes.size(); ++c) {
            if (model.nodes[c].parent == static_cast<int>(i)) children.push_back(c);
        }
        if (!children.empty()) j["children"] = std::move(children);
        if (n.mesh >= 0) j["mesh"] = n.mesh;
        if (n.skin >= 0) j["skin"] = n.skin;
        // The exact comparisons work because snapping has already turned near-zero offsets into 0
        // and near-one scales into 1.
        if (n.translation != glm::vec3(0)) j["translation"] = Nums({n.translation.x, n.translation.y, n.translation.z});
        if (n.rotation != glm::quat(1, 0, 0, 0)) {
            j["rotation"] = Nums({n.rotation.x, n.rotation.y, n.rotation.z, n.rotation.w});
        }
        if (n.scale != glm::vec3(1)) j["scale"] = Nums({n.scale.x, n.scale.y, n.scale.z});
        if (!n.tag.empty()) j["extras"] = Json{{"tag", n.tag}};
        nodes.push_back(std::move(j));
    }
    root["nodes"] = std::move(nodes);

    Json meshes = Json::array();
    // Meshes, like materials and textures below, keep their order in the model, so the indexes
    // held by nodes, primitives and materials can be written unchanged.
    for (const MeshData& m : model.meshes) meshes.push_back(WriteMesh(w, m));
    root["meshes"] = std::move(meshes);

    if (!model.materials.empty()) {
        Json mats = Json::array();
        for (const MaterialData& m : model.materials) mats.push_back(WriteMaterial(m));
        root["materials"] = std::move(mats);
    }
    if (!model.textures.empty()) {
        Json textures = Json::array(), images = Json::array(), samplers = Json::array();
        int smooth = -1, pixelated = -1;
        for (std::size_t i = 0; i < model.textures.size(); ++i) {
            const TextureData& t = model.textures[i];
            // A reference, so the index assigned below is remembered for later textures of the
            // same kind. Smooth, pixelated, smooth gives samplers 0, 1, 0.
            int& sampler = t.pixelated ? pixelated : smooth;
            if (sampler < 0) {
                sampler = static_cast<int>(samplers.size());
                samplers.push_back(t.pixelated ? Json{{"magFilter", 9728}, {"minFilter", 9728}}
                                               : Json{{"magFilter", 9729}, {"minFilter", 9987}});
            }
            textures.push_back(Json{{"sampler", sampler}, {"source", i}});
            images.push_back(Json{{"uri", t.uri}});
        }
        root["textures"] = std::move(textures);
        root["images"] = std::move(images);
        root["samplers"] = std::move(samplers);
    }

    if (!model.skins.empty()) {
        std::vector<glm::mat4> world(model.nodes.size());
        for (std::size_t i = 0; i < model.nodes.size(); ++i) {
            const NodeData& n = model.nodes[i];
            // One pass is enough only if parents come before their children in the node list;
            // otherwise the parent's matrix would not be filled in yet.
            world[i] = n.parent < 0 ? Local(n) : world[static_cast<std::size_t>(n.parent)] * Local(n);
        }
        Json skins = Json::array();
        for (const SkinData& s : model.skins) {
            std::vector<float> ibm;
            for (int joint : s.joints) {
                // Takes a point from model space into the joint's space at rest. A joint moved up
                // by 1 gets a matrix that moves points down by 1.
                glm::mat4 inv = glm::inverse(world[static_cast<std::size_t>(joint)]);
                for (int c = 0; c < 4; ++c) {
                    // Column by column, as glTF stores matrices. Each joint adds 16 floats, and
                    // the last-row fix then rewrites slots 3, 7, 11 and 15 of those.
                    for (int r = 0; r < 4; ++r) ibm.push_back(Snap(inv[c][r], 1e4));
                }
                // glTF asks for an exact affine last row.
                for (int c = 0; c < 4; ++c) ibm[ibm.size() - 16 + static_cast<std::size_t>(c) * 4 + 3] = c == 3 ? 1 : 0;
            }
            Json j;
            j["name"] = s.name;
            j["inverseBindMatrices"] =
                w.Accessor(w.View(ibm.data(), ibm.size() * sizeof(float), std::nullopt), 0, kFloat, s.joints.size(), "MAT4");
            j["joints"] = s.joints;
            // The joint list must not be empty, and its first entry has to be the common root of
            // the others for this to be a valid skeleton node.
            j["skeleton"] = s.joints.front();
            skins.push_back(std::move(j));
        }
        root["skins"] = std::move(skins);
    }

    if (!model.clips.empty()) {
        Json anims = Json::array();
        for (const ClipData& clip : model.clips) {
            const int view = w.AnimationView();
            const std::size_t timesAt = w.AnimationBytes(clip.times.data(), clip.times.size() * sizeof(float));
            // The bounds come from the first and last key, so times must be ascending and not
            // empty. All channels of the clip share this input, so each needs one value per time.
            const int input = w.Accessor(view, timesAt, kFloat, clip.times.size(), "SCALAR", Nums({clip.times.front()}),
                                         Nums({clip.times.back()}));
            Json channels = Json::array(), samplers = Json::array();
            for (const ChannelData& ch : clip.channels) {
                std::vector<float> out;
                glm::quat prev(1, 0, 0, 0);
                for (std::size_t k = 0; k < ch.values.size(); ++k) {
                    const glm::vec4 v = ch.values[k];
                    if (ch.path == ChannelPath::Rotation) {
                        glm::quat q = SnapRotation(glm::quat(v.w, v.x, v.y, v.z));
                        // Neighbouring keys on the same side, so no key turns the long way.
                        if (k && glm::dot(prev, q) < 0) q = -q;
                        // Keeps the key after any sign change, so the next one is compared with
                        // what was really written. For q, -q, -q the output is q three times.
                        prev = q;
                        out.insert(out.end(), {q.x, q.y, q.z, q.w});
                    } else {
                        // Translations use x, y and z; the fourth component is dropped.
                        const glm::vec3 p = SnapPoint(glm::vec3(v));
                        out.insert(out.end(), {p.x, p.y, p.z});
                    }
                }
                const bool rotation = ch.path == ChannelPath::Rotation;
                const std::size_t at = w.AnimationBytes(out.data(), out.size() * sizeof(float));
                const int output = w.Accessor(view, at, kFloat, ch.values.size(), rotation ? "VEC4" : "VEC3");
                const std::size_t sampler = samplers.size();
                // Sampler indexes count within this clip, one per channel, and so start again at 0
                // for the next clip.
                samplers.push_back(Json{{"input", input}, {"interpolation", "LINEAR"}, {"output", output}});
                channels.push_back(Json{{"sampler", sampler},
                                        {"target", Json{{"node", ch.node}, {"path", rotation ? "rotation" : "translation"}}}});
            }
            Json a;
            a["name"] = clip.name;
            a["channels"] = std::move(channels);
            a["samplers"] = std::move(samplers);
            // glTF has no looping flag of its own, so it travels as extra data that the loader
            // must look for.
            a["extras"] = Json{{"loop", clip.loop}};
            anims.push_back(std::move(a));
        }
        root["animations"] = std::move(anims);
    }

    // Must come before Dump, which would otherwise print a root without buffers, views and
    // accessors.
    std::string bin = w.Finish(root);
    std::string text = Dump(root);
    return {{model.name + ".gltf", std::move(text)}, {binName, std::move(bin)}};
}

}  // namespace modelgen
