/*
 * Turns JSON entries into 32-bit integers, texts and object references, and object references back
 * into JSON. The readers take a trailing text argument that they leave untouched, so their shared
 * signature fits the entry callback of ListFromJson, which then supplies its own message.
 * References travel as names and are looked up in the current engine when read.
 */
#include "foundation/RecordJson.h"

#include "platform/core/Engine.h"

namespace nyxCommon {

using platform::Json;

namespace {

// The keys are tried in order, and one whose value is not a string is passed over. No current
// engine gives null.
platform::Object* Resolve(const Json& r) {
    platform::Engine* e = platform::Engine::Current();
    if (!e || !r.is_object()) return nullptr;
    if (r.contains("object") && r["object"].is_string()) return e->Find(r["object"].get<std::string>(), true);
    if (r.contains("blueprint") && r["blueprint"].is_string()) return e->FindBlueprint(r["blueprint"].get<std::string>());
    if (r.contains("asset") && r["asset"].is_string()) return e->FindAsset(r["asset"].get<std::string>());
    return nullptr;
}

}  // namespace

bool JsonInt32(const Json& v, int32_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        // Unsigned values are checked before any signed read: 18446744073709551615 taken as
        // int64_t would become -1 and pass the range test below.
        const uint64_t x = v.get<uint64_t>();
        if (x > static_cast<uint64_t>(INT32_MAX)) return false;
        out = static_cast<int32_t>(x);
        return true;
    }
    const int64_t x = v.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return false;
    out = static_cast<int32_t>(x);
    return true;
}

bool TextFromJson(const Json& v, std::string& out, std::string&) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool Int32FromJson(const Json& v, int32_t& out, std::string&) { return JsonInt32(v, out); }

// A name that no longer resolves reads as none; only the entry's shape is checked.
bool SceneObjectRefFromJson(const Json& v, platform::Ref<platform::SceneObject>& r, std::string&) {
    // An object that resolves but is no scene object fails the cast and is stored as none.
    r = dynamic_cast<platform::SceneObject*>(Resolve(v));
    return v.is_null() || v.is_object();
}

bool ObjectRefFromJson(const Json& v, platform::Ref<platform::Object>& r, std::string&) {
    r = Resolve(v);
    return v.is_null() || v.is_object();
}

Json ObjectRefToJson(const platform::Object* o) {
    if (!o) return Json();
    if (auto* so = dynamic_cast<const platform::SceneObject*>(o)) {
        // The keys written here must stay the ones Resolve looks for.
        return so->isBlueprint() ? Json{{"blueprint", so->name()}} : Json{{"object", so->name()}};
    }
    return Json{{"asset", o->name()}};
}

}  // namespace nyxCommon
