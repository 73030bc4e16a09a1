/*
 * Builds small glTF documents in code, reads them from memory or from a temporary folder, and
 * checks the model that comes out and the objects made from it. Doc gathers the JSON and the
 * binary buffer side by side, and its Gltf and Glb methods turn them into a finished file.
 * Triangle and Rig supply two good documents, which tests change in one spot before writing them
 * out. Damage to a part must leave a model with an entry in `problems`, while a file that cannot
 * be read at all must give a null model and one logged error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/content/GltfModel.h"
#include "platform/render/Image.h"
#include "tests/platform/Probe.h"

namespace platformtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::GltfModel;
using platform::Matrix4x4;
using platform::Quaternion;
using platform::Vector3;

constexpr int kFloat = 5126, kUshort = 5123, kUbyte = 5121;

// Packs three bytes into 24 bits and writes them as four characters of six bits. Missing bytes at
// the end count as zero and their characters become '=': the single byte 1 gives "AQ==", two
// leftover bytes give three characters and one '='.
std::string Base64(const std::vector<uint8_t>& in) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = in[i] << 16;
        if (i + 1 < in.size()) v |= in[i + 1] << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += t[(v >> 18) & 63];
        out += t[(v >> 12) & 63];
        out += i + 1 < in.size() ? t[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? t[v & 63] : '=';
    }
    return out;
}

// Makes a real PNG of 2 by 2 pixels, red and green in the first row, blue and white in the second.
// WritePng writes to a path, so the picture goes through a temporary file and is read back; the
// process id in its name keeps test processes running side by side apart.
std::vector<uint8_t> PngBytes() {
    platform::Image img;
    img.width = img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const fs::path p = fs::temp_directory_path() / ("nyx-gltf-pixels-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(platform::WritePng(img, p.string()));
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A glTF document built in code: one binary buffer, views and accessors.
struct Doc {
    // Holds everything but "buffers", which is filled in on output when the size of the binary
    // part is final. Tests edit this JSON directly to break a document.
    json j = {{"asset", {{"version", "2.0"}}}};
    std::vector<uint8_t> bin;

    // Appends the bytes to the buffer, describes them with a new buffer view and returns the
    // view's index. The start is padded to a multiple of four so that floats are aligned as glTF
    // requires: after Triangle's 78 bytes the next view starts at 80.
    int View(const void* data, std::size_t size) {
        while (bin.size() % 4) bin.push_back(0);
        // Taken after the padding, since the offset must point at the data and not at the filler
        // bytes.
        const std::size_t at = bin.size();
        bin.insert(bin.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", at}, {"byteLength", size}});
        return static_cast<int>(j["bufferViews"].size()) - 1;
    }
    // `per` is the number of values in one element, so nine floats with `per` 3 give a count of 3.
    // A new view is made for each accessor, which keeps their indices equal until View is called
    // on its own, as Rig does for its picture.
    template <class T> int Accessor(const std::vector<T>& v, const char* type, int componentType, int per) {
        const int view = View(v.data(), v.size() * sizeof(T));
        j["accessors"].push_back(
            {{"bufferView", view}, {"componentType", componentType}, {"count", v.size() / per}, {"type", type}});
        return static_cast<int>(j["accessors"].size()) - 1;
    }
    int Floats(const std::vector<float>& v, const char* type, int per) { return Accessor(v, type, kFloat, per); }

    // As a .gltf text whose buffer is `uri`, or inline when none is given.
    std::string Gltf(const std::string& uri = {}) const {
        // Works on a copy, so one Doc can be written out several times and changed in between. The
        // byteLength is the size of `bin` even when a separate file is named, which lets a test
        // put a shorter file there.
        json d = j;
        d["buffers"] = json::array(
            {{{"byteLength", bin.size()},
              {"uri", uri.empty() ? "data:application/octet-stream;base64," + Base64(bin) : uri}}});
        return d.dump();
    }
    // Writes the binary form: a header of 12 bytes, then a JSON chunk and a binary chunk, each led
    // by its length and its type. Chunks must be multiples of four bytes long, so the text is
    // filled up with spaces and the data with zeros.
    std::vector<uint8_t> Glb() const {
        json d = j;
        // A buffer without a uri means the binary chunk of the same file. Its length is the one
        // before padding, so the chunk may be up to three bytes longer.
        d["buffers"] = json::array({{{"byteLength", bin.size()}}});
        std::string text = d.dump();
        while (text.size() % 4) text += ' ';
        std::vector<uint8_t> b = bin;
        while (b.size() % 4) b.push_back(0);
        std::vector<uint8_t> out;
        auto u32 = [&](uint32_t v) {
            // Lowest byte first, as the format demands whatever the machine's own order: 2 becomes
            // 2, 0, 0, 0.
            for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
        };
        out.insert(out.end(), {'g', 'l', 'T', 'F'});
        u32(2);
        // The length of the whole file: the header, then eight bytes of length and type before
        // each of the two chunks, and the padded chunks themselves.
        u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + b.size()));
        u32(static_cast<uint32_t>(text.size()));
        u32(0x4E4F534A);  // JSON
        out.insert(out.end(), text.begin(), text.end());
        u32(static_cast<uint32_t>(b.size()));
        u32(0x004E4942);  // BIN
        out.insert(out.end(), b.begin(), b.end());
        return out;
    }
};

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A right-handed triangle facing +z (counter-clockwise seen from +z), at z = 2,
// under a node moved and turned a quarter about +y.
Doc Triangle() {
    // Positions, normals and indices become accessors 0, 1 and 2, taking 36, 36 and 6 bytes. The
    // problem texts expected further down quote these numbers, so adding data here changes them.
    Doc d;
    const int pos = d.Floats({0, 0, 2, 1, 0, 2, 0, 1, 2}, "VEC3", 3);
    const int nrm = d.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3);
    // The element type is spelled out because it cannot be deduced from a braced list.
    const int idx = d.Accessor<uint16_t>({0, 1, 2}, "SCALAR", kUshort, 1);
    d.j["meshes"] = {{{"name", "Tri"},
                      {"primitives", {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}}}, {"indices", idx}}}}}};
    // A rotation is stored as x, y, z, w. A quarter turn about y has the sine and the cosine of 45
    // degrees in y and w, and both are the root of one half.
    const float h = std::sqrt(0.5f);
    d.j["nodes"] = {{{"name", "Tri"}, {"mesh", 0}, {"translation", {1, 2, 3}}, {"rotation", {0, h, 0, h}}}};
    d.j["scenes"] = {{{"nodes", {0}}}};
    d.j["scene"] = 0;
    return d;
}

// A body mesh skinned to two joints (Hip, then Knee below it), a material
// with a picture, and a walk clip.
Doc Rig() {
    Doc d;
    const int pos = d.Floats({0, 0, 0, 1, 0, 0, 0, 1, 1}, "VEC3", 3);
    // Four joint slots per vertex, which count within the skin's joint list and not among the
    // nodes. The first vertex follows joint 0, the second joint 1, and the third both of them.
    const int joints = d.Accessor<uint8_t>({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4", kUbyte, 4);
    // The third vertex has weights 2 and 2 on purpose: they add up to 4, so the reader has to
    // scale them to 0.5 and 0.5.
    const int weights = d.Floats({1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 0, 0}, "VEC4", 4);
    const int idx = d.Accessor<uint16_t>({0, 1, 2}, "SCALAR", kUshort, 1);
    // Inverses of the joints' bind poses: Hip at (0, 1, 0), Knee at (0, 1, 1).
    const int ibm = d.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, -1, 1},
                             "MAT4", 16);
    const std::vector<uint8_t> png = PngBytes();
    // A view with no accessor. From here on an accessor's index is one behind that of its view.
    const int pngView = d.View(png.data(), png.size());
    const int times = d.Floats({0, 0.5f, 1.5f}, "SCALAR", 1);
    const int moves = d.Floats({0, 0, 1, 0, 0, 2, 0, 0, 3}, "VEC3", 3);
    const int stepTimes = d.Floats({0, 1}, "SCALAR", 1);
    // The unturned pose at 0 s, then half a turn about y at 1 s.
    const int turns = d.Floats({0, 0, 0, 1, 0, 1, 0, 0}, "VEC4", 4);
    const int weightValues = d.Floats({0, 1}, "SCALAR", 1);
    d.j["meshes"] = {{{"name", "Body"},
                      {"primitives",
                       {{{"attributes", {{"POSITION", pos}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                         {"indices", idx},
                         {"material", 0}}}}}};
    d.j["images"] = {{{"name", "Skin"}, {"bufferView", pngView}, {"mimeType", "image/png"}}};
    d.j["textures"] = {{{"source", 0}}};
    d.j["materials"] = {{{"name", "Cloth"},
                         {"pbrMetallicRoughness",
                          {{"baseColorFactor", {0.5, 0.25, 1, 1}}, {"baseColorTexture", {{"index", 0}}}}},
                         {"emissiveFactor", {0, 0.5, 0}},
                         {"alphaMode", "MASK"},
                         {"alphaCutoff", 0.25},
                         {"doubleSided", true}}};
    // Joint 0 of the skin is node 1 and joint 1 is node 2. The matrices in `ibm` go by the same
    // order.
    d.j["skins"] = {{{"name", "Legs"}, {"joints", {1, 2}}, {"skeleton", 1}, {"inverseBindMatrices", ibm}}};
    // The root is the last node and comes after its children, so the tree cannot be built by
    // assuming that parents come first.
    d.j["nodes"] = {{{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                    {{"name", "Hip"}, {"translation", {0, 1, 0}}, {"children", {2}}},
                    {{"name", "Knee"}, {"translation", {0, 0, 1}}},
                    {{"name", "Rig"}, {"children", {0, 1}}}};
    // No default scene is named here, unlike in Triangle; the root must still be found.
    d.j["scenes"] = {{{"nodes", {3}}}};
    // Three channels, of which the last drives morph weights. It is valid glTF, so the reader has
    // to drop it without reporting a problem.
    d.j["animations"] = {
        {{"name", "Walk"},
         {"samplers",
          {{{"input", times}, {"output", moves}},
           {{"input", stepTimes}, {"output", turns}, {"interpolation", "STEP"}},
           {{"input", stepTimes}, {"output", weightValues}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "translation"}}}},
           {{"sampler", 1}, {"target", {{"node", 1}, {"path", "rotation"}}}},
           {{"sampler", 2}, {"target", {{"node", 0}, {"path", "weights"}}}}}}}};
    return d;
}

::testing::AssertionResult Near(Vector3 a, Vector3 b) {
    if (Vector3::Distance(a, b) < 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << platform::ToText(a) << " is not " << platform::ToText(b);
}

class GltfModelTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dir = fs::temp_directory_path() /
              ("nyx-gltf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        fs::remove_all(dir);
    }
    // Binary mode keeps line ends as they are, so the file holds exactly the bytes given.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    void Write(const std::string& name, const std::vector<uint8_t>& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                          static_cast<std::streamsize>(b.size()));
    }
    // Reads from memory without a folder, so files beside the document are out of reach. The name
    // given makes the model's name "t" and stands at the front of its problem texts.
    std::unique_ptr<GltfModel> FromText(const std::string& text) { return platform::ReadGltf(Bytes(text), "t.gltf"); }

    fs::path dir;
};

TEST_F(GltfModelTest, RightHandedTriangleComesOutMirroredInXAndStillFacingFront) {
    auto model = FromText(Triangle().Gltf());
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->problems.empty());
    ASSERT_EQ(model->meshes.size(), 1u);
    const platform::Mesh& m = *model->meshes[0];
    EXPECT_EQ(m.name(), "Tri");
    EXPECT_EQ(m.Validate(), "");
    ASSERT_EQ(m.vertices.size(), 3u);
    // The file has (1, 0, 2) here. The x axis is flipped on the way in, while the normal along z
    // stays as it was.
    EXPECT_TRUE(Near(m.vertices[1], {-1, 0, 2}));
    EXPECT_TRUE(Near(m.normals[0], {0, 0, 1}));
    // The engine's front is the side its corners run clockwise from: the
    // face normal of the reordered corners is the mirrored file normal.
    ASSERT_EQ(m.indices.size(), 3u);
    // Flipping x alone would turn the face around: the corners in file order would now give a
    // normal of (0, 0, -1). Swapping two corners of the triangle brings it back to (0, 0, 1).
    const Vector3 a = m.vertices[m.indices[0]], b = m.vertices[m.indices[1]], c = m.vertices[m.indices[2]];
    EXPECT_TRUE(Near(Vector3::Cross(b - a, c - a).Normalized(), {0, 0, 1}));

    // A quarter turn about +y takes glTF's -x to +z; mirrored, the engine's +x
    // goes to +z.
    const platform::GltfNode& n = model->nodes[0];
    EXPECT_TRUE(Near(n.position, {-1, 2, 3}));
    EXPECT_TRUE(Near(n.rotation * Vector3(1, 0, 0), {0, 0, 1}));

    // The same pose given as a matrix comes out the same.
    Doc d = Triangle();
    // A glTF node has either a matrix or separate translation, rotation and scale, so the separate
    // ones are taken out first.
    d.j["nodes"][0].erase("translation");
    d.j["nodes"][0].erase("rotation");
    // Column by column: x goes to -z, y stays, z goes to x, and the last column moves by (1, 2,
    // 3). That is the same quarter turn and offset as before.
    d.j["nodes"][0]["matrix"] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    auto fromMatrix = FromText(d.Gltf());
    ASSERT_TRUE(fromMatrix);
    EXPECT_TRUE(Near(fromMatrix->nodes[0].position, {-1, 2, 3}));
    EXPECT_TRUE(Near(fromMatrix->nodes[0].rotation * Vector3(1, 0, 0), {0, 0, 1}));
    EXPECT_TRUE(Near(fromMatrix->nodes[0].rotation * Vector3(0, 1, 0), {0, 1, 0}));
    // The matrix holds no scale, so splitting it must give exactly one on each axis, with no sign
    // left over from the mirroring.
    EXPECT_TRUE(Near(fromMatrix->nodes[0].scale, {1, 1, 1}));
}

TEST_F(GltfModelTest, ReadsNodeTreeSkinMaterialAndClip) {
    auto model = FromText(Rig().Gltf());
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->problems.empty()) << model->problems.front();
    EXPECT_EQ(model->name(), "t");

    ASSERT_EQ(model->nodes.size(), 4u);
    EXPECT_EQ(model->roots, std::vector<int>{3});
    EXPECT_EQ(model->nodes[3].children, (std::vector<int>{0, 1}));
    // The file lists only children; the reader works out the parent from Hip's list.
    EXPECT_EQ(model->nodes[2].parent, 1);
    EXPECT_EQ(model->nodes[2].name, "Knee");

    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{1, 2}));
    EXPECT_EQ(model->skins[0].skeleton, 1);
    const platform::Mesh& m = *model->meshes[0];
    EXPECT_TRUE(m.skinned());
    EXPECT_EQ(m.Validate(), "");
    ASSERT_EQ(m.bindposes.size(), 2u);
    EXPECT_TRUE(Near(m.bindposes[1].GetPosition(), {0, -1, -1}));
    EXPECT_EQ(m.boneWeights[2], platform::Vector4(0.5f, 0.5f, 0, 0));  // weights scaled to sum to one

    ASSERT_EQ(model->materials.size(), 1u);
    const platform::Material& mat = *model->materials[0];
    EXPECT_EQ(mat.color, platform::Color(0.5f, 0.25f, 1, 1));
    // The file's emissive factor has three numbers, and the alpha is filled in as 1.
    EXPECT_EQ(mat.emissionColor, platform::Color(0, 0.5f, 0, 1));
    EXPECT_EQ(mat.renderMode, platform::MaterialRenderMode::Cutout);
    EXPECT_FLOAT_EQ(mat.alphaCutoff, 0.25f);
    EXPECT_TRUE(mat.doubleSided);
    ASSERT_EQ(model->textures.size(), 1u);
    // The material refers to the texture the model owns, so the model has to stay alive as long as
    // the material is drawn with it.
    EXPECT_EQ(mat.mainTexture.Get(), model->textures[0].get());
    ASSERT_TRUE(model->textures[0]->pixels());
    // The second pixel of the first row is green, which shows that the picture was decoded with
    // neither its rows nor its columns flipped.
    EXPECT_EQ(model->textures[0]->pixels()->At(1, 0), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(model->meshMaterials[0], std::vector<int>{0});

    // The morph weights channel is left out; the others come in engine space.
    const platform::AnimationClipData* walk = model->FindClip("Walk");
    ASSERT_TRUE(walk);
    EXPECT_EQ(model->FindClip("Run"), nullptr);
    // The length comes from the latest key of the clip: the movement ends at 1.5 s, the turn
    // already at 1 s.
    EXPECT_FLOAT_EQ(walk->length, 1.5f);
    ASSERT_EQ(walk->channels.size(), 2u);
    const platform::ClipChannel& move = walk->channels[0];
    EXPECT_EQ(move.node, 2);
    EXPECT_EQ(move.target, platform::ClipTarget::Position);
    EXPECT_EQ(move.interpolation, platform::ClipInterpolation::Linear);
    EXPECT_EQ(move.times, (std::vector<float>{0, 0.5f, 1.5f}));
    // Positions are kept in four numbers too, with the last one zero.
    EXPECT_EQ(move.values[2], platform::Vector4(0, 0, 3, 0));
    const platform::ClipChannel& turn = walk->channels[1];
    EXPECT_EQ(turn.target, platform::ClipTarget::Rotation);
    EXPECT_EQ(turn.interpolation, platform::ClipInterpolation::Step);
    // Mirroring in x turns the sign of a rotation's y and z, so (0, 1, 0, 0) becomes (0, -1, 0,
    // 0).
    EXPECT_EQ(turn.values[1], platform::Vector4(0, -1, 0, 0));
}

TEST_F(GltfModelTest, InstantiatesTheTreeWithBonesWiredInBindPose) {
    auto owned = FromText(Rig().Gltf());
    ASSERT_TRUE(owned);
    // The engine takes over the model, and `owned` is empty afterwards. The objects made below
    // point into the model's meshes and materials, which is why it is handed over before they are
    // made.
    auto* model = static_cast<GltfModel*>(engine->AddAsset(std::move(owned)));
    platform::SceneObject* holder = engine->CreateObject("Holder");
    platform::SceneObject* top = platform::InstantiateGltf(*engine, *model, holder);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->name(), "t");
    EXPECT_EQ(top->parent(), holder);
    ASSERT_EQ(top->children().size(), 1u);
    platform::SceneObject* rig = top->children()[0];
    EXPECT_EQ(rig->name(), "Rig");
    ASSERT_EQ(rig->children().size(), 2u);
    // The children come in the order of the node's own list, which is 0 and then 1, so Body is
    // first.
    platform::SceneObject* body = rig->children()[0];
    platform::SceneObject* hip = rig->children()[1];
    platform::SceneObject* knee = hip->FindChild("Knee");
    ASSERT_TRUE(knee);
    // Hip's (0, 1, 0) plus Knee's own (0, 0, 1).
    EXPECT_TRUE(Near(knee->transform().position(), {0, 1, 1}));

    auto* skinned = body->GetComponent<platform::SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    // A skinned mesh gets the skinned renderer in place of the plain one, not in addition to it.
    EXPECT_EQ(body->GetComponent<platform::MeshRenderer>(), nullptr);
    EXPECT_EQ(skinned->sharedMesh.Get(), model->meshes[0].get());
    ASSERT_EQ(skinned->bones.size(), 2u);
    EXPECT_EQ(skinned->bones[0].Get(), hip);
    EXPECT_EQ(skinned->bones[1].Get(), knee);
    // The root bone is the node named as the skin's skeleton, here Hip.
    EXPECT_EQ(skinned->rootBone.Get(), hip);
    EXPECT_EQ(skinned->sharedMaterial(), model->materials[0].get());
    // In bind pose every joint's world matrix undoes its inverse bind matrix.
    for (const Matrix4x4& j : skinned->jointMatrices()) {
        // For Knee, the world position (0, 1, 1) and the inverse's (0, -1, -1) cancel out, so an
        // unmoved skeleton leaves the vertices where they are.
        for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(j.m[k], Matrix4x4::Identity().m[k], 1e-5f);
    }

    // A plain mesh gets a plain renderer, with the default material.
    auto tri = FromText(Triangle().Gltf());
    auto* triModel = static_cast<GltfModel*>(engine->AddAsset(std::move(tri)));
    platform::SceneObject* triTop = platform::InstantiateGltf(*engine, *triModel);
    EXPECT_EQ(triTop->parent(), nullptr);
    auto* plain = triTop->children()[0]->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(plain);
    // The triangle names no material, yet its one part still gets a slot. The slot is empty, and
    // the null asset stands for the default.
    EXPECT_EQ(plain->sharedMaterials.size(), 1u);
    EXPECT_EQ(plain->sharedMaterial(), nullptr);
}

TEST_F(GltfModelTest, ReadsGltfWithBinAndPngBesideItAndGlb) {
    Doc d = Rig();
    // Swaps the picture inside the buffer for a file name. The old view stays in the buffer but no
    // image uses it any more.
    d.j["images"] = {{{"name", "Skin"}, {"uri", "skin.png"}}};
    Write("rig.gltf", d.Gltf("rig.bin"));
    Write("rig.bin", d.bin);
    Write("skin.png", PngBytes());
    auto gltf = platform::ReadGltfFile((dir / "rig.gltf").string());
    ASSERT_TRUE(gltf);
    EXPECT_TRUE(gltf->problems.empty()) << gltf->problems.front();
    EXPECT_EQ(gltf->name(), "rig");
    EXPECT_EQ(gltf->textures.size(), 1u);
    EXPECT_EQ(gltf->meshes[0]->vertices.size(), 3u);

    Write("rig.glb", Rig().Glb());
    auto glb = platform::ReadGltfFile((dir / "rig.glb").string());
    ASSERT_TRUE(glb);
    EXPECT_TRUE(glb->problems.empty()) << glb->problems.front();
    // The two containers carry the same data, so the meshes must match exactly, without a
    // tolerance.
    EXPECT_EQ(glb->meshes[0]->vertices, gltf->meshes[0]->vertices);
    EXPECT_EQ(glb->meshes[0]->indices, gltf->meshes[0]->indices);
    EXPECT_EQ(glb->textures.size(), 1u);
    EXPECT_EQ(glb->clips.size(), 1u);

    // From memory with no folder given, no file beside it is opened.
    const std::string text = d.Gltf("rig.bin");
    // The geometry lies in the buffer, so without it there is no model at all. A missing picture,
    // in contrast, is just a problem in the list.
    EXPECT_EQ(platform::ReadGltf(Bytes(text), "rig.gltf"), nullptr);
}

// Each row breaks a good file one way: the part is reported with the file's
// name and its place, and the rest of the file is still read.
TEST_F(GltfModelTest, BrokenPartsAreReportedAndSkipped) {
    struct Row {
        const char* name;
        // Builds a fresh broken document on every call. The loop below calls it twice, once to
        // read it and once to count its meshes.
        std::function<Doc()> make;
        std::string problem;
    };
    // Wraps a change to Rig as a factory. The change is captured by value because the parameter is
    // gone when the factory is called later.
    auto rig = [](std::function<void(Doc&)> f) {
        return [f] {
            Doc d = Rig();
            f(d);
            return d;
        };
    };
    auto tri = [](std::function<void(Doc&)> f) {
        return [f] {
            Doc d = Triangle();
            f(d);
            return d;
        };
    };
    // The numbers in the texts follow from the documents. Triangle has accessors 0 to 2, so one
    // added by a row is number 3. Four positions need 48 bytes where the view has 36. The buffer
    // is 78 bytes long, far short of a view of 4000. Rig has four nodes, so 7, 8 and 9 lie
    // outside, and its two matrices do not suffice for three joints.
    const std::vector<Row> rows = {
        {"index out of range", tri([](Doc& d) {
             // Three vertices allow indices 0 to 2; the 5 stands at place 2 of the list, counted
             // from zero.
             d.j["meshes"][0]["primitives"][0]["indices"] = d.Accessor<uint16_t>({0, 1, 5}, "SCALAR", kUshort, 1);
         }),
         "mesh 0 \"Tri\" primitive 0: index 5 at 2 is out of range (3 vertices)"},
        {"accessor out of range", tri([](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; }),
         "mesh 0 \"Tri\" primitive 0: accessor 99 is out of range (3 accessors)"},
        {"wrong element type", tri([](Doc& d) {
             d.j["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = d.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2);
         }),
         "mesh 0 \"Tri\" primitive 0: accessor 3 has 2 values per element, not 3"},
        {"accessor past its view", tri([](Doc& d) { d.j["accessors"][0]["count"] = 4; }),
         "mesh 0 \"Tri\" primitive 0: accessor 0 reads past the end of buffer view 0"},
        {"view past its buffer", tri([](Doc& d) { d.j["bufferViews"][0]["byteLength"] = 4000; }),
         "mesh 0 \"Tri\" primitive 0: buffer view 0 lies past the end of buffer 0 (78 bytes)"},
        {"not triangles", tri([](Doc& d) { d.j["meshes"][0]["primitives"][0]["mode"] = 0; }),
         "mesh 0 \"Tri\" primitive 0: mode 0 is not a triangle list"},
        {"no positions", tri([](Doc& d) { d.j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
         "mesh 0 \"Tri\" primitive 0: it has no positions"},
        {"material out of range", tri([](Doc& d) { d.j["meshes"][0]["primitives"][0]["material"] = 4; }),
         "mesh 0 \"Tri\" primitive 0: material 4 is out of range (0 materials)"},
        {"node mesh out of range", tri([](Doc& d) { d.j["nodes"][0]["mesh"] = 2; }),
         "node 0 \"Tri\": mesh 2 is out of range (1 meshes)"},
        {"child out of range", rig([](Doc& d) { d.j["nodes"][2]["children"] = {7}; }),
         "node 2 \"Knee\": child 7 is out of range (4 nodes)"},
        {"two parents", rig([](Doc& d) { d.j["nodes"][0]["children"] = {2}; }),
         "node 1 \"Hip\": child 2 already has a parent"},
        {"parent loop", rig([](Doc& d) { d.j["nodes"][2]["children"] = {1}; d.j["nodes"][3]["children"] = {0}; }),
         "node 1 \"Hip\": it is its own ancestor; cut from node 2"},
        {"scene root out of range", tri([](Doc& d) { d.j["scenes"][0]["nodes"] = {0, 3}; }),
         "scene 0: node 3 is out of range (1 nodes)"},
        {"missing image", rig([](Doc& d) { d.j["images"] = {{{"uri", "gone.png"}}}; }),
         "image 0: cannot read \"gone.png\""},
        {"undecodable image", rig([](Doc& d) {
             const std::string junk = "not a picture";
             // The view itself is valid, so the failure lies in decoding the picture and not in
             // finding its bytes.
             d.j["images"][0]["bufferView"] = d.View(junk.data(), junk.size());
         }),
         "image 0 \"Skin\": cannot decode the picture"},
        {"texture out of range",
         rig([](Doc& d) { d.j["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"] = 3; }),
         "material 0 \"Cloth\": texture 3 is out of range (1 textures)"},
        {"too many joints", rig([](Doc& d) { d.j["skins"][0]["joints"] = std::vector<int>(129, 1); }),
         "skin 0 \"Legs\": it has 129 joints, more than the 128 a mesh can be drawn with"},
        {"joint node out of range", rig([](Doc& d) { d.j["skins"][0]["joints"] = {1, 9}; }),
         "skin 0 \"Legs\": joint node 9 is out of range (4 nodes)"},
        {"vertex joint past the skin", rig([](Doc& d) { d.j["skins"][0]["joints"] = {1}; }),
         "node 0 \"Body\": mesh 0 uses joint 1 but skin 0 has 1 joints"},
        {"too few bind matrices", rig([](Doc& d) { d.j["skins"][0]["joints"] = {1, 2, 3}; }),
         "skin 0 \"Legs\": 2 inverse bind matrices for 3 joints"},
        {"clip node out of range", rig([](Doc& d) { d.j["animations"][0]["channels"][0]["target"]["node"] = 8; }),
         "animation 0 \"Walk\" channel 0: node 8 is out of range (4 nodes)"},
        {"clip sampler out of range", rig([](Doc& d) { d.j["animations"][0]["channels"][1]["sampler"] = 5; }),
         "animation 0 \"Walk\" channel 1: sampler 5 is out of range (3 samplers)"},
        {"clip keys go back", rig([](Doc& d) {
             // Still three keys for the three values, so the order of the times is the one thing
             // wrong.
             d.j["animations"][0]["samplers"][0]["input"] = d.Floats({0, 2, 1}, "SCALAR", 1);
         }),
         "animation 0 \"Walk\" channel 0: key 2 goes back in time"},
        {"clip values short", rig([](Doc& d) {
             // Three floats make a single VEC3, against three key times.
             d.j["animations"][0]["samplers"][0]["output"] = d.Floats({0, 0, 1}, "VEC3", 3);
         }),
         "animation 0 \"Walk\" channel 0: 1 values for 3 keys"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new capture for each row, so a warning from an earlier row cannot satisfy the check.
        platform::LogCapture capture;
        auto model = FromText(row.make().Gltf());
        ASSERT_TRUE(model);
        const std::string expected = "[glTF] t.gltf: " + row.problem;
        // Exactly one problem: the damage must not set off further reports in the parts that refer
        // to the broken one.
        ASSERT_EQ(model->problems.size(), 1u) << (model->problems.empty() ? "" : model->problems.front());
        // Compares just the beginning, so the reader may add more detail after the expected text.
        EXPECT_EQ(model->problems[0].substr(0, expected.size()), expected);
        EXPECT_TRUE(capture.Contains(platform::LogLevel::Warning, model->problems[0]));
        // What the problem did not touch is still there.
        EXPECT_FALSE(model->nodes.empty());
        // A mesh keeps its place even when its only primitive was dropped. Nodes refer to meshes
        // by index, and a shorter list would make those indices point at the wrong mesh.
        EXPECT_EQ(model->meshes.size(), row.make().j["meshes"].size());
    }
}

TEST_F(GltfModelTest, SkippedPartsLeaveAUsableModel) {
    // A skin that cannot be used leaves its mesh drawn as it is.
    Doc d = Rig();
    d.j["skins"][0]["joints"] = std::vector<int>(129, 1);
    auto model = FromText(d.Gltf());
    ASSERT_TRUE(model);
    // The node's link to the skin is cut as well, so instantiating it does not look for bones.
    EXPECT_EQ(model->nodes[0].skin, -1);
    EXPECT_FALSE(model->meshes[0]->skinned());
    auto* m = static_cast<GltfModel*>(engine->AddAsset(std::move(model)));
    platform::SceneObject* top = platform::InstantiateGltf(*engine, *m);
    // From the top object down to Rig and then to Body, which now has a plain renderer.
    EXPECT_TRUE(top->children()[0]->children()[0]->GetComponent<platform::MeshRenderer>());

    // A broken primitive drops out; the good one beside it stays, whole.
    Doc two = Triangle();
    auto prim = two.j["meshes"][0]["primitives"][0];
    auto bad = prim;
    bad["indices"] = two.Accessor<uint16_t>({0, 1, 9}, "SCALAR", kUshort, 1);
    // The broken primitive goes first, so the good one survives only if the reader carries on
    // after a failure.
    two.j["meshes"][0]["primitives"] = {bad, prim};
    auto kept = FromText(two.Gltf());
    ASSERT_TRUE(kept);
    // Three vertices and not six: the dropped primitive leaves none behind that would shift the
    // indices of the next one.
    EXPECT_EQ(kept->meshes[0]->vertices.size(), 3u);
    EXPECT_EQ(kept->meshes[0]->subMeshCount(), 1u);
    EXPECT_EQ(kept->meshes[0]->Validate(), "");
    // The material list shrinks along with the parts of the mesh, so that the two still match
    // entry by entry.
    EXPECT_EQ(kept->meshMaterials[0].size(), 1u);
}

// A node's extras may carry the tag its object gets (how a model marks where
// equipment is held); anything but a text there is reported and ignored.
TEST_F(GltfModelTest, ATagInANodesExtrasTagsItsObject) {
    Doc d = Rig();
    // Three cases in one model: a text on Knee, a number on Hip, and extras without a tag on Rig.
    // The single problem expected below shows that the last case is not a fault.
    d.j["nodes"][2]["extras"] = {{"tag", "EquipSlot Weapon"}};
    d.j["nodes"][1]["extras"] = {{"tag", 7}};
    d.j["nodes"][3]["extras"] = {{"note", "no tag here"}};
    auto owned = FromText(d.Gltf());
    ASSERT_TRUE(owned);
    ASSERT_EQ(owned->problems.size(), 1u);
    EXPECT_NE(owned->problems[0].find("Hip"), std::string::npos) << owned->problems[0];
    EXPECT_NE(owned->problems[0].find("tag"), std::string::npos) << owned->problems[0];
    EXPECT_EQ(owned->nodes[2].tag, "EquipSlot Weapon");
    EXPECT_EQ(owned->nodes[1].tag, "");

    auto* model = static_cast<GltfModel*>(engine->AddAsset(std::move(owned)));
    platform::SceneObject* top = platform::InstantiateGltf(*engine, *model);
    ASSERT_TRUE(top);
    platform::SceneObject* rig = top->children()[0];
    platform::SceneObject* hip = rig->children()[1];
    platform::SceneObject* knee = hip->FindChild("Knee");
    ASSERT_TRUE(knee);
    EXPECT_EQ(knee->tag(), "EquipSlot Weapon");
    // An ignored tag is stored as an empty text, and the object then keeps the tag it is created
    // with.
    EXPECT_EQ(hip->tag(), "Untagged");
    EXPECT_EQ(rig->tag(), "Untagged");
}

// A file that cannot be read as glTF at all gives no model and one error line.
TEST_F(GltfModelTest, UnreadableFilesGiveNoModel) {
    struct Row {
        const char* name;
        // Puts the row's files into the test's folder just before the read; the first row writes
        // nothing because the absent file is its case.
        std::function<void()> write;
        std::string file;
        std::string fragment;  // of the reason
    };
    const std::vector<Row> rows = {
        {"no such file", [] {}, "none.gltf", "cannot open it"},
        {"empty", [&] { Write("empty.gltf", std::string()); }, "empty.gltf", "it is empty"},
        {"not JSON", [&] { Write("junk.gltf", std::string("{ nope")); }, "junk.gltf", "parse error"},
        {"buffer missing", [&] { Write("lost.gltf", Triangle().Gltf("lost.bin")); }, "lost.gltf", "lost.bin"},
        {"buffer short", [&] {
             Write("short.gltf", Triangle().Gltf("short.bin"));
             // Three bytes, where the document declares 78.
             Write("short.bin", std::string("abc"));
         },
         "short.gltf", "short.bin"},
        {"buffer outside the folder", [&] {
             fs::create_directories(dir / "inner");
             Doc d = Triangle();
             // The file exists and is complete, so the read fails because of where it lies and not
             // because it is absent.
             Write("outside.bin", d.bin);
             Write("inner/outside.gltf", d.Gltf("../outside.bin"));
         },
         "inner/outside.gltf", "outside.bin"},
        {"broken glb", [&] {
             std::vector<uint8_t> glb = Triangle().Glb();
             // The header still states the full length, which no longer agrees with the bytes that
             // are there.
             glb.resize(glb.size() / 2);
             Write("half.glb", glb);
         },
         "half.glb", "binary"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.write();
        platform::LogCapture capture;
        const std::string path = (dir / row.file).string();
        EXPECT_EQ(platform::ReadGltfFile(path), nullptr);
        const auto errors = capture.Messages(platform::LogLevel::Error);
        // One line per failed file, so the same cause is not logged again on the way out.
        ASSERT_EQ(errors.size(), 1u);
        const std::string expected = "[glTF] " + path + ": file: ";
        EXPECT_EQ(errors[0].substr(0, expected.size()), expected) << errors[0];
        // Checks a fragment of the reason and leaves the rest of the wording open, some of which,
        // such as the parse error, depends on the JSON parser.
        EXPECT_NE(errors[0].find(row.fragment), std::string::npos) << errors[0];
    }
}

}  // namespace
}  // namespace platformtest
