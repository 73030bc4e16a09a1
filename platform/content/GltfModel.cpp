#include "platform/content/GltfModel.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/render/Image.h"

namespace platform {

namespace {

namespace tg = tinygltf;

// ---- glTF space to engine space ------------------------------------------
// glTF is right-handed (+z out of the front of a model); the engine is
// left-handed (+z forward). Mirroring x maps one onto the other and keeps a
// model's front on the engine's forward; everything that carries a
// position, a direction or a turn goes through these.

Vector3 ToEnginePoint(Vector3 p) { return {-p.x, p.y, p.z}; }

// A turn about an axis mirrors into a turn about the mirrored axis the
// other way round.
Quaternion ToEngineRotation(Quaternion q) { return {q.x, -q.y, -q.z, q.w}; }

// M' = S * M * S with S = diag(-1, 1, 1, 1): every entry in the x row or
// the x column, but not both, changes sign.
Matrix4x4 ToEngineMatrix(const Matrix4x4& m) {
    Matrix4x4 r = m;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if ((row == 0) != (col == 0)) r.at(row, col) = -r.at(row, col);
        }
    }
    return r;
}

// The mirror turns counter-clockwise fronts into clockwise ones as seen
// from the same side; swapping two corners puts them back in front.
void ToEngineWinding(uint32_t* triangle) { std::swap(triangle[1], triangle[2]); }

// ---- small helpers --------------------------------------------------------

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Stem(const std::string& name) {
    std::string stem = std::filesystem::path(name).stem().string();
    return stem.empty() ? name : stem;
}

