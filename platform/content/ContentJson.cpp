/*
 * Turns JSON into engine objects and back, with the text, file and base64 helpers around that
 * work. ContentReader goes in two passes: ReadObjectTree creates objects and components and queues
 * the component fields, then FillPending reads those fields through ReadFields and ReadValue, when
 * the objects they refer to exist. ReadValue chooses by the kind of the type and recurses for
 * nested values; WriteValue and WriteFields go the opposite way. A problem in one value is
 * collected by Error and reading goes on with the next. ParseJson limits the nesting beforehand,
 * since the readers recurse.
 */
#include "platform/content/ContentJson.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/content/GltfModel.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace platform {

namespace {

// The numbers go straight into out, which must have room for maxCount floats. Places beyond the
// array's length keep what the caller put there, and after a false result out may be partly
// overwritten.
bool ReadFloats(const Json& j, float* out, std::size_t minCount, std::size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// Each text completes the sentence "expected ..." in an error message, so it has to read as a noun
// phrase.
std::string KindName(TypeKind k) {
    switch (k) {
        case TypeKind::Bool: return "true or false";
        case TypeKind::Int:
        case TypeKind::Long:
        case TypeKind::Byte: return "an integer";
        case TypeKind::Float:
        case TypeKind::Double: return "a number";
        case TypeKind::String: return "a text";
        case TypeKind::Char: return "a one-character text";
        case TypeKind::Vector2: return "an array of 2 numbers";
        case TypeKind::Vector3: return "an array of 3 numbers";
        case TypeKind::Vector4:
        case TypeKind::Quaternion: return "an array of 4 numbers";
        case TypeKind::Rect: return "an array of 4 numbers (x, y, width, height)";
        case TypeKind::Color: return "an array of 3 or 4 numbers (r, g, b, a)";
        case TypeKind::Enum: return "a member name or an integer";
        case TypeKind::Array: return "an array";
        case TypeKind::EngineObject: return "a reference ({\"object\": path}, {\"asset\": name}, {\"blueprint\": name}) or null";
        case TypeKind::PlainObject: return "an object";
        default: return "a value";
    }
}

}  // namespace

// Builds lines such as "scenes/a.json: objects[0].components[1].fields.speed: expected a number";
// without a file name the line starts at the place. The line is kept for errors() even when
// logging is off.
void ContentReader::Error(const std::string& where, const std::string& what) {
    std::string line = (file_.empty() ? where : file_ + ": " + where) + ": " + what;
    errors_.push_back(line);
    if (logged_) Log::Error("[Content] " + line);
}

// On false the reason has already been reported and out is untouched. On true a value was made,
// though parts of an array or a plain object may have been reported and left out on the way.
bool ContentReader::ReadValue(const Json& j, const TypeInfo& type, Variant& out, const std::string& where) {
    // Gives back false so that a case can report and leave in one statement. The extra text goes
    // in brackets: 300 for a byte gives "expected an integer (0 to 255)".
    auto fail = [&](const std::string& extra = {}) {
        Error(where, "expected " + KindName(type.kind) + (extra.empty() ? "" : " (" + extra + ")"));
        return false;
    };
    switch (type.kind) {
        case TypeKind::Bool:
            if (!j.is_boolean()) return fail();
            out = Variant(j.get<bool>());
            return true;
        case TypeKind::Int:
            if (!j.is_number_integer()) return fail();
            {
                auto v = j.get<int64_t>();
                // The value is fetched as 64 bits so that this test can see the excess. Fetched as
                // 32 bits, 4294967297 would quietly become 1.
                if (v < INT32_MIN || v > INT32_MAX) return fail("out of the 32-bit range");
                out = Variant(static_cast<int32_t>(v));
            }
            return true;
        case TypeKind::Long:
            if (!j.is_number_integer()) return fail();
            out = Variant(j.get<int64_t>());
            return true;
        case TypeKind::Byte:
            if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > 255) return fail("0 to 255");
            out = Variant(static_cast<uint8_t>(j.get<int64_t>()));
            return true;
        case TypeKind::Float:
            if (!j.is_number()) return fail();
            out = Variant(j.get<float>());
            return true;
        case TypeKind::Double:
            if (!j.is_number()) return fail();
            out = Variant(j.get<double>());
            return true;
        case TypeKind::String:
            if (!j.is_string()) return fail();
            out = Variant(j.get<std::string>());
            return true;
        case TypeKind::Char: {
            if (!j.is_string()) return fail();
            auto s = j.get<std::string>();
            // The size counts UTF-8 bytes, so a single ASCII character passes, while a letter such
            // as é takes two bytes and is refused.
            if (s.size() != 1) return fail();
            out = Variant(static_cast<char16_t>(static_cast<unsigned char>(s[0])));
            return true;
        }
        case TypeKind::Vector2: {
            float f[2];
            if (!ReadFloats(j, f, 2, 2)) return fail();
            out = Variant(Vector2(f[0], f[1]));
            return true;
        }
        case TypeKind::Vector3: {
            float f[3];
            if (!ReadFloats(j, f, 3, 3)) return fail();
            out = Variant(Vector3(f[0], f[1], f[2]));
            return true;
        }
        case TypeKind::Vector4: {
            float f[4];
            if (!ReadFloats(j, f, 4, 4)) return fail();
            out = Variant(Vector4(f[0], f[1], f[2], f[3]));
            return true;
        }
        case TypeKind::Quaternion: {
            float f[4];
            if (!ReadFloats(j, f, 4, 4)) return fail();
            out = Variant(Quaternion(f[0], f[1], f[2], f[3]));
            return true;
        }
        case TypeKind::Rect: {
            float f[4];
            if (!ReadFloats(j, f, 4, 4)) return fail();
            out = Variant(Rect(f[0], f[1], f[2], f[3]));
            return true;
        }
        case TypeKind::Color: {
            // Alpha starts at 1 and keeps that value when three numbers are given: [1, 0, 0]
            // becomes (1, 0, 0, 1).
            float f[4] = {0, 0, 0, 1};
            if (!ReadFloats(j, f, 3, 4)) return fail();
            out = Variant(Color(f[0], f[1], f[2], f[3]));
            return true;
        }
        case TypeKind::Enum: {
            if (j.is_number_integer()) {
                // A number need not belong to a named member. WriteValue writes such a value as a
                // number again, so it survives saving and reading.
                out = Variant(EnumValue{&type, j.get<int32_t>()});
                return true;
            }
            if (j.is_string()) {
                if (auto v = type.EnumValue(j.get<std::string>())) {
                    out = Variant(EnumValue{&type, *v});
                    return true;
                }
                return fail("no member named " + j.get<std::string>() + " in " + type.fullName);
            }
            return fail();
        }
        case TypeKind::Array: {
            // null gives an empty Variant, which is not the same as [], an array without items.
            if (j.is_null()) {
                out = Variant();
                return true;
            }
            if (!j.is_array() || !type.element) return fail();
            auto arr = std::make_shared<VariantArray>(type.element);
            arr->items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                Variant item;
                // A bad element is reported and dropped, and the later ones move up: [1, "x", 3]
                // read as integers gives the two items 1 and 3.
                if (ReadValue(j[i], *type.element, item, where + "[" + FormatInt(i) + "]")) {
                    arr->items.push_back(std::move(item));
                }
            }
            out = Variant(arr);
            return true;
        }
        case TypeKind::EngineObject: {
            if (j.is_null()) {
                out = Variant();
                return true;
            }
            if (!j.is_object()) return fail();
            Object* o = ResolveReference(j, type, where);
            // ResolveReference has already reported the reason, so fail is not used here; it would
            // add a second line for the same problem.
            if (!o) return false;
            out = Variant(o);
            return true;
        }
        case TypeKind::PlainObject: {
            if (j.is_null()) {
                out = Variant();
                return true;
            }
            // "$type" lets content choose a subclass of the declared type. The IsSubclassOf test
            // keeps an object of an unrelated class out of the field.
            const TypeInfo* actual = &type;
            if (j.is_object() && j.contains("$type")) {
                const auto& tn = j["$type"];
                const TypeInfo* named = tn.is_string() ? Registry::Instance().FindAnywhere(tn.get<std::string>()) : nullptr;
                if (!named) return fail("unknown class " + tn.dump());
                if (!named->IsSubclassOf(type)) return fail(named->fullName + " is not a " + type.fullName);
                actual = named;
            }
            // Tried before the is_object test, so that a class with its own reader can accept
            // other forms too, such as a text or an array.
            if (actual->fromJson) {
                std::shared_ptr<Reflected> obj;
                std::string err;
                if (!actual->fromJson(j, obj, err)) {
                    Error(where, err);
                    return false;
                }
                out = Variant(obj);
                return true;
            }
            if (!j.is_object()) return fail();
            if (!actual->createPlain) return fail(actual->fullName + " cannot be made from content");
            auto obj = actual->createPlain();
            // Fields that cannot be read are reported inside this call and keep what createPlain
            // gave them; the object is handed over all the same.
            ReadFields(j, *obj, where);
            out = Variant(obj);
            return true;
        }
        case TypeKind::Any: {
            // There is no declared type to go by, so the JSON form decides. Integers are tested
            // before is_number, which is true for them as well; in the other order 3 would become
            // a float.
            if (j.is_null()) out = Variant();
            else if (j.is_boolean()) out = Variant(j.get<bool>());
            else if (j.is_number_integer()) out = Variant(j.get<int32_t>());
            else if (j.is_number()) out = Variant(j.get<float>());
            else if (j.is_string()) out = Variant(j.get<std::string>());
            else return fail("null, true/false, a number or a text");
            return true;
        }
        default: return fail("this field cannot be authored");
    }
}

