#pragma once
// Authored content as JSON: values of registered types read and written by
// their declared type, and trees of scene objects with their components.
// Every problem is reported with its file and where in it, and skipped.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Variant.h"

namespace platform {

using Json = nlohmann::json;

// One reading of one content file: where problems are reported and how
// references to objects, components, assets and blueprints resolve.
class ContentReader {
public:
    ContentReader(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // The content folder that model files ("model": "models/x.gltf") are
    // found in; without one, objects cannot place models.
    void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }

    // Reads a value of `type` from `j`; on failure reports "<file>: <where>: <what>".
    bool ReadValue(const Json& j, const TypeInfo& type, Variant& out, const std::string& where);
    // Sets the fields of an object from a JSON object of field names.
    void ReadFields(const Json& fields, Reflected& target, const std::string& where);
    // Creates an object tree (objects and components built, not yet created).
    // Fields are filled by FillPending; steps run when the caller finishes creation.
    // An object's "model" places a glTF file of the content folder below it
    // (read once, then kept as an asset for every later placement).
    SceneObject* ReadObjectTree(const Json& j, Scene* scene, SceneObject* parent, bool blueprint,
                                const std::string& where);
    // Fills the fields read by ReadObjectTree, once every object of the file exists.
    void FillPending();
    const std::vector<SceneObject*>& created() const { return created_; }

    // "<where>: <what>" without a file prefix when the reader has no file.
    void Error(const std::string& where, const std::string& what);
    // A tool that prints the errors itself keeps them out of the log.
    void SetLogged(bool logged) { logged_ = logged; }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }
    Engine& engine() { return engine_; }

private:
    Object* ResolveReference(const Json& j, const TypeInfo& wanted, const std::string& where);
    SceneObject* FindByPath(const std::string& path) const;
    void PlaceModel(const Json& j, SceneObject& object, const std::string& path, const std::string& where);

    struct PendingFields {
        Ref<Component> component;
        Json fields;
        std::string where;
    };
    Engine& engine_;
    std::string file_;
    std::string contentDir_;
    bool logged_ = true;
    std::vector<std::string> errors_;
    std::vector<SceneObject*> created_;
    std::unordered_map<std::string, SceneObject*> byPath_;
    std::vector<PendingFields> pending_;
};

// Writes a value of `type` as JSON (the inverse of ReadValue for plain data).
Json WriteValue(const Variant& value, const TypeInfo& type);
// Writes the stored (not-serialised excluded) fields of an object.
Json WriteFields(const Reflected& object);

// Base64 of stored byte fields.
std::string Base64Encode(const std::vector<uint8_t>& bytes);
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out);

// Content-file text: tab-indented objects, arrays of plain values on one line.
std::string DumpContent(const Json& j);

// Reads a whole file; false with a message when it is missing or unreadable.
bool ReadTextFile(const std::string& path, std::string& out, std::string& error);
// Writes through a temporary file renamed over the old one.
bool WriteTextFile(const std::string& path, std::string_view text, std::string& error);
// Objects and arrays nested deeper than this are refused when parsing.
inline constexpr int kMaxJsonDepth = 1000;

// Parses JSON, reporting "<file>: line L, column C: <what>" on failure, and
// refusing values nested more than kMaxJsonDepth levels.
bool ParseJson(const std::string& text, const std::string& file, Json& out, std::string& error);
// The reason in a message of the JSON library, without the library's own tag.
std::string JsonLibraryProblem(const std::exception& e);
// True when a file name of a content folder stays inside it: relative, and
// not stepping above the folder.
bool InsideContentFolder(const std::string& relativePath);

}  // namespace platform
