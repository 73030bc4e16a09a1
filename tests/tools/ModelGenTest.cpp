// The generated models: regenerating them gives the committed bytes, and
// each committed file, read back as any glTF reader reads it, is whole:
// buffers, meshes, winding, skins, clips and the sizes the game builds on.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include "platform/content/GltfModel.h"
#include "tests/support/EngineFixture.h"
#include "tools/modelgen/ModelCatalog.h"

namespace {

namespace fs = std::filesystem;

// Built from the source root given at compile time, so the tests find the models from any working
// directory.
const fs::path kModels = fs::path(NYX_SOURCE_ROOT) / "game" / "content" / "models";

// Maps each file's path below `root` to its bytes. Relative paths with forward slashes make two
// trees comparable, and binary mode keeps line ends as they are.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), root).generic_string()] = bytes.str();
    }
    return files;
}

TEST(ModelGenTest, RegeneratingGivesTheCommittedBytes) {
    std::string dir = (fs::temp_directory_path() / "murkhall-models-XXXXXX").string();
    // mkdtemp makes the folder and replaces the six X characters in the string itself, so it needs
    // the writable buffer and `dir` then holds the real name.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string error;
    ASSERT_TRUE(modelgen::WriteAll(dir, error)) << error;
    const auto fresh = ReadTree(dir), committed = ReadTree(kModels);
    // Both trees are in memory by now, so the folder can go before any check fails.
    fs::remove_all(dir);

    // The union of both sets of names, so a file found on one side alone is reported as well.
    std::set<std::string> paths;
    for (const auto& [p, _] : fresh) paths.insert(p);
    for (const auto& [p, _] : committed) paths.insert(p);
    // Gathers the differences into one text, so a single failure names each stale file instead of
    // stopping at the first.
    std::string differing;
    for (const std::string& p : paths) {
        const auto a = fresh.find(p), b = committed.find(p);
        if (a == fresh.end()) differing += " " + p + " (not generated)";
        else if (b == committed.end()) differing += " " + p + " (not committed)";
        else if (a->second != b->second) differing += " " + p;
    }
    EXPECT_TRUE(differing.empty()) << "game/content/models is out of date (cmake --build build/dev --target models):"
                                   << differing;
}

// ---- reading what a file holds ----

bool Load(const std::string& file, tinygltf::Model& model, std::string& problems) {
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    const bool ok = loader.LoadASCIIFromFile(&model, &err, &warn, (kModels / file).string());
    // Warnings are handed back even when loading succeeds, so a caller can insist on a file
    // without any.
    problems = err + warn;
    return ok;
}

// The default of 4 fits floats and 32-bit integers. A type that Values cannot read still ends in a
// failure there, so the size need not be exact for it.
int ComponentSize(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        default: return 4;
    }
}

// The accessor's values as floats, N per element; empty (with a failure)
// when it reaches past its view or its buffer.
template <int N>
std::vector<std::array<float, N>> Values(const tinygltf::Model& m, int index) {
    // Follows the glTF chain from accessor to buffer view to buffer. An index of -1, meaning
    // "none", turns into a huge number in the cast, so at() throws instead of reading elsewhere.
    const tinygltf::Accessor& a = m.accessors.at(static_cast<std::size_t>(index));
    const tinygltf::BufferView& v = m.bufferViews.at(static_cast<std::size_t>(a.bufferView));
    const tinygltf::Buffer& b = m.buffers.at(static_cast<std::size_t>(v.buffer));
    const int comps = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    const std::size_t size = static_cast<std::size_t>(ComponentSize(a.componentType));
    EXPECT_EQ(N, comps) << "accessor " << index;
    // For 24 positions of three floats this is 24 * 3 * 4 = 288 bytes after the accessor's offset.
    // Elements are taken as lying back to back; the view's stride is not looked at.
    const std::size_t need = a.byteOffset + a.count * static_cast<std::size_t>(comps) * size;
    // A wrong component count also stops here, because the loop below steps by N and would mix up
    // the elements.
    if (comps != N || need > v.byteLength || v.byteOffset + v.byteLength > b.data.size()) {
        ADD_FAILURE() << "accessor " << index << " reaches past its data";
        return {};
    }
    std::vector<std::array<float, N>> out(a.count);
    const uint8_t* p = b.data.data() + v.byteOffset + a.byteOffset;
    for (std::size_t i = 0; i < a.count; ++i) {
        for (int c = 0; c < N; ++c) {
            const uint8_t* at = p + (i * N + static_cast<std::size_t>(c)) * size;
            // Copied byte by byte, since the address need not be aligned for a float.
            if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) std::memcpy(&out[i][c], at, 4);
            else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) out[i][c] = *at;
            else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                uint16_t u;
                std::memcpy(&u, at, 2);
                out[i][c] = u;
            } else ADD_FAILURE() << "accessor " << index << " has component type " << a.componentType;
        }
    }
    return out;
}
glm::vec3 V3(const std::array<float, 3>& a) { return {a[0], a[1], a[2]}; }