// Sets the members named in the JSON and leaves the target's other members as they are. A key that
// fails is reported and the loop goes on with the next one.
void ContentReader::ReadFields(const Json& fields, Reflected& target, const std::string& where) {
    if (!fields.is_object()) {
        Error(where, "expected an object of field names");
        return;
    }
    const TypeInfo& t = target.GetType();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // This key has done its work in ReadValue, where it picks the class; looked up as a field
        // it would be reported as unknown.
        if (it.key() == "$type") continue;
        std::string fieldWhere = where + "." + it.key();
        const FieldInfo* f = t.FindField(it.key());
        // A field wins over a property of the same name. A property counts only if it has a
        // setter, so naming a read-only one is reported as "no field".
        const PropertyInfo* p = f ? nullptr : t.FindProperty(it.key());
        if (!f && !(p && p->set)) {
            Error(fieldWhere, "no field " + it.key() + " in " + t.fullName);
            continue;
        }
        Variant v;
        if (!ReadValue(it.value(), f ? *f->type : *p->type, v, fieldWhere)) continue;
        std::string err;
        // The setter can still refuse a value that was read well; it then gives its own reason in
        // err.
        bool ok = f ? f->set(target, v, err) : p->set(target, v, err);
        if (!ok) Error(fieldWhere, err);
    }
}