// Splits an affine matrix into position, rotation and scale (a mirrored
// basis shows as a negative x scale).
void Decompose(const Matrix4x4& m, Vector3& position, Quaternion& rotation, Vector3& scale) {
    position = m.GetPosition();
    Vector3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    Vector3 y{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    Vector3 z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    scale = {x.Magnitude(), y.Magnitude(), z.Magnitude()};
    if (Vector3::Dot(Vector3::Cross(x, y), z) < 0) scale.x = -scale.x;
    if (scale.y == 0 || scale.z == 0) {
        rotation = Quaternion::Identity();
        return;
    }
    rotation = Quaternion::LookRotation(z / scale.z, y / scale.y);
}

struct FsGuard {
    std::filesystem::path base;  // empty: no file may be opened
};

// Files a glTF names (buffers, images) are read only from below its own
// folder, so a uri cannot reach elsewhere on the machine.
bool Inside(const FsGuard& guard, const std::string& path) {
    if (guard.base.empty()) return false;
    const std::filesystem::path rel =
        std::filesystem::path(path).lexically_normal().lexically_relative(guard.base);
    return !rel.empty() && *rel.begin() != "..";
}

bool FsExists(const std::string& path, void* user) {
    std::error_code ec;
    return Inside(*static_cast<FsGuard*>(user), path) && std::filesystem::is_regular_file(path, ec);
}

std::string FsExpand(const std::string& path, void*) { return path; }

bool FsRead(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    if (!Inside(*static_cast<FsGuard*>(user), path)) {
        if (err) *err += "refused to read " + path + " outside the model's folder\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (err) *err += "cannot open " + path + "\n";
        return false;
    }
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool FsWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}

// Keeps an image's encoded bytes; they are decoded (and failures reported)
// after the file is read. Images inside buffer views are taken from the
// buffers later, where their range can be checked.
bool KeepImageBytes(tg::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    if (image->bufferView < 0 && bytes && size > 0) image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// An accessor checked against its buffer: where element 0 starts and how far
// apart elements lie.
struct Elements {
    const uint8_t* data = nullptr;
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    double Raw(std::size_t element, int component) const {
        const uint8_t* p = data + element * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return static_cast<int8_t>(p[component]);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[component];
        case TINYGLTF_COMPONENT_TYPE_SHORT: {
            int16_t v;
            std::memcpy(&v, p + component * 2, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, p + component * 2, 2);
            return v;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
            uint32_t v;
            std::memcpy(&v, p + component * 4, 4);
            return v;
        }
        default: {
            float v;
            std::memcpy(&v, p + component * 4, 4);
            return v;
        }
        }
    }

    // As a float: normalized integers map onto [0, 1] or [-1, 1].
    float Value(std::size_t element, int component) const {
        const double v = Raw(element, component);
        if (!normalized) return static_cast<float>(v);
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(static_cast<float>(v / 127.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(v / 255.0);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return std::max(static_cast<float>(v / 32767.0), -1.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return static_cast<float>(v / 65535.0);
        default: return static_cast<float>(v);
        }
    }
};

bool IsIntegerType(int t) {
    return t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
           t == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

class GltfReader {
public:
    GltfReader(const tg::Model& in, GltfModel& out) : in_(in), out_(out) {}

    void Read() {
        ReadImages();
        ReadMaterials();
        ReadMeshes();
        ReadNodes();
        ReadSkins();
        BindSkins();
        ReadRoots();
        ReadAnimations();
    }

private:
    void Problem(const std::string& where, const std::string& what) {
        std::string line = "[glTF] " + out_.file + ": " + where + ": " + what;
        Log::Warning(line);
        out_.problems.push_back(std::move(line));
    }

    static std::string Place(const char* kind, std::size_t index, const std::string& name) {
        std::string s = std::string(kind) + " " + std::to_string(index);
        if (!name.empty()) s += " " + Quoted(name);
        return s;
    }

    // The accessor with `components` values per element (any of
    // `componentTypes` when given), or none with the problem reported.
    std::optional<Elements> Locate(int index, int components, std::initializer_list<int> componentTypes,
                                   const std::string& where) {
        const std::string acc = "accessor " + std::to_string(index);
        if (index < 0 || static_cast<std::size_t>(index) >= in_.accessors.size()) {
            Problem(where, acc + " is out of range (" + std::to_string(in_.accessors.size()) + " accessors)");
            return std::nullopt;
        }
        const tg::Accessor& a = in_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) {
            Problem(where, acc + " is sparse, which is not read");
            return std::nullopt;
        }
        const int comps = tg::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        const int size = tg::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (comps != components) {
            Problem(where, acc + " has " + std::to_string(comps) + " values per element, not " +
                               std::to_string(components));
            return std::nullopt;
        }
        if (size <= 0 || (componentTypes.size() &&
                          std::find(componentTypes.begin(), componentTypes.end(), a.componentType) ==
                              componentTypes.end())) {
            Problem(where, acc + " has an unexpected component type " + std::to_string(a.componentType));
            return std::nullopt;
        }
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= in_.bufferViews.size()) {
            Problem(where, acc + " names buffer view " + std::to_string(a.bufferView) + ", which does not exist");
            return std::nullopt;
        }
        const tg::BufferView& v = in_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        const std::string view = "buffer view " + std::to_string(a.bufferView);
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= in_.buffers.size()) {
            Problem(where, view + " names buffer " + std::to_string(v.buffer) + ", which does not exist");
            return std::nullopt;
        }
        const std::size_t bufferSize = in_.buffers[static_cast<std::size_t>(v.buffer)].data.size();
        if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset) {
            Problem(where, view + " lies past the end of buffer " + std::to_string(v.buffer) + " (" +
                               std::to_string(bufferSize) + " bytes)");
            return std::nullopt;
        }
        const std::size_t element = static_cast<std::size_t>(comps) * static_cast<std::size_t>(size);
        const std::size_t stride = v.byteStride ? v.byteStride : element;
        bool fits = a.byteOffset <= v.byteLength;
        if (fits && a.count > 0) {
            const std::size_t room = v.byteLength - a.byteOffset;
            fits = room >= element && (a.count - 1) <= (room - element) / stride;
        }
        if (!fits) {
            Problem(where, acc + " reads past the end of " + view);
            return std::nullopt;
        }
        Elements e;
        e.data = in_.buffers[static_cast<std::size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
        e.stride = stride;
        e.count = a.count;
        e.componentType = a.componentType;
        e.components = comps;
        e.normalized = a.normalized;
        return e;
    }

    // ---- images, textures, materials ----
    void ReadImages() {
        imageTexture_.assign(in_.images.size(), -1);
        for (std::size_t i = 0; i < in_.images.size(); ++i) {
            const tg::Image& img = in_.images[i];
            const std::string where = Place("image", i, img.name);
            std::span<const uint8_t> bytes(img.image.data(), img.image.size());
            if (img.bufferView >= 0) {
                const auto vi = static_cast<std::size_t>(img.bufferView);
                const tg::BufferView* v = vi < in_.bufferViews.size() ? &in_.bufferViews[vi] : nullptr;
                const tg::Buffer* b = v && v->buffer >= 0 && static_cast<std::size_t>(v->buffer) < in_.buffers.size()
                                          ? &in_.buffers[static_cast<std::size_t>(v->buffer)]
                                          : nullptr;
                if (!b || v->byteOffset > b->data.size() || v->byteLength > b->data.size() - v->byteOffset) {
                    Problem(where, "buffer view " + std::to_string(img.bufferView) + " lies outside its buffer");
                    continue;
                }
                bytes = std::span<const uint8_t>(b->data.data() + v->byteOffset, v->byteLength);
            }
            if (bytes.empty()) {
                Problem(where, img.uri.empty() ? std::string("it holds no picture")
                                               : "cannot read " + Quoted(img.uri));
                continue;
            }
            std::string error;
            std::optional<Image> pixels = DecodeImage(bytes, error);
            if (!pixels) {
                Problem(where, "cannot decode the picture: " + error);
                continue;
            }
            auto tex = std::make_unique<Texture2D>();
            tex->SetName(img.name.empty() ? out_.name() + " image " + std::to_string(i) : img.name);
            tex->SetPixels(std::make_shared<const Image>(std::move(*pixels)));
            imageTexture_[i] = static_cast<int>(out_.textures.size());
            out_.textures.push_back(std::move(tex));
        }
    }

    void ReadMaterials() {
        for (std::size_t i = 0; i < in_.materials.size(); ++i) {
            const tg::Material& m = in_.materials[i];
            const std::string where = Place("material", i, m.name);
            auto mat = std::make_unique<Material>();
            mat->SetName(m.name.empty() ? out_.name() + " material " + std::to_string(i) : m.name);
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                mat->color = Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                   static_cast<float>(f[3]));
            }
            if (m.emissiveFactor.size() == 3) {
                mat->emissionColor = Color(static_cast<float>(m.emissiveFactor[0]),
                                           static_cast<float>(m.emissiveFactor[1]),
                                           static_cast<float>(m.emissiveFactor[2]), 1);
            }
            const int t = m.pbrMetallicRoughness.baseColorTexture.index;
            if (t >= 0) {
                if (static_cast<std::size_t>(t) >= in_.textures.size()) {
                    Problem(where, "texture " + std::to_string(t) + " is out of range (" +
                                       std::to_string(in_.textures.size()) + " textures)");
                } else {
                    const int src = in_.textures[static_cast<std::size_t>(t)].source;
                    if (src < 0 || static_cast<std::size_t>(src) >= imageTexture_.size()) {
                        Problem(where, "texture " + std::to_string(t) + " names image " + std::to_string(src) +
                                           ", which does not exist");
                    } else if (imageTexture_[static_cast<std::size_t>(src)] >= 0) {
                        mat->mainTexture =
                            out_.textures[static_cast<std::size_t>(imageTexture_[static_cast<std::size_t>(src)])].get();
                    }
                }
            }
            if (m.alphaMode == "MASK") mat->renderMode = MaterialRenderMode::Cutout;
            else if (m.alphaMode == "BLEND") mat->renderMode = MaterialRenderMode::Transparent;
            mat->alphaCutoff = static_cast<float>(m.alphaCutoff);
            mat->doubleSided = m.doubleSided;
            out_.materials.push_back(std::move(mat));
        }
    }

    // ---- meshes ----
    // One engine mesh per glTF mesh, one part per primitive; a primitive that
    // cannot be read is left out.
    void ReadMeshes() {
        for (std::size_t mi = 0; mi < in_.meshes.size(); ++mi) {
            const tg::Mesh& gm = in_.meshes[mi];
            auto mesh = std::make_unique<Mesh>();
            mesh->SetName(gm.name.empty() ? out_.name() + " mesh " + std::to_string(mi) : gm.name);
            std::vector<int> parts;
            bool allNormals = true, anyUv = false, anySkin = false;
            struct Spans {
                std::size_t first, count;
                bool uv, skin;
            };
            std::vector<Spans> spans;
            for (std::size_t pi = 0; pi < gm.primitives.size(); ++pi) {
                const tg::Primitive& p = gm.primitives[pi];
                const std::string where = Place("mesh", mi, gm.name) + " primitive " + std::to_string(pi);
                const std::size_t first = mesh->vertices.size(), normalsBefore = mesh->normals.size(),
                                  uvBefore = mesh->uv.size(), skinBefore = mesh->boneIndices.size();
                bool normals = false, uv = false, skin = false;
                if (!ReadPrimitive(p, where, *mesh, normals, uv, skin)) {
                    // Drop whatever part of the primitive was appended.
                    mesh->vertices.resize(first);
                    mesh->normals.resize(normalsBefore);
                    mesh->uv.resize(uvBefore);
                    mesh->boneIndices.resize(skinBefore);
                    mesh->boneWeights.resize(skinBefore);
                    continue;
                }
                spans.push_back({first, mesh->vertices.size() - first, uv, skin});
                allNormals = allNormals && normals;
                anyUv = anyUv || uv;
                anySkin = anySkin || skin;
                int material = p.material;
                if (material >= 0 && static_cast<std::size_t>(material) >= in_.materials.size()) {
                    Problem(where, "material " + std::to_string(material) + " is out of range (" +
                                       std::to_string(in_.materials.size()) + " materials)");
                    material = -1;
                }
                parts.push_back(material);
            }
            // Streams some parts lack are filled so every vertex has one.
            if (!allNormals || mesh->normals.size() != mesh->vertices.size()) mesh->RecalculateNormals();
            if (!anyUv) mesh->uv.clear();
            if (!anySkin) {
                mesh->boneIndices.clear();
                mesh->boneWeights.clear();
            }
            if (anyUv || anySkin) {
                std::vector<Vector2> uv;
                std::vector<std::array<uint16_t, 4>> joints;
                std::vector<Vector4> weights;
                std::size_t u = 0, s = 0;
                for (const Spans& sp : spans) {
                    for (std::size_t k = 0; k < sp.count; ++k) {
                        if (anyUv) uv.push_back(sp.uv ? mesh->uv[u++] : Vector2());
                        if (anySkin) {
                            joints.push_back(sp.skin ? mesh->boneIndices[s] : std::array<uint16_t, 4>{});
                            weights.push_back(sp.skin ? mesh->boneWeights[s] : Vector4(1, 0, 0, 0));
                            if (sp.skin) ++s;
                        }
                    }
                }
                if (anyUv) mesh->uv = std::move(uv);
                if (anySkin) {
                    mesh->boneIndices = std::move(joints);
                    mesh->boneWeights = std::move(weights);
                }
            }
            mesh->RecalculateBounds();
            out_.meshes.push_back(std::move(mesh));
            out_.meshMaterials.push_back(std::move(parts));
            meshSkin_.push_back(-1);
        }
    }

    bool ReadPrimitive(const tg::Primitive& p, const std::string& where, Mesh& mesh, bool& hasNormals, bool& hasUv,
                       bool& hasSkin) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
            Problem(where, "mode " + std::to_string(p.mode) + " is not a triangle list");
            return false;
        }
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -2 : it->second;
        };
        const int pos = attr("POSITION");
        if (pos == -2) {
            Problem(where, "it has no positions");
            return false;
        }
        const auto positions = Locate(pos, 3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, where);
        if (!positions) return false;
        const std::size_t n = positions->count;
        const std::size_t base = mesh.vertices.size();
        if (base + n > std::numeric_limits<uint32_t>::max()) {
            Problem(where, "it has too many vertices");
            return false;
        }
        auto sameCount = [&](const Elements& e, const char* what) {
            if (e.count == n) return true;
            Problem(where, std::string(what) + " has " + std::to_string(e.count) + " elements for " +
                               std::to_string(n) + " vertices");
            return false;
        };
        for (std::size_t i = 0; i < n; ++i) {
            mesh.vertices.push_back(ToEnginePoint({positions->Value(i, 0), positions->Value(i, 1), positions->Value(i, 2)}));
        }
        if (int a = attr("NORMAL"); a != -2) {
            const auto e = Locate(a, 3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, where + " normals");
            if (!e || !sameCount(*e, "NORMAL")) return false;
            mesh.normals.resize(base);
            for (std::size_t i = 0; i < n; ++i) {
                mesh.normals.push_back(ToEnginePoint({e->Value(i, 0), e->Value(i, 1), e->Value(i, 2)}));
            }
            hasNormals = true;
        }
        if (int a = attr("TEXCOORD_0"); a != -2) {
            const auto e = Locate(a, 2, {}, where + " texture coordinates");
            if (!e || !sameCount(*e, "TEXCOORD_0")) return false;
            for (std::size_t i = 0; i < n; ++i) mesh.uv.push_back({e->Value(i, 0), e->Value(i, 1)});
            hasUv = true;
        }
        const int ja = attr("JOINTS_0"), wa = attr("WEIGHTS_0");
        if ((ja == -2) != (wa == -2)) {
            Problem(where, "it has joints without weights or weights without joints");
            return false;
        }
        if (ja != -2) {
            const auto j = Locate(ja, 4,
                                  {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                                  where + " joints");
            const auto w = j ? Locate(wa, 4, {}, where + " weights") : std::nullopt;
            if (!j || !w || !sameCount(*j, "JOINTS_0") || !sameCount(*w, "WEIGHTS_0")) return false;
            for (std::size_t i = 0; i < n; ++i) {
                std::array<uint16_t, 4> joints{};
                Vector4 weight{w->Value(i, 0), w->Value(i, 1), w->Value(i, 2), w->Value(i, 3)};
                for (int k = 0; k < 4; ++k) joints[static_cast<std::size_t>(k)] = static_cast<uint16_t>(j->Raw(i, k));
                const float sum = weight.x + weight.y + weight.z + weight.w;
                weight = sum > 0 ? Vector4(weight.x / sum, weight.y / sum, weight.z / sum, weight.w / sum)
                                 : Vector4(1, 0, 0, 0);
                mesh.boneIndices.push_back(joints);
                mesh.boneWeights.push_back(weight);
            }
            hasSkin = true;
        }
        std::vector<uint32_t> tri;
        if (p.indices >= 0) {
            const auto e = Locate(p.indices, 1, {}, where + " indices");
            if (!e) return false;
            if (!IsIntegerType(e->componentType)) {
                Problem(where, "its indices are not unsigned integers");
                return false;
            }
            tri.reserve(e->count);
            for (std::size_t i = 0; i < e->count; ++i) {
                const double v = e->Raw(i, 0);
                if (v >= static_cast<double>(n)) {
                    Problem(where, "index " + std::to_string(static_cast<uint64_t>(v)) + " at " + std::to_string(i) +
                                       " is out of range (" + std::to_string(n) + " vertices)");
                    return false;
                }
                tri.push_back(static_cast<uint32_t>(v) + static_cast<uint32_t>(base));
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) tri.push_back(static_cast<uint32_t>(base + i));
        }
        if (tri.size() % 3 != 0) {
            Problem(where, std::to_string(tri.size()) + " indices do not make whole triangles");
            return false;
        }
        for (std::size_t t = 0; t < tri.size(); t += 3) ToEngineWinding(&tri[t]);
        Mesh::SubMesh part{static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(tri.size())};
        mesh.indices.insert(mesh.indices.end(), tri.begin(), tri.end());
        mesh.subMeshes.push_back(part);
        return true;
    }

    // ---- nodes ----
    void ReadNodes() {
        const std::size_t count = in_.nodes.size();
        out_.nodes.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const tg::Node& g = in_.nodes[i];
            GltfNode& node = out_.nodes[i];
            const std::string where = Place("node", i, g.name);
            node.name = g.name.empty() ? "node " + std::to_string(i) : g.name;
            if (g.extras.IsObject() && g.extras.Has("tag")) {
                const tg::Value& tag = g.extras.Get("tag");
                if (tag.IsString() && !tag.Get<std::string>().empty()) node.tag = tag.Get<std::string>();
                else Problem(where, "the tag in its extras is not a text");
            }
            if (g.matrix.size() == 16) {
                Matrix4x4 m;
                for (std::size_t k = 0; k < 16; ++k) m.m[k] = static_cast<float>(g.matrix[k]);
                Decompose(ToEngineMatrix(m), node.position, node.rotation, node.scale);
            } else {
                if (g.translation.size() == 3) {
                    node.position = ToEnginePoint({static_cast<float>(g.translation[0]),
                                                   static_cast<float>(g.translation[1]),
                                                   static_cast<float>(g.translation[2])});
                }
                if (g.rotation.size() == 4) {
                    node.rotation = ToEngineRotation(
                                        {static_cast<float>(g.rotation[0]), static_cast<float>(g.rotation[1]),
                                         static_cast<float>(g.rotation[2]), static_cast<float>(g.rotation[3])})
                                        .Normalized();
                }
                if (g.scale.size() == 3) {
                    node.scale = {static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]),
                                  static_cast<float>(g.scale[2])};
                }
            }
            if (g.mesh >= 0) {
                if (static_cast<std::size_t>(g.mesh) < out_.meshes.size()) node.mesh = g.mesh;
                else Problem(where, "mesh " + std::to_string(g.mesh) + " is out of range (" +
                                        std::to_string(out_.meshes.size()) + " meshes)");
            }
            if (g.skin >= 0) {
                if (static_cast<std::size_t>(g.skin) < in_.skins.size()) node.skin = g.skin;
                else Problem(where, "skin " + std::to_string(g.skin) + " is out of range (" +
                                        std::to_string(in_.skins.size()) + " skins)");
            }
            for (int c : g.children) {
                if (c < 0 || static_cast<std::size_t>(c) >= count) {
                    Problem(where, "child " + std::to_string(c) + " is out of range (" + std::to_string(count) +
                                       " nodes)");
                } else if (out_.nodes[static_cast<std::size_t>(c)].parent >= 0 || static_cast<std::size_t>(c) == i) {
                    Problem(where, "child " + std::to_string(c) + " already has a parent");
                } else {
                    out_.nodes[static_cast<std::size_t>(c)].parent = static_cast<int>(i);
                    node.children.push_back(c);
                }
            }
        }
        // A loop of parents has no top: cut it where it is found.
        for (std::size_t i = 0; i < count; ++i) {
            int p = out_.nodes[i].parent;
            std::size_t steps = 0;
            while (p >= 0 && static_cast<std::size_t>(p) != i && steps++ < count) p = out_.nodes[static_cast<std::size_t>(p)].parent;
            if (p >= 0 && static_cast<std::size_t>(p) == i) {
                const int parent = out_.nodes[i].parent;
                Problem(Place("node", i, in_.nodes[i].name), "it is its own ancestor; cut from node " +
                                                                 std::to_string(parent));
                auto& siblings = out_.nodes[static_cast<std::size_t>(parent)].children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), static_cast<int>(i)), siblings.end());
                out_.nodes[i].parent = -1;
            }
        }
    }

    void ReadRoots() {
        std::vector<int> roots;
        if (!in_.scenes.empty()) {
            std::size_t s = in_.defaultScene >= 0 && static_cast<std::size_t>(in_.defaultScene) < in_.scenes.size()
                                ? static_cast<std::size_t>(in_.defaultScene)
                                : 0;
            const std::string where = Place("scene", s, in_.scenes[s].name);
            for (int r : in_.scenes[s].nodes) {
                if (r < 0 || static_cast<std::size_t>(r) >= out_.nodes.size()) {
                    Problem(where, "node " + std::to_string(r) + " is out of range (" +
                                       std::to_string(out_.nodes.size()) + " nodes)");
                } else if (out_.nodes[static_cast<std::size_t>(r)].parent >= 0) {
                    Problem(where, "node " + std::to_string(r) + " has a parent, so it cannot be a root");
                } else if (std::find(roots.begin(), roots.end(), r) == roots.end()) {
                    roots.push_back(r);
                }
            }
        } else {
            for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
                if (out_.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
            }
        }
        out_.roots = std::move(roots);
    }

    // ---- skins ----
    void ReadSkins() {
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
            if (g.skeleton >= 0 && static_cast<std::size_t>(g.skeleton) < out_.nodes.size()) skin.skeleton = g.skeleton;
            else if (g.skeleton >= 0) Problem(where, "skeleton node " + std::to_string(g.skeleton) + " is out of range");
            skin.inverseBindMatrices.assign(skin.joints.size(), Matrix4x4::Identity());
            if (g.inverseBindMatrices >= 0) {
                const auto e = Locate(g.inverseBindMatrices, 16, {TINYGLTF_COMPONENT_TYPE_FLOAT},
                                      where + " inverse bind matrices");
                if (!e) continue;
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
            out_.skins.back() = std::move(skin);
        }
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            GltfNode& n = out_.nodes[i];
            if (n.skin >= 0 && out_.skins[static_cast<std::size_t>(n.skin)].joints.empty()) n.skin = -1;
        }
    }

    // A skinned mesh takes the inverse bind matrices of the skin its node
    // names; a mesh used with two skins is copied for the second.
    void BindSkins() {
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            GltfNode& n = out_.nodes[i];
            if (n.mesh < 0 || n.skin < 0) continue;
            auto mi = static_cast<std::size_t>(n.mesh);
            if (out_.meshes[mi]->boneIndices.empty()) continue;  // nothing to skin: drawn as it is
            if (meshSkin_[mi] == n.skin) continue;
            const GltfSkin& skin = out_.skins[static_cast<std::size_t>(n.skin)];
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
            if (meshSkin_[mi] >= 0) {
                mi = CopyMesh(mi);
                n.mesh = static_cast<int>(mi);
            }
            out_.meshes[mi]->bindposes = skin.inverseBindMatrices;
            out_.meshes[mi]->MarkChanged();
            meshSkin_[mi] = n.skin;
        }
    }

    std::size_t CopyMesh(std::size_t from) {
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

    // ---- animations ----
    void ReadAnimations() {
        for (std::size_t ai = 0; ai < in_.animations.size(); ++ai) {
            const tg::Animation& g = in_.animations[ai];
            AnimationClipData clip;
            clip.name = g.name.empty() ? "clip " + std::to_string(ai) : g.name;
            for (std::size_t ci = 0; ci < g.channels.size(); ++ci) {
                const std::string where = Place("animation", ai, g.name) + " channel " + std::to_string(ci);
                if (auto ch = ReadChannel(g, g.channels[ci], where)) {
                    if (!ch->times.empty()) clip.length = std::max(clip.length, ch->times.back());
                    clip.channels.push_back(std::move(*ch));
                }
            }
            out_.clips.push_back(std::move(clip));
        }
    }

    std::optional<ClipChannel> ReadChannel(const tg::Animation& anim, const tg::AnimationChannel& c,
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
        if (s.interpolation == "STEP") ch.interpolation = ClipInterpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") ch.interpolation = ClipInterpolation::CubicSpline;
        const auto times = Locate(s.input, 1, {TINYGLTF_COMPONENT_TYPE_FLOAT}, where + " times");
        if (!times) return std::nullopt;
        const auto values = Locate(s.output, comps, {}, where + " values");
        if (!values) return std::nullopt;
        const std::size_t per = ch.interpolation == ClipInterpolation::CubicSpline ? 3 : 1;
        if (values->count != times->count * per) {
            Problem(where, std::to_string(values->count) + " values for " + std::to_string(times->count) + " keys");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < times->count; ++i) {
            const float t = times->Value(i, 0);
            if (!std::isfinite(t) || t < 0 || (!ch.times.empty() && t < ch.times.back())) {
                Problem(where, "key " + std::to_string(i) + " goes back in time");
                return std::nullopt;
            }
            ch.times.push_back(t);
        }
        for (std::size_t i = 0; i < values->count; ++i) {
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

    const tg::Model& in_;
    GltfModel& out_;
    std::vector<int> imageTexture_;  // per image, its texture in `out_.textures` or -1
    std::vector<int> meshSkin_;      // per engine mesh, the skin its bind poses came from or -1
};

}  // namespace

const AnimationClipData* GltfModel::FindClip(std::string_view name) const {
    for (const AnimationClipData& c : clips) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::unique_ptr<GltfModel> ReadGltf(std::span<const uint8_t> bytes, const std::string& name,
                                    const std::string& baseDir) {
    auto fail = [&](const std::string& what) {
        Log::Error("[glTF] " + name + ": file: " + what);
        return std::unique_ptr<GltfModel>();
    };
    if (bytes.empty()) return fail("it is empty");
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) return fail("it is too large");

    FsGuard guard;
    if (!baseDir.empty()) guard.base = std::filesystem::path(baseDir).lexically_normal();
    tg::TinyGLTF loader;
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks(tg::FsCallbacks{FsExists, FsExpand, FsRead, FsWrite, &guard});
    tg::Model in;
    std::string err, warn;
    const std::string base = baseDir.empty() ? std::string() : guard.base.string();
    bool ok = false;
    try {
        const bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
        ok = binary ? loader.LoadBinaryFromMemory(&in, &err, &warn, bytes.data(),
                                                  static_cast<unsigned int>(bytes.size()), base)
                    : loader.LoadASCIIFromString(&in, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<unsigned int>(bytes.size()), base);
    } catch (const std::exception& e) {
        err += e.what();
        ok = false;
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        std::replace(err.begin(), err.end(), '\n', ';');
        return fail(err.empty() ? std::string("it is not glTF") : err);
    }

    auto model = std::make_unique<GltfModel>();
    model->file = name;
    model->SetName(Stem(name));
    GltfReader(in, *model).Read();
    return model;
}

std::unique_ptr<GltfModel> ReadGltfFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("[glTF] " + path + ": file: cannot open it");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string dir = std::filesystem::path(path).parent_path().string();
    return ReadGltf(bytes, path, dir.empty() ? std::string(".") : dir);
}