// Local translation, rotation and scale of the nodes, in three lists that share the index of the
// model's node list.
struct Pose {
    std::vector<glm::vec3> t;
    std::vector<glm::quat> r;
    std::vector<glm::vec3> s;
};
// Fields left out of the file take glTF's defaults: no shift, no turn, scale 1. The file stores a
// rotation as x, y, z, w while glm's constructor wants w first, hence index 3 in front. A node's
// matrix is not read.
Pose RestPose(const tinygltf::Model& m) {
    Pose p;
    for (const tinygltf::Node& n : m.nodes) {
        p.t.push_back(n.translation.empty() ? glm::vec3(0) : glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
        p.r.push_back(n.rotation.empty() ? glm::quat(1, 0, 0, 0)
                                         : glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                                     static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
        p.s.push_back(n.scale.empty() ? glm::vec3(1) : glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    }
    return p;
}
// The pose at key `key` of a clip (its keys are shared by all its channels).
Pose ClipPose(const tinygltf::Model& m, const tinygltf::Animation& clip, std::size_t key) {
    // Starts from the rest pose, so what the clip does not key stays in place. Scale channels are
    // passed over.
    Pose p = RestPose(m);
    for (const tinygltf::AnimationChannel& ch : clip.channels) {
        const tinygltf::AnimationSampler& s = clip.samplers.at(static_cast<std::size_t>(ch.sampler));
        const auto n = static_cast<std::size_t>(ch.target_node);
        if (ch.target_path == "rotation") {
            // A key beyond the channel's last one makes at() throw, which fails the test.
            const auto v = Values<4>(m, s.output).at(key);
            p.r[n] = glm::quat(v[3], v[0], v[1], v[2]);
        } else if (ch.target_path == "translation") {
            p.t[n] = V3(Values<3>(m, s.output).at(key));
        }
    }
    return p;
}
// Inverts the child lists; a root keeps -1. If two nodes claimed the same child the later one
// would win, so the tree test counts the claims separately.
std::vector<int> Parents(const tinygltf::Model& m) {
    std::vector<int> parent(m.nodes.size(), -1);
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        for (int c : m.nodes[i].children) parent.at(static_cast<std::size_t>(c)) = static_cast<int>(i);
    }
    return parent;
}
// Turns a pose into world matrices, one per node. The file may list a child before its parent, so
// `at` climbs to the parent first and remembers finished nodes. The nodes must be free of cycles,
// or the climb would not end.
std::vector<glm::mat4> World(const tinygltf::Model& m, const Pose& p) {
    const std::vector<int> parent = Parents(m);
    std::vector<glm::mat4> world(m.nodes.size());
    std::vector<bool> done(m.nodes.size());
    std::function<glm::mat4(std::size_t)> at = [&](std::size_t i) {
        if (!done[i]) {
            // Scale acts first, then rotation, then translation, as glTF lays down.
            const glm::mat4 local = glm::translate(glm::mat4(1), p.t[i]) * glm::mat4_cast(p.r[i]) * glm::scale(glm::mat4(1), p.s[i]);
            world[i] = parent[i] < 0 ? local : at(static_cast<std::size_t>(parent[i])) * local;
            done[i] = true;
        }
        return world[i];
    };
    for (std::size_t i = 0; i < m.nodes.size(); ++i) at(i);
    return world;
}
// Gives the first node of that name, or -1. Callers have to check for -1 before using it as an
// index.
int NodeNamed(const tinygltf::Model& m, const std::string& name) {
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        if (m.nodes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Every corner of every mesh placed by the pose (skinned through the joints),
// or of the skinned meshes alone.
std::vector<glm::vec3> PlacedCorners(const tinygltf::Model& m, const Pose& pose, bool skinnedOnly = false) {
    // Places the corners in world space so that sizes and poses can be measured on the finished
    // shape. A rigid mesh moves with its node; a skinned one moves with its joints.
    const std::vector<glm::mat4> world = World(m, pose);
    std::vector<glm::vec3> out;
    for (std::size_t n = 0; n < m.nodes.size(); ++n) {
        const tinygltf::Node& node = m.nodes[n];
        if (node.mesh < 0 || (skinnedOnly && node.skin < 0)) continue;
        for (const tinygltf::Primitive& prim : m.meshes.at(static_cast<std::size_t>(node.mesh)).primitives) {
            const auto pos = Values<3>(m, prim.attributes.at("POSITION"));
            // Starts with the node's own matrix for each corner. For a skinned mesh the loop below
            // replaces it, as glTF ignores the transform of a node with a skin.
            std::vector<glm::mat4> place(pos.size(), world[n]);
            if (node.skin >= 0) {
                const tinygltf::Skin& skin = m.skins.at(static_cast<std::size_t>(node.skin));
                const auto ibm = Values<16>(m, skin.inverseBindMatrices);
                const auto joints = Values<4>(m, prim.attributes.at("JOINTS_0"));
                const auto weights = Values<4>(m, prim.attributes.at("WEIGHTS_0"));
                for (std::size_t v = 0; v < pos.size(); ++v) {
                    glm::mat4 sum(0);
                    for (int k = 0; k < 4; ++k) {
                        const auto j = static_cast<std::size_t>(joints[v][k]);
                        // The inverse bind matrix takes the corner into the joint's space and the
                        // joint's world matrix brings it back out, posed. In the rest pose the two
                        // cancel, so weights that sum to 1 leave the corner where it was.
                        sum += weights[v][k] * world[static_cast<std::size_t>(skin.joints.at(j))] * glm::make_mat4(ibm.at(j).data());
                    }
                    place[v] = sum;
                }
            }
            for (std::size_t v = 0; v < pos.size(); ++v) out.push_back(glm::vec3(place[v] * glm::vec4(V3(pos[v]), 1)));
        }
    }
    return out;
}

// ---- what every file must be ----

enum class Kind { Character, Tile, Prop, Item };
// What the tests expect of one file. The kind decides which checks apply, and the parts name nodes
// that must carry a mesh under a given parent.
struct Expected {
    const char* file;
    Kind kind;
    std::vector<std::pair<const char*, const char*>> parts;  // a node with a mesh, and its parent
};
// Found by GoogleTest when it prints a parameter, so a failure shows the file name instead of raw
// bytes.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

// The list behind the parameterised suites below. A new model needs a row here, or the next test
// fails. In a character's row the first part has to be its weapon, since the engine test takes it
// as the object held in the grip.
const std::vector<Expected>& Catalogue() {
    static const std::vector<Expected> k{
        {"humanoid_warrior.gltf", Kind::Character, {{"Sword", "Hand_R"}}},
        {"humanoid_mage.gltf", Kind::Character, {{"Staff", "Hand_R"}}},
        {"humanoid_ranger.gltf", Kind::Character, {{"Bow", "Hand_L"}}},
        {"enemy_skeleton.gltf", Kind::Character, {{"Sword", "Hand_R"}}},
        {"tile_floor.gltf", Kind::Tile, {}},
        {"tile_wall.gltf", Kind::Tile, {}},
        {"tile_corner.gltf", Kind::Tile, {}},
        {"tile_door.gltf", Kind::Tile, {{"DoorLeaf", "Door"}}},
        {"tile_stair.gltf", Kind::Tile, {}},
        {"tile_pit.gltf", Kind::Tile, {}},
        {"prop_chest.gltf", Kind::Prop, {{"Lid", "Chest"}}},
        {"prop_barrel.gltf", Kind::Prop, {}},
        {"prop_torch.gltf", Kind::Prop, {{"Flame", "Torch"}}},
        {"prop_lever.gltf", Kind::Prop, {{"Handle", "Lever"}}},
        {"prop_crate.gltf", Kind::Prop, {}},
        {"item_sword.gltf", Kind::Item, {}},
        {"item_bow.gltf", Kind::Item, {}},
        {"item_staff.gltf", Kind::Item, {}},
        {"item_potion.gltf", Kind::Item, {}},
        {"item_coin.gltf", Kind::Item, {}},
    };
    return k;
}

TEST(ModelGenTest, TheCatalogueListsEveryCommittedModel) {
    std::set<std::string> listed, committed;
    for (const Expected& e : Catalogue()) listed.insert(e.file);
    for (const auto& e : fs::directory_iterator(kModels)) {
        // Looks at the folder's top level and skips files with other extensions.
        if (e.path().extension() == ".gltf") committed.insert(e.path().filename().string());
    }
    EXPECT_EQ(listed, committed);
}

// Loads the parameter's file anew for each test. If loading fails, the fatal assertion in SetUp
// keeps the test body from running on an empty model, and a mere warning counts as a failure too.
class GeneratedModel : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        std::string problems;
        ASSERT_TRUE(Load(GetParam().file, model, problems)) << problems;
        EXPECT_EQ("", problems);
    }
    tinygltf::Model model;
};

TEST_P(GeneratedModel, NodesFormOneTreeUnderTheScene) {
    const std::vector<int> parent = Parents(model);
    // Counts how often a node is named as a child, which the parent list alone cannot show.
    std::vector<int> childOf(model.nodes.size(), 0);
    for (const tinygltf::Node& n : model.nodes) {
        for (int c : n.children) ++childOf.at(static_cast<std::size_t>(c));
    }
    std::vector<int> roots;
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        EXPECT_LE(childOf[i], 1) << model.nodes[i].name << " has two parents";
        if (parent[i] < 0) roots.push_back(static_cast<int>(i));
        // Walking up ends at a root: no cycle.
        int up = static_cast<int>(i);
        // The step limit ends the walk. With 5 nodes the longest path to a root takes 5 steps and
        // leaves `up` at -1, while in a cycle `up` is still 0 or more when the limit is reached.
        for (std::size_t steps = 0; up >= 0 && steps <= model.nodes.size(); ++steps) up = parent[static_cast<std::size_t>(up)];
        EXPECT_LT(up, 0) << model.nodes[i].name << " is in a cycle";
    }
    ASSERT_EQ(1u, model.scenes.size());
    // The roots were gathered in rising order and must be exactly the nodes the scene lists, so no
    // node is left outside the scene.
    EXPECT_EQ(roots, model.scenes[0].nodes);
    EXPECT_EQ(1u, roots.size()) << "one root holds the model";

    for (const auto& [part, holder] : GetParam().parts) {
        const int n = NodeNamed(model, part);
        // Has to be fatal, because the result serves as an index right after.
        ASSERT_GE(n, 0) << part;
        EXPECT_GE(model.nodes[static_cast<std::size_t>(n)].mesh, 0) << part;
        EXPECT_EQ(holder, model.nodes.at(static_cast<std::size_t>(parent[static_cast<std::size_t>(n)])).name) << part;
    }
}

TEST_P(GeneratedModel, MeshesAreWholeAndFaceOutward) {
    ASSERT_FALSE(model.meshes.empty());
    for (const tinygltf::Mesh& mesh : model.meshes) {
        for (const tinygltf::Primitive& prim : mesh.primitives) {
            SCOPED_TRACE(mesh.name);
            EXPECT_EQ(TINYGLTF_MODE_TRIANGLES, prim.mode);
            // The attribute lists are parallel: entry i of positions, normals and texture
            // coordinates describes the same corner, so their sizes must agree.
            const auto pos = Values<3>(model, prim.attributes.at("POSITION"));
            const auto nor = Values<3>(model, prim.attributes.at("NORMAL"));
            const auto uv = Values<2>(model, prim.attributes.at("TEXCOORD_0"));
            const auto idx = Values<1>(model, prim.indices);
            ASSERT_FALSE(pos.empty());
            EXPECT_EQ(pos.size(), nor.size());
            EXPECT_EQ(pos.size(), uv.size());
            // Three indices make a triangle; a remainder would send the winding loop below past
            // the end.
            ASSERT_EQ(0u, idx.size() % 3);

            // Works out the real bounds to compare with the minimum and maximum the file declares.
            // A reader may rely on those without looking at the corners.
            glm::vec3 lo = V3(pos[0]), hi = lo;
            for (const auto& p : pos) lo = glm::min(lo, V3(p)), hi = glm::max(hi, V3(p));
            const tinygltf::Accessor& pa = model.accessors.at(static_cast<std::size_t>(prim.attributes.at("POSITION")));
            ASSERT_EQ(3u, pa.minValues.size());
            for (int c = 0; c < 3; ++c) {
                EXPECT_FLOAT_EQ(lo[c], static_cast<float>(pa.minValues[static_cast<std::size_t>(c)]));
                EXPECT_FLOAT_EQ(hi[c], static_cast<float>(pa.maxValues[static_cast<std::size_t>(c)]));
            }
            for (const auto& n : nor) EXPECT_NEAR(1.0f, glm::length(V3(n)), 1e-4f);

            // Counter-clockwise seen from the side the normals point to.
            int inward = 0;
            for (std::size_t t = 0; t < idx.size(); t += 3) {
                std::size_t c[3];
                for (int k = 0; k < 3; ++k) {
                    c[k] = static_cast<std::size_t>(idx[t + static_cast<std::size_t>(k)][0]);
                    // Checked before the index is used, as the subscripts below are unchecked.
                    ASSERT_LT(c[k], pos.size());
                }
                // The cross product of two edges points to the side from which the corners run
                // counter-clockwise. For (0,0,0), (1,0,0), (0,1,0) it is (0,0,1); with three
                // normals along +z the dot product is 3, so the triangle faces outward. A triangle
                // without area gives 0 and is counted as wrong too.
                const glm::vec3 g = glm::cross(V3(pos[c[1]]) - V3(pos[c[0]]), V3(pos[c[2]]) - V3(pos[c[0]]));
                const glm::vec3 n = V3(nor[c[0]]) + V3(nor[c[1]]) + V3(nor[c[2]]);
                if (glm::dot(g, n) <= 0) ++inward;
            }
            EXPECT_EQ(0, inward) << "triangles wound against their normals";

            ASSERT_GE(prim.material, 0);
            const tinygltf::Material& mat = model.materials.at(static_cast<std::size_t>(prim.material));
            // The texture is optional and -1 means none, but the material is required.
            const int tex = mat.pbrMetallicRoughness.baseColorTexture.index;
            if (tex >= 0) {
                const tinygltf::Image& img =
                    model.images.at(static_cast<std::size_t>(model.textures.at(static_cast<std::size_t>(tex)).source));
                EXPECT_GT(img.width, 0) << img.uri;
                // One byte per channel: a picture of 64 x 64 with 4 channels must hold 16384
                // bytes.
                EXPECT_EQ(static_cast<std::size_t>(img.width * img.height * img.component), img.image.size()) << img.uri;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GeneratedModel, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // "tile_floor.gltf" becomes "tile_floor". Test names may hold
                             // letters, digits and underscores, so the dot has to go.
                             std::string n = info.param.file;
                             n = n.substr(0, n.find('.'));
                             return n;
                         });

// ---- characters ----

const std::vector<std::string> kJointNames{"Hips",       "Spine",      "Chest",      "Neck",   "Head",       "UpperArm_L",
                                           "LowerArm_L", "Hand_L",     "UpperArm_R", "LowerArm_R", "Hand_R", "UpperLeg_L",
                                           "LowerLeg_L", "Foot_L",     "UpperLeg_R", "LowerLeg_R", "Foot_R"};

// Shares the loading of the base suite but is run for characters alone. The tests written for the
// base are not repeated here.
class GeneratedCharacter : public GeneratedModel {
protected:
    // Returns a reference into the loaded model. A missing clip throws, which GoogleTest reports
    // as a failure of the running test.
    const tinygltf::Animation& Clip(const std::string& name) {
        for (const tinygltf::Animation& a : model.animations) {
            if (a.name == name) return a;
        }
        throw std::runtime_error("no clip " + name);
    }
    // The last column of a world matrix is the position. The joint has to exist, since the result
    // of the name search is used as an index directly.
    glm::vec3 JointAt(const Pose& pose, const std::string& joint) {
        return glm::vec3(World(model, pose)[static_cast<std::size_t>(NodeNamed(model, joint))][3]);
    }
};

TEST_P(GeneratedCharacter, SkinBindsEveryCornerToTheNamedJoints) {
    ASSERT_EQ(1u, model.skins.size());
    const tinygltf::Skin& skin = model.skins[0];
    std::vector<std::string> names;
    for (int j : skin.joints) names.push_back(model.nodes.at(static_cast<std::size_t>(j)).name);
    // Compares the order as well as the names, since the corners refer to joints by their place in
    // this list.
    EXPECT_EQ(kJointNames, names);
    EXPECT_EQ(skin.joints.front(), skin.skeleton);

    // Each inverse bind matrix undoes its joint's rest placement.
    const auto ibm = Values<16>(model, skin.inverseBindMatrices);
    ASSERT_EQ(skin.joints.size(), ibm.size());
    const std::vector<glm::mat4> rest = World(model, RestPose(model));
    for (std::size_t j = 0; j < ibm.size(); ++j) {
        // The placement times its inverse must be the identity. If it were not, the mesh would be
        // distorted before any clip plays. glm matrices are indexed by column first, hence [c][r].
        const glm::mat4 product = rest[static_cast<std::size_t>(skin.joints[j])] * glm::make_mat4(ibm[j].data());
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(c == r ? 1.0f : 0.0f, product[c][r], 1e-4f) << names[j];
        }
    }

    int skinned = 0;
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh < 0) continue;
        for (const tinygltf::Primitive& prim : model.meshes.at(static_cast<std::size_t>(node.mesh)).primitives) {
            // A node has a skin exactly when its mesh carries joint data. The weapon is a plain
            // mesh that hangs from a hand.
            EXPECT_EQ(node.skin >= 0, prim.attributes.count("JOINTS_0") == 1) << node.name;
            if (node.skin < 0) continue;
            ++skinned;
            const auto joints = Values<4>(model, prim.attributes.at("JOINTS_0"));
            const auto weights = Values<4>(model, prim.attributes.at("WEIGHTS_0"));
            ASSERT_EQ(joints.size(), weights.size());
            for (std::size_t v = 0; v < joints.size(); ++v) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    // The numbers were read as floats, so the joint count is cast for the
                    // comparison; with 17 joints, 0 to 16 are valid.
                    EXPECT_LT(joints[v][k], static_cast<float>(skin.joints.size()));
                    EXPECT_GE(weights[v][k], 0.0f);
                    sum += weights[v][k];
                }
                // With a smaller sum the blended matrix would pull the corner towards the origin,
                // with a larger one away from it.
                EXPECT_NEAR(1.0f, sum, 1e-6f) << "corner " << v;
            }
        }
    }
    // Without a skinned mesh the loop above would have checked nothing and passed.
    EXPECT_GT(skinned, 0);

    // It stands on the floor: the lowest corner at y = 0.
    float lowest = 1e9f;
    for (const glm::vec3& p : PlacedCorners(model, RestPose(model))) lowest = std::min(lowest, p.y);
    EXPECT_NEAR(0.0f, lowest, 1e-4f);
}