// Knows just the objects this reader has placed, including those of models; the callers turn to
// the engine's search when it gives null.
SceneObject* ContentReader::FindByPath(const std::string& path) const {
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second;
    return nullptr;
}

// The keys are tried in the order object, component, asset, blueprint, and the first one that
// holds a text decides. Each branch sets what for the messages and leaves found null on a miss, so
// that the two checks at the end serve all four forms.
Object* ContentReader::ResolveReference(const Json& j, const TypeInfo& wanted, const std::string& where) {
    Object* found = nullptr;
    std::string what;
    if (j.contains("object") && j["object"].is_string()) {
        what = "object " + j["object"].get<std::string>();
        found = FindByPath(j["object"].get<std::string>());
        // The engine is asked second, so that an object of this file wins over one with the same
        // path in another loaded scene.
        if (!found) found = engine_.Find(j["object"].get<std::string>(), true);
    } else if (j.contains("component") && j["component"].is_string()) {
        std::string path = j["component"].get<std::string>();
        what = "component on " + path;
        SceneObject* o = FindByPath(path);
        if (!o) o = engine_.Find(path, true);
        // Without a "type" the field's own type says which component to fetch. A given type may be
        // narrower; the last check still holds the result to wanted.
        const TypeInfo* ct = &wanted;
        if (j.contains("type") && j["type"].is_string()) {
            ct = Registry::Instance().FindAnywhere(j["type"].get<std::string>());
            if (!ct) {
                Error(where, "unknown component class " + j["type"].get<std::string>());
                return nullptr;
            }
        }
        if (o) found = o->GetComponent(*ct);
    } else if (j.contains("asset") && j["asset"].is_string()) {
        what = "asset " + j["asset"].get<std::string>();
        found = engine_.FindAsset(j["asset"].get<std::string>());
    } else if (j.contains("blueprint") && j["blueprint"].is_string()) {
        what = "blueprint " + j["blueprint"].get<std::string>();
        found = engine_.FindBlueprint(j["blueprint"].get<std::string>());
    } else {
        // Also reached when a known key is there but its value is not a text, as in {"asset": 5}.
        Error(where, "expected " + KindName(TypeKind::EngineObject));
        return nullptr;
    }
    if (!found) {
        Error(where, "no " + what);
        return nullptr;
    }
    // The lookups by object, asset and blueprint go by name alone, so this is where a result of
    // the wrong class is kept out of the field.
    if (!found->GetType().IsSubclassOf(wanted)) {
        Error(where, what + " is a " + found->GetType().fullName + ", not a " + wanted.fullName);
        return nullptr;
    }
    return found;
}

