/*
 * Turns a parsed glTF document, in_, into the engine's model, out_: textures, materials, meshes,
 * nodes and root nodes. Accessor data for meshes passes through Locate, which checks its range
 * before handing out a view, and faults found in the file go to Problem while reading carries on
 * with the next item. The steps depend on each other: materials look up the image-to-texture table
 * that ReadImages fills, nodes check mesh numbers against the meshes already read, and roots are
 * chosen by the parent links that ReadNodes sets.
 */
#include "platform/content/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/render/Image.h"

namespace platform::gltfread {

// Splits a matrix into position, rotation and scale by treating its first three columns as scaled
// axes: each length is a scale, and the z and y directions give the rotation. Shear has no place
// in the result and is lost.
void Decompose(const Matrix4x4& m, Vector3& position, Quaternion& rotation, Vector3& scale) {
    position = m.GetPosition();
    Vector3 x{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    Vector3 y{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    Vector3 z{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    scale = {x.Magnitude(), y.Magnitude(), z.Magnitude()};
    // A negative triple product means the axes are mirrored, which no rotation can express. The
    // mirror is put on x, as the rotation below is built from y and z only. Axes (-2,0,0),
    // (0,1,0), (0,0,1) give a product of -2, so the scale becomes (-2,1,1).
    if (Vector3::Dot(Vector3::Cross(x, y), z) < 0) scale.x = -scale.x;
    // Both divisions below need a nonzero length, so a flattened y or z axis gives the identity
    // rotation instead. A zero x scale needs no such test, because x is not divided by.
    if (scale.y == 0 || scale.z == 0) {
        rotation = Quaternion::Identity();
        return;
    }
    rotation = Quaternion::LookRotation(z / scale.z, y / scale.y);
}

// Logs the message and also keeps it in the model's problem list. It does not stop anything: the
// caller decides whether to skip an item, return false or go on with a fallback.
void GltfReader::Problem(const std::string& where, const std::string& what) {
    std::string line = "[glTF] " + out_.file + ": " + where + ": " + what;
    Log::Warning(line);
    out_.problems.push_back(std::move(line));
}

// Builds the label used in messages: the kind and index, with the quoted name added when there is
// one. An unnamed fourth node is just "node 3", so the index still identifies it.
std::string GltfReader::Place(const char* kind, std::size_t index, const std::string& name) {
    std::string s = std::string(kind) + " " + std::to_string(index);
    if (!name.empty()) s += " " + Quoted(name);
    return s;
}

// Checks the chain from accessor to buffer view to buffer and returns a view of the elements, or
// reports the first fault and returns nothing. An empty componentTypes list accepts each type with
// a known size. Callers index the result up to its count, so a check dropped here would let them
// read outside the buffer.
std::optional<Elements> GltfReader::Locate(int index, int components, std::initializer_list<int> componentTypes,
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
    // The offset is tested first so that the subtraction cannot wrap around, and the sum of offset
    // and length is never formed because it could overflow. With a 120-byte buffer, offset 100 and
    // length 30 fail, since 30 is more than the 20 bytes left.
    if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset) {
        Problem(where, view + " lies past the end of buffer " + std::to_string(v.buffer) + " (" +
                           std::to_string(bufferSize) + " bytes)");
        return std::nullopt;
    }
    const std::size_t element = static_cast<std::size_t>(comps) * static_cast<std::size_t>(size);
    // A stride of zero means the elements are tightly packed, so the element's own size is used.
    const std::size_t stride = v.byteStride ? v.byteStride : element;
    bool fits = a.byteOffset <= v.byteLength;
    if (fits && a.count > 0) {
        const std::size_t room = v.byteLength - a.byteOffset;
        // The last element needs only its own bytes, not a full stride. Ten elements of 12 bytes
        // with stride 16 fit in 156 bytes: (156 - 12) / 16 = 9, which is count - 1. Dividing
        // avoids a product of count and stride that could overflow, and testing room first keeps
        // the subtraction from wrapping.
        fits = room >= element && (a.count - 1) <= (room - element) / stride;
    }
    if (!fits) {
        Problem(where, acc + " reads past the end of " + view);
        return std::nullopt;
    }
    Elements e;
    // This points into the buffer held by in_ and copies nothing, so the view is valid only while
    // that buffer stays alive and unchanged.
    e.data = in_.buffers[static_cast<std::size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
    e.stride = stride;
    e.count = a.count;
    e.componentType = a.componentType;
    e.components = comps;
    e.normalized = a.normalized;
    return e;
}

// Decodes each image into a texture and records its place in out_.textures. Failed images add no
// texture, so image and texture numbers can drift apart: if image 0 fails and image 1 succeeds,
// imageTexture_ holds {-1, 0}. Code that starts from an image number must go through this table.
void GltfReader::ReadImages() {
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
            // A missing view or buffer leaves b null, and the test stops there before v is used.
            // The length is compared with the space left after the offset, so large values cannot
            // wrap.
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

// Makes one material for each glTF material, even when its texture cannot be used, so material
// numbers in primitives stay valid as indices into out_.materials. Factors of the wrong length are
// ignored and leave the material's default.
void GltfReader::ReadMaterials() {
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
        // The link takes three steps: the material names a texture, the texture names an image,
        // and imageTexture_ gives the engine texture made from that image.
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
                    // The model's texture list keeps ownership and the material gets a plain
                    // pointer. An image that failed to load reaches neither branch, because
                    // ReadImages has already reported it; the material just has no texture.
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

// Joins the primitives of each glTF mesh into one engine mesh with a submesh per accepted
// primitive. A mesh is added even if each of its primitives was refused, which keeps glTF mesh
// numbers valid as indices into out_.meshes. The meshMaterials and meshSkin_ lists grow in step
// with it.
void GltfReader::ReadMeshes() {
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
                // Each stream goes back to its own earlier length, since coordinates and bone data
                // may be shorter than the vertex list. Indices and submeshes need no undoing:
                // ReadPrimitive adds them only after its last check has passed.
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
            // One entry is added per accepted primitive, so this list lines up with the mesh's
            // submeshes; -1 stands for no usable material.
            parts.push_back(material);
        }
        // Streams some parts lack are filled so every vertex has one.
        if (!allNormals || mesh->normals.size() != mesh->vertices.size()) mesh->RecalculateNormals();
        if (!anyUv) mesh->uv.clear();
        if (!anySkin) {
            mesh->boneIndices.clear();
            mesh->boneWeights.clear();
        }
        // Until here the uv and bone streams hold entries only for the parts that supplied them.
        // They are rebuilt with one entry per vertex, while u and s advance only through parts
        // that have data. If a part of 4 vertices without uv is followed by one of 3 with uv, the
        // 3 stored entries become 7: four defaults, then the three.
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
                        // Vertices without skin data get joint 0 at full weight, so their weights
                        // still sum to one.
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

// Appends one triangle primitive to the mesh, converting points and winding to the engine's. It
// may return false after adding vertices or other streams, so the caller must restore their
// lengths. The three flags are set only when that stream was read in full, and the caller must
// pass them in as false.
bool GltfReader::ReadPrimitive(const tg::Primitive& p, const std::string& where, Mesh& mesh, bool& hasNormals, bool& hasUv,
                   bool& hasSkin) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        Problem(where, "mode " + std::to_string(p.mode) + " is not a triangle list");
        return false;
    }
    auto attr = [&](const char* name) {
        auto it = p.attributes.find(name);
        // Absence is marked by -2 rather than -1, so an attribute that is present but holds -1
        // still reaches Locate and is reported as out of range.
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
    // Indices are stored as 32-bit numbers relative to the whole mesh, so the joined vertex count
    // must fit, not just this primitive's.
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
        // Earlier primitives may have had no normals. Padding up to base keeps each new normal at
        // the index of its vertex; the padding itself does not last, because ReadMeshes
        // recalculates normals when any accepted part lacked them.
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
    // Joints and weights are useful only as a pair, so one without the other refuses the
    // primitive.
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
            // Weights are scaled to sum to one: (2, 1, 1, 0) has sum 4 and becomes (0.5, 0.25,
            // 0.25, 0). A sum that is not positive cannot be divided by, so the vertex follows its
            // first listed joint alone.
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
            // The range is checked against this primitive's own vertices before base is added;
            // otherwise a bad index could land on a vertex of another primitive. With base 100,
            // index 2 is stored as 102.
            if (v >= static_cast<double>(n)) {
                Problem(where, "index " + std::to_string(static_cast<uint64_t>(v)) + " at " + std::to_string(i) +
                                   " is out of range (" + std::to_string(n) + " vertices)");
                return false;
            }
            tri.push_back(static_cast<uint32_t>(v) + static_cast<uint32_t>(base));
        }
    } else {
        // Without an index list the vertices are used in order, three to a triangle.
        for (std::size_t i = 0; i < n; ++i) tri.push_back(static_cast<uint32_t>(base + i));
    }
    if (tri.size() % 3 != 0) {
        Problem(where, std::to_string(tri.size()) + " indices do not make whole triangles");
        return false;
    }
    for (std::size_t t = 0; t < tri.size(); t += 3) ToEngineWinding(&tri[t]);
    // The submesh records where its indices start and how many there are, so it must be built
    // before they are inserted. With 36 indices already present and 6 new ones, it is {36, 6}.
    Mesh::SubMesh part{static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(tri.size())};
    mesh.indices.insert(mesh.indices.end(), tri.begin(), tri.end());
    mesh.subMeshes.push_back(part);
    return true;
}

// Copies names, tags, transforms and links for each node, then breaks parent loops. Node numbers
// stay the same as in the file, and bad mesh, skin or child numbers are reported and left out
// without dropping the node.
void GltfReader::ReadNodes() {
    const std::size_t count = in_.nodes.size();
    // All nodes must exist before the loop, because a node sets the parent of children that may
    // come later in the list. Having the final size at once also keeps the node reference below
    // valid.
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
        // A full matrix takes precedence, and the separate translation, rotation and scale are
        // then not looked at. Any of those three that is absent or has the wrong length leaves the
        // node's default.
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
        // The step limit matters for a node that hangs below a loop without being part of it,
        // whose walk would never end. If 1 and 2 are each other's parent and 0 is below 1, the
        // walk from 0 stops after three steps and cuts nothing. The walk from 1 returns to 1,
        // which is cut from 2; then 2 finds a top.
        std::size_t steps = 0;
        while (p >= 0 && static_cast<std::size_t>(p) != i && steps++ < count) p = out_.nodes[static_cast<std::size_t>(p)].parent;
        if (p >= 0 && static_cast<std::size_t>(p) == i) {
            const int parent = out_.nodes[i].parent;
            Problem(Place("node", i, in_.nodes[i].name), "it is its own ancestor; cut from node " +
                                                             std::to_string(parent));
            // Both sides of the link are removed, so the old parent no longer lists a node whose
            // parent is now -1.
            auto& siblings = out_.nodes[static_cast<std::size_t>(parent)].children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), static_cast<int>(i)), siblings.end());
            out_.nodes[i].parent = -1;
        }
    }
}

// Takes the roots from the default scene, or from the first scene if the default is unset or out
// of range. Nodes outside that scene stay in the model but are not roots. It must run after
// ReadNodes, whose parent links decide which entries are accepted; a repeated entry is dropped
// without a report.
void GltfReader::ReadRoots() {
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
        // With no scenes in the file, each node without a parent becomes a root, including one
        // that was cut from a loop.
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            if (out_.nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
        }
    }
    out_.roots = std::move(roots);
}

}  // namespace platform::gltfread