TEST_P(GeneratedCharacter, ClipsKeyEveryJointOnSharedTimes) {
    std::set<std::string> names;
    for (const tinygltf::Animation& a : model.animations) names.insert(a.name);
    const std::vector<std::string>& wanted = modelgen::ClipNames();
    // Comparing sets finds both missing and surplus clips, whatever their order in the file.
    EXPECT_EQ(std::set<std::string>(wanted.begin(), wanted.end()), names);

    const std::set<int> joints(model.skins.at(0).joints.begin(), model.skins.at(0).joints.end());
    for (const tinygltf::Animation& clip : model.animations) {
        SCOPED_TRACE(clip.name);
        // Fatal, because the next line reads the value.
        ASSERT_TRUE(clip.extras.Has("loop"));
        const bool loop = clip.extras.Get("loop").Get<bool>();
        // Idle, walk and run repeat; any other clip must be marked as playing once.
        EXPECT_EQ(clip.name == "idle" || clip.name == "walk" || clip.name == "run", loop);
        std::set<int> rotated;
        for (const tinygltf::AnimationChannel& ch : clip.channels) {
            const tinygltf::AnimationSampler& s = clip.samplers.at(static_cast<std::size_t>(ch.sampler));
            EXPECT_EQ("LINEAR", s.interpolation);
            // A channel on another node, such as the weapon's, would move something the skin does
            // not know.
            EXPECT_TRUE(joints.count(ch.target_node)) << "channel on a node outside the skin";
            const auto times = Values<1>(model, s.input);
            ASSERT_GE(times.size(), 2u);
            EXPECT_EQ(0.0f, times.front()[0]);
            // Times must rise strictly: two equal ones would leave no span to interpolate over.
            for (std::size_t k = 1; k < times.size(); ++k) EXPECT_LT(times[k - 1][0], times[k][0]);
            if (ch.target_path == "rotation") {
                rotated.insert(ch.target_node);
                const auto keys = Values<4>(model, s.output);
                ASSERT_EQ(times.size(), keys.size());
                // A rotation is a quaternion of length 1; any other length would also scale what
                // it turns.
                for (const auto& q : keys) EXPECT_NEAR(1.0f, glm::length(glm::vec4(q[0], q[1], q[2], q[3])), 1e-5f);
                if (loop) {
                    // The last key repeats the first, so the clip can start over without a visible
                    // jump.
                    EXPECT_EQ(keys.front(), keys.back()) << model.nodes[static_cast<std::size_t>(ch.target_node)].name;
                }
            } else {
                ASSERT_EQ("translation", ch.target_path);
                const auto keys = Values<3>(model, s.output);
                ASSERT_EQ(times.size(), keys.size());
                if (loop) {
                    EXPECT_EQ(keys.front(), keys.back());
                }
            }
        }
        // A joint without a rotation key would not be set by the clip at all, so each clip has to
        // cover the whole skeleton.
        EXPECT_EQ(joints, rotated) << "every joint is keyed in every clip";
    }
}