// Creates one object, then its components, then its children by recursion. Component fields are
// just queued, so FillPending has to be called once the trees are read. A null result means that j
// is not an object; a bad tag, layer, component or child is reported and the object is still
// returned.
SceneObject* ContentReader::ReadObjectTree(const Json& j, Scene* scene, SceneObject* parent, bool blueprint,
                                           const std::string& where) {
    if (!j.is_object()) {
        Error(where, "expected an object");
        return nullptr;
    }
    std::string name = j.value("name", std::string("Object"));
    SceneObject* o = blueprint ? engine_.CreateBlueprint(name) : engine_.CreateObject(name, scene);
    // Parented before position, rotation and scale are set, as these are values local to the
    // parent.
    if (parent) o->SetParent(parent, false);
    std::string path = parent ? parent->name() + "/" + name : name;
    // Puts the names of the remaining ancestors in front. For Lamp in Room in House, the line
    // above gives "Room/Lamp" and this loop makes it "House/Room/Lamp", the form in which
    // references name it.
    for (SceneObject* p = parent ? parent->parent() : nullptr; p; p = p->parent()) path = p->name() + "/" + path;
    byPath_.emplace(path, o);
    created_.push_back(o);

    // False stands for a missing key as well as for a bad value, and out is written only on
    // success. The transform therefore keeps its own value in both cases, and the three calls
    // below can share one variable.
    auto readVec = [&](const char* key, Vector3& out) {
        if (!j.contains(key)) return false;
        Variant v;
        if (!ReadValue(j[key], TypeOf<Vector3>(), v, where + "." + key)) return false;
        out = *v.Get<Vector3>();
        return true;
    };
    if (j.contains("tag")) {
        if (j["tag"].is_string()) o->SetTag(j["tag"].get<std::string>());
        else Error(where + ".tag", "expected a text");
    }
    if (j.contains("layer")) {
        if (j["layer"].is_number_integer() && j["layer"].get<int>() >= 0 && j["layer"].get<int>() <= 31)
            o->SetLayer(j["layer"].get<int>());
        else Error(where + ".layer", "expected an integer from 0 to 31");
    }
    Vector3 v;
    if (readVec("position", v)) o->transform().SetLocalPosition(v);
    if (readVec("rotation", v)) o->transform().SetLocalEulerAngles(v);
    if (readVec("scale", v)) o->transform().SetLocalScale(v);
    if (j.contains("active")) {
        // Just the flag is stored here. What it means for the hierarchy is worked out further
        // down, when the components and children are in place.
        if (j["active"].is_boolean()) o->activeSelf_ = j["active"].get<bool>();
        else Error(where + ".active", "expected true or false");
    }
    if (j.contains("components")) {
        const auto& comps = j["components"];
        if (!comps.is_array()) {
            Error(where + ".components", "expected an array");
        } else {
            for (std::size_t i = 0; i < comps.size(); ++i) {
                std::string cw = where + ".components[" + FormatInt(i) + "]";
                const auto& c = comps[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Error(cw, "expected an object with a \"type\"");
                    continue;
                }
                std::string tn = c["type"].get<std::string>();
                const TypeInfo* t = Registry::Instance().FindAnywhere(tn);
                if (!t || !t->IsComponent() || !t->constructComponent) {
                    // The message tells a name the registry does not know from a known class that
                    // cannot be used as a component.
                    Error(cw, t ? tn + " is not a component class" : "unknown component class " + tn);
                    continue;
                }
                // Attached at once, before its fields are read, so that a reference to this
                // component can be resolved wherever it stands in the file.
                Component* comp = o->Attach(t->constructComponent(), false);
                if (c.contains("enabled")) {
                    if (c["enabled"].is_boolean()) comp->enabled_ = c["enabled"].get<bool>();
                    else Error(cw + ".enabled", "expected true or false");
                }
                // The place is stored with the fields, because a problem in them is found in
                // FillPending, when the position in the tree is no longer at hand.
                if (c.contains("fields")) pending_.push_back({Ref<Component>(comp), c["fields"], cw + ".fields"});
            }
        }
    }
    if (j.contains("children")) {
        const auto& ch = j["children"];
        if (!ch.is_array()) {
            Error(where + ".children", "expected an array");
        } else {
            for (std::size_t i = 0; i < ch.size(); ++i) {
                ReadObjectTree(ch[i], scene, o, blueprint, where + ".children[" + FormatInt(i) + "]");
            }
        }
    }
    // Active state of the hierarchy follows the flags set above.
    if (!blueprint) {
        // An object is active in the hierarchy when its own flag is set and its parent is active
        // there; a root has no parent to hold it back. Blueprints skip this step and keep only
        // their own flag.
        bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->SetActiveInHierarchy(parentActive && o->activeSelf_);
    }
    // Last, so the model's objects follow the object's active state.
    if (j.contains("model")) PlaceModel(j["model"], *o, path, where + ".model");
    return o;
}

