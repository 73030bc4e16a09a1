// Scenes and blueprints of a content folder placing glTF models beside their
// own shapes, lights and cameras: the model read once and kept, its objects
// found by path, and a model that cannot be placed reported and skipped.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/content/Content.h"
#include "platform/content/GltfModel.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "tests/platform/Probe.h"

namespace platformtest {
namespace {

namespace fs = std::filesystem;
using namespace platform;

// One red triangle in a node named "Tri", its buffer inline.
std::string TriangleGltf() {
    // The positions take 36 bytes and the indices 6; the two extra bytes bring the buffer to 44, a
    // multiple of four. They stay zero because the vector is value-initialised, and no buffer view
    // covers them.
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t idx[3] = {0, 1, 2};
    std::vector<uint8_t> bin(sizeof pos + sizeof idx + 2);
    std::memcpy(bin.data(), pos, sizeof pos);
    std::memcpy(bin.data() + sizeof pos, idx, sizeof idx);
    Json j = {
        {"asset", {{"version", "2.0"}}},
        {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64Encode(bin)}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", sizeof pos}},
          {{"buffer", 0}, {"byteOffset", sizeof pos}, {"byteLength", sizeof idx}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"},
           {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"materials", {{{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}}},
        {"meshes", {{{"name", "Tri"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
        {"nodes", {{{"name", "Tri"}, {"mesh", 0}}}},
        {"scenes", {{{"nodes", {0}}}}},
        {"scene", 0},
    };
    return j.dump();
}

// Gives each test its own content folder with one good model and one material, and leaves the
// scene to the test. A test writes any further files first, then calls Open, which loads the scene
// at once.
class ContentModelTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The folder is named after the running test, so tests do not see each other's files.
        // Whatever an earlier run left there is removed before the subfolders are made, as Write
        // does not create folders.
        dir = fs::temp_directory_path() /
              ("nyx-contentmodel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "models");
        fs::create_directories(dir / "assets");
        Write("models/statue.gltf", TriangleGltf());
        Write("assets/Stone.json", R"({"type": "Engine.Material", "fields": {"color": [0.5, 0.5, 0.5, 1]}})");
    }
    void TearDown() override {
        // The base fixture is torn down first, while the folder still exists. The error code
        // overload then keeps a failed removal from throwing out of the teardown.
        PlatformTest::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read on the next line. The subfolder in `rel` has to exist already.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    // Opens the folder with one scene and, when given, one blueprint, and loads the scene.
    Content& Open(const std::string& sceneObjects, const std::string& blueprint = {}) {
        Write("scenes/Room.json", R"({"objects": )" + sceneObjects + "}");
        // The manifest is left without its closing brace so that the blueprint list can still be
        // appended; the brace is added when content.json is written.
        std::string manifest = R"({"scenes": ["scenes/Room.json"], "assets": ["assets/Stone.json"])";
        if (!blueprint.empty()) {
            Write("Statue.json", blueprint);
            manifest += R"(, "blueprints": ["Statue.json"])";
        }
        Write("content.json", manifest + "}");
        content = &engine->AddService<Content>(*engine);
        std::string error;
        EXPECT_TRUE(content->Open(dir.string(), error)) << error;
        const Content::SceneEntry* entry = content->SceneAt(0);
        EXPECT_NE(entry, nullptr);
        // The checks here are EXPECTs because the ASSERT macros return without a value, which this
        // function cannot do. The test therefore runs on after a failure, and the entry needs its
        // own null check before it is used.
        if (entry) {
            EXPECT_NE(content->LoadScene(*entry, false), nullptr);
        }
        return *content;
    }

    // Picks the glTF models out of all the engine's assets by their dynamic type. The length of
    // the result tells how often a model was read and kept, which is what the tests count.
    std::vector<GltfModel*> Models() const {
        std::vector<GltfModel*> out;
        for (const auto& a : engine->assets()) {
            if (auto* m = dynamic_cast<GltfModel*>(a.get())) out.push_back(m);
        }
        return out;
    }

    fs::path dir;
    Content* content = nullptr;
};

TEST_F(ContentModelTest, ModelsShapesLightsAndCamerasComeFromTheSceneFile) {
    // "Statue 2" spells the same file as models/../models/statue.gltf, so the count of one model
    // below also shows that two spellings of a path lead to one asset. Its rootBone names an
    // object that comes out of the first statue's model, so it can be resolved only once that
    // model has been placed.
    Content& c = Open(R"([
        {"name": "Statue", "position": [1, 0, 2], "model": "models/statue.gltf"},
        {"name": "Statue 2", "model": "models/../models/statue.gltf",
         "components": [{"type": "Engine.SkinnedMeshRenderer", "fields": {"rootBone": {"object": "Statue/statue/Tri"}}}]},
        {"name": "Block", "components": [{"type": "Engine.MeshRenderer",
            "fields": {"primitive": "Box", "sharedMaterials": [{"asset": "Stone"}], "castShadows": false}}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Engine.Light",
            "fields": {"type": "Directional", "shadows": "Soft", "intensity": 0.8, "color": [1, 0.9, 0.8, 1]}}]},
        {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Engine.Camera",
            "fields": {"fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}}]}
    ])");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(c.errors().empty()) << c.errors().front();

    // Read once, kept as an asset, placed twice below the objects naming it.
    ASSERT_EQ(Models().size(), 1u);
    for (const char* name : {"Statue", "Statue 2"}) {
        SCOPED_TRACE(name);
        SceneObject* o = engine->Find(name);
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->children().size(), 1u);
        // Placing a model adds one object named after the file without its extension, and the
        // file's root nodes hang below that. The path is thus Statue, statue, Tri.
        SceneObject* top = o->children()[0];
        EXPECT_EQ(top->name(), "statue");
        ASSERT_EQ(top->children().size(), 1u);
        auto* r = top->children()[0]->GetComponent<MeshRenderer>();
        ASSERT_NE(r, nullptr);
        // Both placements point at the very mesh the asset owns, so placing a model again does not
        // copy its geometry.
        EXPECT_EQ(r->sharedMesh.Get(), Models()[0]->meshes[0].get());
        ASSERT_NE(r->sharedMaterial(), nullptr);
        EXPECT_EQ(r->sharedMaterial()->color, Color(1, 0, 0, 1));
    }
    // There are two objects named Tri. This position is that of "Statue", since the node has no
    // translation of its own, so Find returned the one from the first statue.
    EXPECT_EQ(engine->Find("Tri")->transform().position(), Vector3(1, 0, 2));
    // The model's objects are found by path like the file's own.
    auto* skin = engine->Find("Statue 2")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skin->rootBone.Get(), engine->Find("Statue")->children()[0]->children()[0]);

    auto* block = engine->Find("Block")->GetComponent<MeshRenderer>();
    EXPECT_EQ(block->primitive, PrimitiveType::Box);
    // Stone.json holds no name, so the asset is known by its file name without the extension.
    EXPECT_EQ(block->sharedMaterial(), engine->FindAsset("Stone"));
    EXPECT_FALSE(block->castShadows);
    auto* sun = engine->Find("Sun")->GetComponent<Light>();
    EXPECT_EQ(sun->type, LightType::Directional);
    EXPECT_EQ(sun->shadows, LightShadows::Soft);
    EXPECT_FLOAT_EQ(sun->intensity, 0.8f);
    Camera* eye = Camera::main(*engine);
    ASSERT_NE(eye, nullptr);
    EXPECT_FLOAT_EQ(eye->fieldOfView, 50);
    EXPECT_EQ(eye->clearFlags, CameraClearFlags::SolidColor);
}

TEST_F(ContentModelTest, ModelsThatCannotBePlacedAreReportedAndSkipped) {
    // Has to be written before Open, which reads the models while it loads the scene.
    Write("models/broken.gltf", "{ not json");
    Content& c = Open(R"([
        {"name": "Missing", "model": "models/none.gltf"},
        {"name": "Broken", "model": "models/broken.gltf"},
        {"name": "Up", "model": "../statue.gltf"},
        {"name": "Rooted", "model": "/etc/statue.gltf"},
        {"name": "Number", "model": 5},
        {"name": "Empty", "model": ""},
        {"name": "Fine", "model": "models/statue.gltf"}
    ])");
    const std::string file = (dir / "scenes/Room.json").string();
    // The whole list is compared, so the order of the objects, the index in each message and the
    // absence of an error for "Fine" at index 6 are checked as well. A file that is absent and one
    // that does not parse share a message, as do a number and an empty text.
    const std::vector<std::string> expected = {
        file + ": objects[0].model: the model models/none.gltf cannot be read",
        file + ": objects[1].model: the model models/broken.gltf cannot be read",
        file + ": objects[2].model: ../statue.gltf is not a file inside the content folder",
        file + ": objects[3].model: /etc/statue.gltf is not a file inside the content folder",
        file + ": objects[4].model: expected the file name of a glTF model",
        file + ": objects[5].model: expected the file name of a glTF model",
    };
    EXPECT_EQ(c.errors(), expected);
    for (const char* name : {"Missing", "Broken", "Up", "Rooted", "Number", "Empty"}) {
        SCOPED_TRACE(name);
        SceneObject* o = engine->Find(name);
        ASSERT_NE(o, nullptr) << "the object stays, without its model";
        EXPECT_TRUE(o->children().empty());
    }
    EXPECT_EQ(engine->Find("Fine")->children().size(), 1u);
    // The failed reads leave no model among the assets; the one counted is the statue.
    EXPECT_EQ(Models().size(), 1u);
}

TEST_F(ContentModelTest, BlueprintCarriesItsModelIntoEveryCopy) {
    // The scene is empty, so a Tri found here could come only from the blueprint.
    Open("[]", R"({"name": "Statue", "model": "models/statue.gltf"})");
    SceneObject* blueprint = engine->FindBlueprint("Statue");
    ASSERT_NE(blueprint, nullptr);
    EXPECT_EQ(engine->Find("Tri", true), nullptr) << "blueprint objects are never found";

    SceneObject* copy = engine->Instantiate(*blueprint, Vector3(3, 0, 0), Quaternion::Identity());
    ASSERT_EQ(copy->children().size(), 1u);
    // The way down is the copy, the model's top object, then the node. at() throws if the node is
    // absent, where plain indexing would read past the end.
    SceneObject* tri = copy->children()[0]->children().at(0);
    EXPECT_FALSE(tri->isBlueprint());
    auto* r = tri->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The copy has its own objects but shares the mesh with the asset.
    EXPECT_EQ(r->sharedMesh.Get(), Models().at(0)->meshes[0].get());
    // The model's objects have no offset of their own, so the node lands exactly where the copy
    // was put.
    EXPECT_EQ(tri->transform().position(), Vector3(3, 0, 0));
}

}  // namespace
}  // namespace platformtest