// The turns go the way their names say: a walk puts each foot in front in
// turn, an attack raises the weapon hand, dying ends on the floor.
TEST_P(GeneratedCharacter, ClipPosesMoveTheBodyTheRightWay) {
    const tinygltf::Animation& walk = Clip("walk");
    // Key 0 is the step with the left foot in front and key 2 the one with the right. Front is +z,
    // and the leading foot has to be more than 0.2 ahead.
    const Pose leftStep = ClipPose(model, walk, 0), rightStep = ClipPose(model, walk, 2);
    EXPECT_GT(JointAt(leftStep, "Foot_L").z, JointAt(leftStep, "Foot_R").z + 0.2f);
    EXPECT_GT(JointAt(rightStep, "Foot_R").z, JointAt(rightStep, "Foot_L").z + 0.2f);

    const Pose rest = RestPose(model);
    // The bow is held in the left hand and the other weapons in the right, so the hand to watch
    // depends on the model.
    const bool archer = NodeNamed(model, "Bow") >= 0;
    const std::string hand = archer ? "Hand_L" : "Hand_R";
    // Key 1 is the raised position of the attack; the hand must be more than 0.3 above its rest
    // height.
    const Pose raised = ClipPose(model, Clip("attack"), 1);
    EXPECT_GT(JointAt(raised, hand).y, JointAt(rest, hand).y + 0.3f) << hand;

    const tinygltf::Animation& die = Clip("die");
    // The pose at the end of the clip. The first sampler's time count stands for the whole clip:
    // with 4 times the last key is 3.
    const Pose dead = ClipPose(model, die, Values<1>(model, die.samplers.at(0).input).size() - 1);
    EXPECT_LT(JointAt(dead, "Head").y, 0.35f);
    float lowest = 1e9f, highest = -1e9f;
    // Measures the body without the weapon, which is a rigid mesh and may lie differently.
    for (const glm::vec3& p : PlacedCorners(model, dead, true)) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
    EXPECT_NEAR(0.0f, lowest, 1e-3f) << "lies on the floor, not in it";
    // A body lying down stays below this height, so a clip that ends standing or kneeling upright
    // fails.
    EXPECT_LT(highest, 0.6f);
}