// Puts the objects of a glTF file under the given object. The file is read the first time it is
// named; the model then stays in the engine as an asset and later placements reuse it. Any failure
// is reported and the object stays without a model.
void ContentReader::PlaceModel(const Json& j, SceneObject& object, const std::string& path,
                               const std::string& where) {
    if (!j.is_string() || j.get<std::string>().empty()) {
        Error(where, "expected the file name of a glTF model");
        return;
    }
    const std::string rel = j.get<std::string>();
    // A reader that was not given a folder through SetContentDir has nothing to join the file name
    // to.
    if (contentDir_.empty()) {
        Error(where, "models are placed only from a content folder");
        return;
    }
    // Only files of the content folder: a name cannot reach elsewhere.
    if (!InsideContentFolder(rel)) {
        Error(where, rel + " is not a file inside the content folder");
        return;
    }
    // Normalised so that "props/../Chair.glb" and "Chair.glb" give the same full path. The search
    // below compares paths as text and would otherwise read the model twice.
    const std::filesystem::path relPath = std::filesystem::path(rel).lexically_normal();
    const std::string full = (std::filesystem::path(contentDir_) / relPath).string();
    GltfModel* model = nullptr;
    for (const auto& a : engine_.assets()) {
        auto* m = dynamic_cast<GltfModel*>(a.get());
        if (m && m->file == full) {
            model = m;
            break;
        }
    }
    if (!model) {
        std::unique_ptr<GltfModel> read = ReadGltfFile(full);
        if (!read) {
            Error(where, "the model " + rel + " cannot be read");
            return;
        }
        // The engine takes over ownership; the plain pointer is used from here on.
        model = static_cast<GltfModel*>(engine_.AddAsset(std::move(read)));
    }
    SceneObject* top = InstantiateGltf(engine_, *model, &object);
    // The model's objects can be referred to by path like the file's own.
    std::vector<std::pair<SceneObject*, std::string>> stack{{top, path + "/" + top->name()}};
    // Visits top and everything below it. Adding the objects to created_ matters as well:
    // BuildScene passes that list to FinishCreation, so the model's objects are finished along
    // with the file's own.
    while (!stack.empty()) {
        auto [o, p] = stack.back();
        stack.pop_back();
        byPath_.emplace(p, o);
        created_.push_back(o);
        for (SceneObject* c : o->children()) stack.emplace_back(c, p + "/" + c->name());
    }
}

