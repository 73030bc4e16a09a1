/*
 * Opens a content folder and builds scenes from it. Open comes first, because it stores the folder
 * path that the later reads join their file names to. It reads the manifest, creates the listed
 * blueprints and assets, and then fills in their fields. Scenes are built later, on demand, by
 * BuildScene, either directly or through LoadScene. A manifest that cannot be read or parsed stops
 * Open, while a bad list entry is recorded in errors_, logged and passed over.
 */
#include "platform/content/Content.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace platform {

namespace fs = std::filesystem;

// Absence is tested first, so that a missing file gets its own message. A symbolic link whose
// target is gone fails exists but passes is_symlink; it goes on to ReadTextFile, which reports
// that it cannot be opened.
bool ReadContentFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (!fs::exists(path, ec) && !fs::is_symlink(path, ec)) {
        error = path + ": the file is missing";
        return false;
    }
    return ReadTextFile(path, text, error);
}

bool Content::ReadJsonFile(const std::string& rel, Json& out) {
    std::string text, error;
    std::string path = (fs::path(dir_) / rel).string();
    if (!ReadContentFile(path, text, error) || !ParseJson(text, path, out, error)) {
        errors_.push_back(error);
        Log::Error("[Content] " + error);
        return false;
    }
    return true;
}

// The index in the message is the place in the manifest's own list, so it still matches the file
// when earlier entries were skipped.
bool Content::ListedFile(const Json& entry, const std::string& manifest, const char* list, std::size_t i) {
    const std::string where = manifest + ": " + list + "[" + FormatInt(i) + "]: ";
    if (!entry.is_string()) {
        Problem(where + "expected a file name");
        return false;
    }
    // The manifest names files of its own folder; a name cannot reach elsewhere.
    const std::string& rel = entry.get_ref<const std::string&>();
    if (!InsideContentFolder(rel)) {
        Problem(where + rel + " is not a file inside the content folder");
        return false;
    }
    return true;
}

void Content::Problem(std::string line) {
    errors_.push_back(std::move(line));
    Log::Error("[Content] " + errors_.back());
}

// Problems that end the opening go to error; the others go to errors_ and the result is still
// true. A caller who wants to know about skipped entries has to look at errors() as well.
bool Content::Open(const std::string& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        error = "The content folder " + dir + " does not exist or is not a folder.";
        return false;
    }
    dir_ = dir;
    Json manifest;
    std::string text;
    std::string path = (fs::path(dir) / "content.json").string();
    if (!ReadContentFile(path, text, error) || !ParseJson(text, path, manifest, error)) return false;
    if (!manifest.is_object()) {
        error = path + ": expected an object";
        return false;
    }

    scenes_.clear();
    if (manifest.contains("scenes")) {
        const auto& list = manifest["scenes"];
        if (!list.is_array()) {
            error = path + ": scenes: expected an array of scene files";
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!ListedFile(list[i], path, "scenes", i)) continue;
            SceneEntry e;
            e.path = list[i].get<std::string>();
            e.name = fs::path(e.path).stem().string();
            // Counts the accepted scenes: if the second of three entries is refused, the third
            // gets index 1. The index thus equals the position in scenes_, which SceneAt relies
            // on.
            e.index = static_cast<int>(scenes_.size());
            scenes_.push_back(std::move(e));
        }
    }

    // Layer names: {"Player": 8, ...}; layer 0 keeps its name "Default".
    if (manifest.contains("layers")) {
        const auto& layers = manifest["layers"];
        if (!layers.is_object()) {
            errors_.push_back(path + ": layers: expected an object of layer names and numbers");
            Log::Error("[Content] " + errors_.back());
        } else {
            for (const auto& [name, number] : layers.items()) {
                // The type test has to come before get, and the range is compared in 64 bits:
                // 4294967304 is refused here, where narrowing it to 32 bits first would turn it
                // into layer 8.
                if (!number.is_number_integer() || number.get<int64_t>() < 1 || number.get<int64_t>() > 31 ||
                    name.empty()) {
                    errors_.push_back(path + ": layers." + name + ": expected a layer number from 1 to 31");
                    Log::Error("[Content] " + errors_.back());
                    continue;
                }
                engine_.layerNames().Set(number.get<int>(), name);
            }
        }
    }

    auto fileList = [&](const char* key) {
        std::vector<std::string> out;
        if (!manifest.contains(key)) return out;
        const auto& list = manifest[key];
        if (!list.is_array()) {
            errors_.push_back(path + ": " + key + ": expected an array of files");
            Log::Error("[Content] " + errors_.back());
            return out;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (ListedFile(list[i], path, key, i)) out.push_back(list[i].get<std::string>());
        }
        return out;
    };

    // Blueprints and assets may refer to each other: build them all, then fill.
    std::vector<std::unique_ptr<ContentReader>> readers;
    for (const auto& rel : fileList("blueprints")) {
        Json j;
        if (!ReadJsonFile(rel, j)) continue;
        auto reader = std::make_unique<ContentReader>(engine_, (fs::path(dir) / rel).string());
        reader->SetContentDir(dir_);
        reader->ReadObjectTree(j, nullptr, nullptr, true, "blueprint");
        // The reader is kept because it holds this tree's unread component fields until
        // FillPending runs below.
        readers.push_back(std::move(reader));
    }
    struct PendingAsset {
        Asset* asset;
        Json fields;
        std::string file;
    };
    std::vector<PendingAsset> assets;
    for (const auto& rel : fileList("assets")) {
        Json j;
        if (!ReadJsonFile(rel, j)) continue;
        std::string file = (fs::path(dir) / rel).string();
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            errors_.push_back(file + ": asset: expected an object with a \"type\"");
            Log::Error("[Content] " + errors_.back());
            continue;
        }
        const TypeInfo* t = Registry::Instance().FindAnywhere(j["type"].get<std::string>());
        if (!t || !t->createAsset) {
            errors_.push_back(file + ": type: " + j["type"].get<std::string>() + " is not an asset class");
            Log::Error("[Content] " + errors_.back());
            continue;
        }
        auto a = t->createAsset();
        a->SetName(j.value("name", fs::path(rel).stem().string()));
        Asset* raw = engine_.AddAsset(std::move(a), false);
        assets.push_back({raw, j.contains("fields") ? j["fields"] : Json::object(), file});
    }
    for (auto& r : readers) {
        r->FillPending();
        // Copied after FillPending, so that problems from both passes are included. They do not go
        // through Problem, because the reader's Error has its own logging.
        errors_.insert(errors_.end(), r->errors().begin(), r->errors().end());
    }
    for (auto& p : assets) {
        ContentReader r(engine_, p.file);
        r.ReadFields(p.fields, *p.asset, "fields");
        // The asset's own checks report through the same reader, so their lines carry the file
        // name and are part of the copy that follows.
        p.asset->CheckContent([&r](const std::string& where, const std::string& what) { r.Error(where, what); });
        errors_.insert(errors_.end(), r.errors().begin(), r.errors().end());
    }
    // A pass of its own, so that OnLoaded runs when the fields of all listed assets have been
    // read, not just those of the asset being called.
    for (auto& p : assets) p.asset->OnLoaded();
    return true;
}