// The catalogue's character rows, in the same order; the other kinds have no skin or clips to
// check.
std::vector<Expected> Characters() {
    std::vector<Expected> out;
    for (const Expected& e : Catalogue()) {
        if (e.kind == Kind::Character) out.push_back(e);
    }
    return out;
}
INSTANTIATE_TEST_SUITE_P(Files, GeneratedCharacter, ::testing::ValuesIn(Characters()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             std::string n = info.param.file;
                             // Takes the part between the underscore and the dot. In
                             // "humanoid_warrior.gltf" these are at 8 and 16, so 16 - 8 - 1 = 7
                             // letters from position 9 give "warrior". The results have to differ
                             // from one another, as test names must be unique.
                             return n.substr(n.find('_') + 1, n.find('.') - n.find('_') - 1);
                         });

// ---- sizes the level builder relies on ----

glm::vec3 Lowest(const std::vector<glm::vec3>& ps) {
    glm::vec3 lo(1e9f);
    for (const glm::vec3& p : ps) lo = glm::min(lo, p);
    return lo;
}
// The counterpart for the upper corner; an empty list gives -1e9.
glm::vec3 Highest(const std::vector<glm::vec3>& ps) {
    glm::vec3 hi(-1e9f);
    for (const glm::vec3& p : ps) hi = glm::max(hi, p);
    return hi;
}