// The second pass, to be run when all trees that may be referred to have been read. The list is
// emptied at the end, so another call does not apply the same fields again.
void ContentReader::FillPending() {
    for (auto& p : pending_) {
        // The component is fetched through its Ref, and one that is gone by now is skipped without
        // a message.
        if (Component* c = p.component.Get()) ReadFields(p.fields, *c, p.where);
    }
    pending_.clear();
}

// ---- writing ----

Json WriteValue(const Variant& v, const TypeInfo& type) {
    // Get gives a pointer that is null when the Variant holds another kind, hence the tests before
    // each use. In that case the simple kinds and the vectors are written as a default value,
    // which ReadValue accepts for the same type.
    switch (type.kind) {
        case TypeKind::Bool: return v.Get<bool>() ? Json(*v.Get<bool>()) : Json(false);
        case TypeKind::Int: return v.Get<int32_t>() ? Json(*v.Get<int32_t>()) : Json(0);
        case TypeKind::Long: return v.Get<int64_t>() ? Json(*v.Get<int64_t>()) : Json(0);
        case TypeKind::Byte: return v.Get<uint8_t>() ? Json(*v.Get<uint8_t>()) : Json(0);
        case TypeKind::Float: return v.Get<float>() ? Json(*v.Get<float>()) : Json(0.0);
        case TypeKind::Double: return v.Get<double>() ? Json(*v.Get<double>()) : Json(0.0);
        case TypeKind::String: return v.Get<std::string>() ? Json(*v.Get<std::string>()) : Json("");
        case TypeKind::Vector2: {
            auto p = v.Get<Vector2>() ? *v.Get<Vector2>() : Vector2();
            return Json::array({p.x, p.y});
        }
        case TypeKind::Vector3: {
            auto p = v.Get<Vector3>() ? *v.Get<Vector3>() : Vector3();
            return Json::array({p.x, p.y, p.z});
        }
        case TypeKind::Vector4: {
            auto p = v.Get<Vector4>() ? *v.Get<Vector4>() : Vector4();
            return Json::array({p.x, p.y, p.z, p.w});
        }
        case TypeKind::Quaternion: {
            auto p = v.Get<Quaternion>() ? *v.Get<Quaternion>() : Quaternion();
            return Json::array({p.x, p.y, p.z, p.w});
        }
        case TypeKind::Rect: {
            auto p = v.Get<Rect>() ? *v.Get<Rect>() : Rect();
            return Json::array({p.x, p.y, p.width, p.height});
        }
        case TypeKind::Color: {
            auto p = v.Get<Color>() ? *v.Get<Color>() : Color();
            return Json::array({p.r, p.g, p.b, p.a});
        }
        case TypeKind::Enum: {
            if (const auto* e = v.Get<EnumValue>()) {
                // A named value is written by its name, which ReadValue looks up again; a value
                // without a name is written as its number.
                if (const EnumMember* m = type.EnumMemberOf(e->value)) return Json(m->name);
                return Json(e->value);
            }
            if (const auto* i = v.Get<int32_t>()) return Json(*i);
            return Json(0);
        }
        case TypeKind::Array: {
            Json arr = Json::array();
            if (auto a = v.AsPlain<VariantArray>()) {
                // Items are written by the declared element type, so an item of a subclass gets
                // its "$type" in the nested call. A Variant without an array leaves arr as [].
                for (const auto& item : a->items) arr.push_back(type.element ? WriteValue(item, *type.element) : Json());
            }
            return arr;
        }
        case TypeKind::EngineObject: {
            Object* o = v.AsObject();
            if (!o) return Json();
            // These are the forms ResolveReference reads. Scene objects and components are tested
            // first, and whatever is left is written as an asset.
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                if (so->isBlueprint()) return Json{{"blueprint", so->name()}};
                return Json{{"object", so->name()}};
            }
            if (auto* c = dynamic_cast<Component*>(o)) return Json{{"component", c->owner()->name()}, {"type", c->GetType().fullName}};
            return Json{{"asset", o->name()}};
        }
        case TypeKind::PlainObject: {
            Reflected* p = v.AsPlainRaw();
            if (!p) return Json();
            const TypeInfo& actual = p->GetType();
            Json j = actual.toJson ? actual.toJson(*p) : WriteFields(*p);
            // Written only when the object's class differs from the declared one, so that
            // ReadValue can make the same class again. A toJson result that is not an object has
            // no place for the key.
            if (&actual != &type && j.is_object()) j["$type"] = actual.fullName;
            return j;
        }
        case TypeKind::Any: {
            // The declared type says nothing here, so the kind held by the Variant decides. It is
            // known in each case, which is why the pointers from Get are used without a test.
            switch (v.kind()) {
                case VariantKind::Bool: return Json(*v.Get<bool>());
                case VariantKind::Int: return Json(*v.Get<int32_t>());
                case VariantKind::Float: return Json(*v.Get<float>());
                case VariantKind::String: return Json(*v.Get<std::string>());
                default: return Json();
            }
        }
        default: return Json();
    }
}