SceneObject* InstantiateGltf(Engine& engine, GltfModel& model, SceneObject* parent) {
    // Below a blueprint the model's objects are blueprint objects too, copied with it.
    const bool blueprint = parent && parent->isBlueprint();
    auto make = [&](const std::string& name, Scene* scene) {
        return blueprint ? engine.CreateBlueprint(name) : engine.CreateObject(name, scene);
    };
    SceneObject* top = make(model.name(), parent ? parent->scene() : nullptr);
    if (parent) top->SetParent(parent, false);
    std::vector<SceneObject*> objects(model.nodes.size(), nullptr);
    // Parents before children; the node tree has no loops and one parent per node.
    std::vector<std::pair<int, SceneObject*>> stack;
    for (auto it = model.roots.rbegin(); it != model.roots.rend(); ++it) stack.emplace_back(*it, top);
    while (!stack.empty()) {
        const auto [index, above] = stack.back();
        stack.pop_back();
        const GltfNode& node = model.nodes[static_cast<std::size_t>(index)];
        SceneObject* o = make(node.name, above->scene());
        o->SetParent(above, false);
        o->transform().SetLocalPosition(node.position);
        o->transform().SetLocalRotation(node.rotation);
        o->transform().SetLocalScale(node.scale);
        if (!node.tag.empty()) o->SetTag(node.tag);
        objects[static_cast<std::size_t>(index)] = o;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) stack.emplace_back(*c, o);
    }
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const GltfNode& node = model.nodes[i];
        SceneObject* o = objects[i];
        if (!o || node.mesh < 0) continue;
        Mesh* mesh = model.meshes[static_cast<std::size_t>(node.mesh)].get();
        if (mesh->indices.empty()) continue;
        RendererComponent* renderer = nullptr;
        if (node.skin >= 0 && mesh->skinned()) {
            const GltfSkin& skin = model.skins[static_cast<std::size_t>(node.skin)];
            auto* r = o->AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = mesh;
            for (int j : skin.joints) r->bones.emplace_back(objects[static_cast<std::size_t>(j)]);
            const int rootBone = skin.skeleton >= 0 ? skin.skeleton : skin.joints.front();
            r->rootBone = objects[static_cast<std::size_t>(rootBone)];
            renderer = r;
        } else {
            auto* r = o->AddComponent<MeshRenderer>();
            r->sharedMesh = mesh;
            renderer = r;
        }
        for (int m : model.meshMaterials[static_cast<std::size_t>(node.mesh)]) {
            renderer->sharedMaterials.emplace_back(m >= 0 ? model.materials[static_cast<std::size_t>(m)].get()
                                                          : nullptr);
        }
    }
    return top;
}

}  // namespace platform