TEST(ModelGenTest, TilesFillTheirTwoMetreCell) {
    struct Row {
        const char* file;
        glm::vec3 lo, hi;
    };
    // The bounds of each tile around its origin. All run from -1 to 1 on x and z, so neighbours
    // placed 2 apart meet without gap or overlap. The walkable surface is at y = 0 with the slab
    // 0.2 below it. Walls, corners and doors reach 3, the stair climbs to 1, and the pit goes down
    // to -2.
    const Row rows[] = {
        {"tile_floor.gltf", {-1, -0.2f, -1}, {1, 0, 1}},  {"tile_wall.gltf", {-1, -0.2f, -1}, {1, 3, 1}},
        {"tile_corner.gltf", {-1, -0.2f, -1}, {1, 3, 1}}, {"tile_door.gltf", {-1, -0.2f, -1}, {1, 3, 1}},
        {"tile_stair.gltf", {-1, -0.2f, -1}, {1, 1, 1}},  {"tile_pit.gltf", {-1, -2, -1}, {1, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        tinygltf::Model m;
        std::string problems;
        ASSERT_TRUE(Load(row.file, m, problems)) << problems;
        const auto corners = PlacedCorners(m, RestPose(m));
        const glm::vec3 lo = Lowest(corners), hi = Highest(corners);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(row.lo[c], lo[c], 1e-4f) << "axis " << c;
            EXPECT_NEAR(row.hi[c], hi[c], 1e-4f) << "axis " << c;
        }
    }
}

TEST(ModelGenTest, PropsAndItemsStandOnTheirOrigin) {
    for (const char* file : {"prop_chest.gltf", "prop_barrel.gltf", "prop_lever.gltf", "prop_crate.gltf", "item_potion.gltf"}) {
        tinygltf::Model m;
        std::string problems;
        ASSERT_TRUE(Load(file, m, problems)) << problems;
        const auto corners = PlacedCorners(m, RestPose(m));
        const glm::vec3 lo = Lowest(corners), hi = Highest(corners);
        // The bottom rests at y = 0, so placing the object at floor height needs no offset.
        EXPECT_NEAR(0.0f, lo.y, 2e-3f) << file;
        // The middle of the box on x: from -0.4 to 0.4 it is 0. The z axis is not checked.
        EXPECT_NEAR(0.0f, (lo.x + hi.x) / 2, 0.01f) << file << " centred";
    }
    // The torch hangs on a wall: nothing behind the wall face at z = 0.
    tinygltf::Model torch;
    std::string problems;
    ASSERT_TRUE(Load("prop_torch.gltf", torch, problems)) << problems;
    EXPECT_NEAR(0.0f, Lowest(PlacedCorners(torch, RestPose(torch))).z, 1e-4f);
}

// ---- through the engine's reader ----

class GeneratedModelInEngine : public testsupport::EngineFixture, public ::testing::WithParamInterface<Expected> {};

TEST_P(GeneratedModelInEngine, ReadsWithoutProblemsAndBuildsItsObjects) {
    const Expected& e = GetParam();
    std::unique_ptr<platform::GltfModel> read = platform::ReadGltfFile((kModels / e.file).string());
    ASSERT_TRUE(read);
    // The stream operand is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(read->problems.empty()) << read->problems.front();
    ASSERT_FALSE(read->meshes.empty());
    for (const auto& mesh : read->meshes) EXPECT_EQ("", mesh->Validate()) << mesh->name();
    for (const auto& mat : read->materials) EXPECT_TRUE(mat);
    tinygltf::Model file;
    std::string problems;
    // Reads the file a second time with tinygltf, which gives the number of pictures the engine's
    // reader should have decoded.
    ASSERT_TRUE(Load(e.file, file, problems));
    EXPECT_EQ(file.images.size(), read->textures.size()) << "every picture decoded";

    // Ownership moves to the engine and `read` is empty from here on. The returned pointer is cast
    // back to the model type, as it is needed to build the objects and look up clips.
    auto* model = static_cast<platform::GltfModel*>(engine->AddAsset(std::move(read)));
    platform::SceneObject* top = platform::InstantiateGltf(*engine, *model);
    ASSERT_TRUE(top);
    for (const auto& [part, holder] : e.parts) {
        const platform::SceneObject* found = nullptr;
        // Searches the whole tree below the top object. It is a std::function because a plain
        // lambda cannot call itself by name.
        std::function<void(const platform::SceneObject*)> look = [&](const platform::SceneObject* o) {
            if (o->name() == part) found = o;
            for (const platform::SceneObject* c : o->children()) look(c);
        };
        look(top);
        ASSERT_TRUE(found) << part;
        EXPECT_EQ(holder, found->parent()->name()) << part;
        EXPECT_TRUE(found->GetComponent<platform::MeshRenderer>()) << part;
    }
    // Tiles, props and items must have neither skin nor clips, and the checks after this block are
    // meant for characters.
    if (e.kind != Kind::Character) {
        EXPECT_TRUE(model->skins.empty());
        EXPECT_TRUE(model->clips.empty());
        return;
    }
    // Equipment finds the weapon hand by its tag: an empty grip where the
    // model's own weapon is held.
    std::vector<const platform::SceneObject*> grips;
    const platform::SceneObject* weapon = nullptr;
    // Collects the tagged objects and finds the weapon in one walk. The weapon's name comes from
    // the first part in the catalogue row.
    std::function<void(const platform::SceneObject*)> tagged = [&](const platform::SceneObject* o) {
        if (o->CompareTag("EquipSlot Weapon")) grips.push_back(o);
        if (o->name() == e.parts.front().first) weapon = o;
        for (const platform::SceneObject* c : o->children()) tagged(c);
    };
    tagged(top);
    // Exactly one tagged object is wanted; with two, a search by tag could end at the wrong one.
    ASSERT_EQ(1u, grips.size());
    ASSERT_TRUE(weapon);
    // The grip hangs from the same hand as the weapon. It has no children and no mesh of its own,
    // so it adds nothing to the picture.
    EXPECT_EQ(e.parts.front().second, grips[0]->parent()->name());
    EXPECT_TRUE(grips[0]->children().empty());
    EXPECT_FALSE(grips[0]->GetComponent<platform::MeshRenderer>());
    const platform::Vector3 off = grips[0]->transform().position() - weapon->transform().position();
    EXPECT_LT(off.Magnitude(), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.9999 allows a turn of about 1.6 degrees between grip and weapon.
    EXPECT_GT(std::abs(platform::Quaternion::Dot(grips[0]->transform().rotation(), weapon->transform().rotation())), 0.9999f);

    ASSERT_EQ(1u, model->skins.size());
    EXPECT_EQ(kJointNames.size(), model->skins[0].joints.size());
    for (const std::string& clip : modelgen::ClipNames()) {
        const platform::AnimationClipData* c = model->FindClip(clip);
        ASSERT_TRUE(c) << clip;
        EXPECT_GT(c->length, 0.3f) << clip;
        // With 17 joints this is 18 channels: room for one rotation per joint and one channel
        // more.
        EXPECT_EQ(kJointNames.size() + 1, c->channels.size()) << clip;
    }
    // Bound in its rest pose, every joint's matrix is the identity.
    std::vector<platform::SkinnedMeshRenderer*> skins;
    // Gathers the skinned renderers of the whole tree; there must be just one, with a bone for
    // each joint.
    std::function<void(platform::SceneObject*)> collect = [&](platform::SceneObject* o) {
        if (auto* s = o->GetComponent<platform::SkinnedMeshRenderer>()) skins.push_back(s);
        for (platform::SceneObject* c : o->children()) collect(c);
    };
    collect(top);
    ASSERT_EQ(1u, skins.size());
    EXPECT_EQ(kJointNames.size(), skins[0]->bones.size());
    // No clip has been played and no frame stepped, so the joints still stand as bound. A matrix
    // other than the identity would mean that the reader mixed up joints or bind matrices.
    for (const platform::Matrix4x4& j : skins[0]->jointMatrices()) {
        for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(platform::Matrix4x4::Identity().m[k], j.m[k], 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GeneratedModelInEngine, ::testing::ValuesIn(Catalogue()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             // Cuts the extension off, as in the file suite above, so both suites
                             // use the same name for a model.
                             std::string n = info.param.file;
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