// Covers the public fields that are not marked notSerialized. Plain objects inside them come back
// here through WriteValue, so the result nests as deep as the objects do.
Json WriteFields(const Reflected& object) {
    Json j = Json::object();
    for (const FieldInfo* f : object.GetType().PublicFields()) {
        if (f->notSerialized) continue;
        j[f->name] = WriteValue(f->get(object), *f->type);
    }
    return j;
}

// ---- base64 ----

namespace {
constexpr char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Three bytes form a 24-bit number that is cut into four 6-bit indexes into kB64. The bytes 77,
// 97, 110 give the indexes 19, 22, 5, 46 and so the text "TWFu".
std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because the size is unsigned: size - 2 would wrap to a huge number
    // for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += kB64[(n >> 6) & 63];
        out += kB64[n & 63];
    }
    // One byte is left. Its 8 bits, filled up with four zero bits, take two characters, and "=="
    // completes the group: 77 gives "TQ==".
    if (i + 1 == bytes.size()) {
        uint32_t n = bytes[i] << 16;
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes are left. Their 16 bits and two zero bits take three characters: 77, 97 give
        // "TWE=".
        uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kB64[(n >> 18) & 63];
        out += kB64[(n >> 12) & 63];
        out += kB64[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// Accepts whole groups of four characters and no spaces or line breaks. Empty text is valid and
// gives no bytes. After a false result out may hold the bytes of the groups before the bad one.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    auto val = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            if (c == '=') {
                // Padding may stand only in the last group and not among its first two characters,
                // since it takes two characters to carry one byte.
                if (i + 4 != text.size() || k < 2) return false;
                v[k] = 0;
                ++pad;
            } else {
                // Nothing but more padding may follow a "=", so "TQ=A" is refused.
                if (pad) return false;
                v[k] = val(c);
                if (v[k] < 0) return false;
            }
        }
        uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        out.push_back(static_cast<uint8_t>(n >> 16));
        // Each "=" stands for one byte less: "TQ==" gives just 77, "TWE=" gives 77 and 97.
        if (pad < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (pad < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return true;
}

// ---- content text ----

namespace {
// Decides which arrays Dump keeps on one line. An empty array inside does not count against it,
// while any object does, even an empty one.
bool IsPlainArray(const Json& j) {
    if (!j.is_array()) return false;
    for (const auto& e : j) {
        if (e.is_object() || (e.is_array() && !e.empty())) return false;
    }
    return true;
}

// Appends j in a layout that spreads objects and nested arrays over lines and keeps simple lists
// together: [1,2,3] stays on one line, [[1],[2]] gets a line for each element. The caller has
// already indented the line, so depth serves the inner lines and the closing bracket.
void Dump(const Json& j, int depth, std::string& out) {
    auto indent = [&](int d) { out.append(static_cast<std::size_t>(d), '\t'); };
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        std::size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            indent(depth + 1);
            // The key goes through Json to get its quotes and escapes.
            out += Json(it.key()).dump();
            out += ": ";
            Dump(it.value(), depth + 1, out);
            // JSON allows no comma after the last member; i is counted beside the iterator just
            // for this test.
            if (i + 1 < j.size()) out += ",";
            out += "\n";
        }
        indent(depth);
        out += "}";
    } else if (j.is_array() && !IsPlainArray(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            indent(depth + 1);
            Dump(j[i], depth + 1, out);
            if (i + 1 < j.size()) out += ",";
            out += "\n";
        }
        indent(depth);
        out += "]";
    } else {
        // Bytes that are not valid UTF-8 come out as the replacement character. With the library's
        // default handling, dump would throw on them.
        out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}
}  // namespace

