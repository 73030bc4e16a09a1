#pragma once
// A content folder: its manifest ("content.json"), the scene list with build
// indexes, and the assets and blueprints every scene may refer to.

#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"

namespace platform {

// Reads a file of a content folder; a file that is not there is said to be
// missing, a folder in its place to be a folder.
bool ReadContentFile(const std::string& path, std::string& text, std::string& error);

class Content : public EngineService {
public:
    struct SceneEntry {
        std::string name;  // the scene's own name
        std::string path;  // relative to the content folder
        int index = -1;    // position in the manifest's scene list
    };

    explicit Content(Engine& engine) : engine_(engine) {}

    // Reads the manifest and loads every listed blueprint and asset. False,
    // with the reason, when the folder or its manifest cannot be used.
    bool Open(const std::string& dir, std::string& error);
    const std::string& dir() const { return dir_; }
    const std::vector<SceneEntry>& scenes() const { return scenes_; }
    const SceneEntry* SceneAt(int index) const;
    const SceneEntry* FindScene(std::string_view name) const;

    // Builds a scene from its file. Single loads first unload every scene
    // except the kept set; additive loads keep them. The new scene becomes
    // active on a single load. Null when the file cannot be read.
    Scene* LoadScene(const SceneEntry& entry, bool additive);
    // Builds a scene's objects into an existing scene (for loads spread over frames).
    bool BuildScene(const SceneEntry& entry, Scene& into);

    // Problems found while reading content, "<file>: <where>: <what>".
    const std::vector<std::string>& errors() const { return errors_; }

private:
    bool ReadJsonFile(const std::string& rel, Json& out);
    // True when entry i of a manifest list names a file of the folder; else reported.
    bool ListedFile(const Json& entry, const std::string& manifest, const char* list, std::size_t i);
    void Problem(std::string line);
    Engine& engine_;
    std::string dir_;
    std::vector<SceneEntry> scenes_;
    std::vector<std::string> errors_;
};

}  // namespace platform