const Content::SceneEntry* Content::SceneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return nullptr;
    return &scenes_[static_cast<std::size_t>(index)];
}

// The first match by name or path wins. Files with the same stem in different folders share a
// name, so the path is what tells them apart.
const Content::SceneEntry* Content::FindScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s.name == name || s.path == name) return &s;
    }
    return nullptr;
}

// False means that the file could not be read or has no "objects" array. Problems inside single
// objects are recorded and the result is still true. FillPending runs after the loop so that a
// field may refer to an object further down the file, and FinishCreation then receives the objects
// with their fields read.
bool Content::BuildScene(const SceneEntry& entry, Scene& into) {
    Json j;
    if (!ReadJsonFile(entry.path, j)) return false;
    std::string file = (fs::path(dir_) / entry.path).string();
    ContentReader reader(engine_, file);
    reader.SetContentDir(dir_);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        reader.Error("scene", "expected an object with an \"objects\" array");
        errors_.insert(errors_.end(), reader.errors().begin(), reader.errors().end());
        return false;
    }
    const auto& objs = j["objects"];
    for (std::size_t i = 0; i < objs.size(); ++i) {
        reader.ReadObjectTree(objs[i], &into, nullptr, false, "objects[" + FormatInt(i) + "]");
    }
    reader.FillPending();
    errors_.insert(errors_.end(), reader.errors().begin(), reader.errors().end());
    engine_.FinishCreation(reader.created());
    return true;
}

Scene* Content::LoadScene(const SceneEntry& entry, bool additive) {
    if (!additive) {
        // The scenes are gathered first, so that the walk over the engine's list is over before
        // the first one is unloaded.
        std::vector<Scene*> old;
        for (const auto& s : engine_.scenes()) {
            if (s.get() != &engine_.keptScene()) old.push_back(s.get());
        }
        for (Scene* s : old) engine_.UnloadScene(*s);
    }
    Scene& scene = engine_.CreateScene(entry.name, entry.index);
    scene.path = entry.path;
    if (!additive) engine_.SetActiveScene(scene);
    if (!BuildScene(entry, scene)) return nullptr;
    return &scene;
}

}  // namespace platform