std::string DumpContent(const Json& j) {
    std::string out;
    Dump(j, 0, out);
    out += "\n";
    return out;
}

// ---- files ----

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass as an
    // empty file.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file passes: inserting nothing marks ss as failed, not in, and ss is not tested.
    // The bad state of in stands for a real read error, and out is assigned only after this check.
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    out = ss.str();
    return true;
}

// Writes a neighbouring ".tmp" file and renames it over the target, so that a write that fails
// halfway leaves the earlier content of path as it was.
bool WriteTextFile(const std::string& path, std::string_view text, std::string& error) {
    std::string tmp = path + ".tmp";
    {
        // The braces around the stream close it before the rename, which some systems refuse for
        // an open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = tmp + ": cannot be written";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the next test and not
        // unnoticed in the destructor.
        out.flush();
        if (!out) {
            error = tmp + ": write failed";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The message is taken before remove, which overwrites ec.
        error = path + ": " + ec.message();
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

// Judges the path by its text, without looking at the disk. Normalising folds the inner steps, so
// a ".." that leads out ends up in front: "a/../b" becomes "b" and passes, "a/../../b" becomes
// "../b" and is refused. "a/.." becomes ".", the folder itself, which is refused too. The root
// name test catches Windows forms such as "C:b", which do not count as absolute.
bool InsideContentFolder(const std::string& relativePath) {
    const std::filesystem::path p = std::filesystem::path(relativePath).lexically_normal();
    return !p.empty() && !p.is_absolute() && !p.has_root_name() && *p.begin() != ".." && p != ".";
}

std::string JsonLibraryProblem(const std::exception& e) {
    std::string what = e.what();
    // The library opens its messages with "[json.exception.<kind>.<n>] ".
    if (what.rfind("[json.exception.", 0) == 0) {
        // Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ...". A
        // message without the closing bracket stays whole.
        const auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

namespace {

// Walked with a list of its own: the reason for the limit is that the readers
// of content go down by recursion.
bool NestedDeeperThan(const Json& j, int limit) {
    // The outermost value has depth 1 and only arrays and objects add a level, so [[1]] is 2 deep.
    // The pointers lead into j, which must not change during the walk.
    std::vector<std::pair<const Json*, int>> open{{&j, 1}};
    while (!open.empty()) {
        const auto [v, depth] = open.back();
        open.pop_back();
        if (depth > limit) return true;
        for (const auto& child : *v) {
            if (child.is_structured()) open.push_back({&child, depth + 1});
        }
    }
    return false;
}

}  // namespace

// Reports failures through error and the result, so callers need no handler for the library's
// parse errors. The file name serves the messages only; nothing is read from disk here.
bool ParseJson(const std::string& text, const std::string& file, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        if (out.is_structured() && NestedDeeperThan(out, kMaxJsonDepth)) {
            // Dropped, so that a value too deep for the recursive readers does not reach them
            // through out.
            out = Json();
            error = file + ": values are nested more than " + FormatInt(kMaxJsonDepth) +
                    " levels deep; deeper content is refused";
            return false;
        }
        return true;
    } catch (const Json::parse_error& e) {
        // The library reports a byte offset; turn it into line and column, and
        // give that one position with only the library's reason after it.
        std::size_t line = 1, col = 1;
        // Walks the bytes up to the reported offset; a newline starts the next line and sets the
        // column back to 1. The second bound keeps the walk inside the text when the error lies at
        // its end. Columns count bytes, so an é before the error adds two.
        for (std::size_t i = 0; i < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        std::string reason = JsonLibraryProblem(e);
        if (const auto dash = reason.find(" - "); dash != std::string::npos) {
            reason.erase(0, dash + 3);
        } else if (const auto colon = reason.find(": "); reason.rfind("parse error", 0) == 0 && colon != std::string::npos) {
            reason.erase(0, colon + 2);
        }
        error = file + ": line " + FormatInt(line) + ", column " + FormatInt(col) + ": not valid JSON: " + reason;
        return false;
    } catch (const Json::exception& e) {
        // A number too large for any number type, and the like.
        error = file + ": not readable as JSON: " + JsonLibraryProblem(e);
        return false;
    }
}

}  // namespace platform
