// The content form of an object record: its lists as JSON, byte fields as
// base64, the object tables as references.
#include "foundation/nyxSerializedDataJson.h"

#include <cstdint>

#include "platform/ContentJson.h"
#include "platform/Engine.h"
#include "platform/NumberText.h"

namespace nyxCommon {

using platform::Json;
using FieldData = nyxSerializedData::FieldData;

namespace {

std::string At(const char* key, std::size_t i) { return std::string(key) + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]"; }

Json FieldsToJson(const std::vector<FieldData>& list) {
    Json arr = Json::array();
    for (const auto& f : list) {
        arr.push_back(Json{{"type", static_cast<int32_t>(f.type)}, {"name", f.name}, {"data", platform::Base64Encode(f.data)}});
    }
    return arr;
}

bool Int32(const Json& v, int32_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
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

// A missing list is an empty one.
template <class T, class F> bool ListFromJson(const Json& j, const char* key, std::vector<T>& out, std::string& err, F&& one) {
    out.clear();
    if (!j.contains(key)) return true;
    const Json& arr = j[key];
    if (!arr.is_array()) {
        err = std::string(key) + ": expected an array";
        return false;
    }
    out.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        T value{};
        std::string what;
        if (!one(arr[i], value, what)) {
            err = At(key, i) + (what.empty() ? ": wrong kind of value" : what);
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

bool FieldFromJson(const Json& r, FieldData& f, std::string& what) {
    int32_t type = 0;
    if (!r.is_object() || !r.contains("type") || !Int32(r["type"], type)) {
        what = ": expected a record with an integer \"type\"";
        return false;
    }
    f.type = static_cast<nyxSerializedData::FieldDataType>(type);
    if (r.contains("name")) {
        if (!r["name"].is_string()) {
            what = ".name: expected a text";
            return false;
        }
        f.name = r["name"].get<std::string>();
    }
    if (r.contains("data")) {
        if (!r["data"].is_string() || !platform::Base64Decode(r["data"].get<std::string>(), f.data)) {
            what = ".data: expected base64 text";
            return false;
        }
    }
    return true;
}

platform::Object* Resolve(const Json& r) {
    platform::Engine* e = platform::Engine::Current();
    if (!e || !r.is_object()) return nullptr;
    if (r.contains("object") && r["object"].is_string()) return e->Find(r["object"].get<std::string>(), true);
    if (r.contains("blueprint") && r["blueprint"].is_string()) return e->FindBlueprint(r["blueprint"].get<std::string>());
    if (r.contains("asset") && r["asset"].is_string()) return e->FindAsset(r["asset"].get<std::string>());
    return nullptr;
}

Json RefToJson(const platform::Object* o) {
    if (!o) return Json();
    if (auto* so = dynamic_cast<const platform::SceneObject*>(o)) {
        return so->isBlueprint() ? Json{{"blueprint", so->name()}} : Json{{"object", so->name()}};
    }
    return Json{{"asset", o->name()}};
}

}  // namespace

Json SerializedDataToJson(const nyxSerializedData& d) {
    Json j = Json::object();
    j["objTypes"] = d.objTypes;
    j["objDataIdx"] = d.objDataIdx;
    j["objDataCnt"] = d.objDataCnt;
    j["objData"] = FieldsToJson(d.objData);
    Json wo = Json::array();
    for (const auto& r : d.worldObjects) wo.push_back(RefToJson(r.Get()));
    j["worldObjects"] = wo;
    Json ao = Json::array();
    for (const auto& r : d.assetObjects) ao.push_back(RefToJson(r.Get()));
    j["assetObjects"] = ao;
    j["arrayData"] = FieldsToJson(d.arrayData);
    Json an = Json::array();
    for (const auto& a : d.arrayDataNfo) an.push_back(Json{{"idx", a.idx}, {"size", a.size}});
    j["arrayDataNfo"] = an;
    j["customData"] = FieldsToJson(d.customData);
    Json cn = Json::array();
    for (const auto& c : d.customDataNfo) cn.push_back(Json{{"typeName", c.typeName}, {"idx", c.idx}, {"size", c.size}});
    j["customDataNfo"] = cn;
    j["fieldsAdded"] = d.fieldsAdded;
    return j;
}

bool SerializedDataFromJson(const Json& j, nyxSerializedData& d, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object record (an object)";
        return false;
    }
    auto text = [](const Json& v, std::string& out, std::string&) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    };
    auto number = [](const Json& v, int32_t& out, std::string&) { return Int32(v, out); };
    auto sceneRef = [](const Json& v, platform::Ref<platform::SceneObject>& r, std::string&) {
        r = dynamic_cast<platform::SceneObject*>(Resolve(v));
        return v.is_null() || v.is_object();
    };
    auto objectRef = [](const Json& v, platform::Ref<platform::Object>& r, std::string&) {
        r = Resolve(v);
        return v.is_null() || v.is_object();
    };
    auto pair = [](const Json& v, int32_t& idx, int32_t& size) {
        return v.is_object() && v.contains("idx") && Int32(v["idx"], idx) && v.contains("size") && Int32(v["size"], size);
    };
    bool ok = ListFromJson(j, "objTypes", d.objTypes, err, text) &&
              ListFromJson(j, "objDataIdx", d.objDataIdx, err, number) &&
              ListFromJson(j, "objDataCnt", d.objDataCnt, err, number) &&
              ListFromJson(j, "objData", d.objData, err, FieldFromJson) &&
              ListFromJson(j, "worldObjects", d.worldObjects, err, sceneRef) &&
              ListFromJson(j, "assetObjects", d.assetObjects, err, objectRef) &&
              ListFromJson(j, "arrayData", d.arrayData, err, FieldFromJson) &&
              ListFromJson(j, "arrayDataNfo", d.arrayDataNfo, err,
                           [&](const Json& v, nyxSerializedData::ArrayNfo& a, std::string&) {
                               return pair(v, a.idx, a.size);
                           }) &&
              ListFromJson(j, "customData", d.customData, err, FieldFromJson) &&
              ListFromJson(j, "customDataNfo", d.customDataNfo, err,
                           [&](const Json& v, nyxSerializedData::CustomDataNfo& c, std::string&) {
                               if (!v.is_object() || !v.contains("typeName") || !v["typeName"].is_string()) return false;
                               c.typeName = v["typeName"].get<std::string>();
                               return pair(v, c.idx, c.size);
                           });
    if (!ok) return false;
    d.fieldsAdded = 0;
    if (j.contains("fieldsAdded") && !Int32(j["fieldsAdded"], d.fieldsAdded)) {
        err = "fieldsAdded: expected a 32-bit integer";
        return false;
    }
    return true;
}

void installSerializedDataJson() {
    auto& t = platform::TypeOf<nyxSerializedData>();
    t.toJson = [](const platform::Reflected& r) { return SerializedDataToJson(static_cast<const nyxSerializedData&>(r)); };
    t.fromJson = [](const Json& j, std::shared_ptr<platform::Reflected>& out, std::string& err) {
        auto d = std::make_shared<nyxSerializedData>();
        if (!SerializedDataFromJson(j, *d, err)) return false;
        out = d;
        return true;
    };
}

}  // namespace nyxCommon
