// The content form of a stored program: the record's lists as JSON, byte
// fields as base64, object tables as references.
#include "cirq/nyxCirqDataJson.h"

#include "platform/ContentJson.h"
#include "platform/Engine.h"

namespace nyxCirqKit {

using platform::Json;

namespace {

Json FieldsToJson(const std::vector<FieldData>& list) {
    Json arr = Json::array();
    for (const auto& f : list) {
        arr.push_back(Json{{"type", static_cast<int32_t>(f.type)}, {"name", f.name}, {"data", platform::Base64Encode(f.data)}});
    }
    return arr;
}

bool FieldsFromJson(const Json& j, const char* key, std::vector<FieldData>& out, std::string& err) {
    out.clear();
    if (!j.contains(key)) return true;
    const Json& arr = j[key];
    if (!arr.is_array()) {
        err = std::string(key) + ": expected an array";
        return false;
    }
    out.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const Json& r = arr[i];
        std::string where = std::string(key) + "[" + std::to_string(i) + "]";
        if (!r.is_object() || !r.contains("type") || !r["type"].is_number_integer()) {
            err = where + ": expected a record with an integer \"type\"";
            return false;
        }
        FieldData f;
        f.type = static_cast<FieldDataType>(r["type"].get<int32_t>());
        if (r.contains("name")) {
            if (!r["name"].is_string()) {
                err = where + ".name: expected a text";
                return false;
            }
            f.name = r["name"].get<std::string>();
        }
        if (r.contains("data")) {
            if (!r["data"].is_string() || !platform::Base64Decode(r["data"].get<std::string>(), f.data)) {
                err = where + ".data: expected base64 text";
                return false;
            }
        }
        out.push_back(std::move(f));
    }
    return true;
}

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
        if (!one(arr[i], value)) {
            err = std::string(key) + "[" + std::to_string(i) + "]: wrong kind of value";
            return false;
        }
        out.push_back(std::move(value));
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

Json CirqDataToJson(const nyxCirqData& d) {
    Json j = Json::object();
    j["eventTypes"] = d.eventTypes;
    j["eventNames"] = d.eventNames;
    j["eventIdents"] = d.eventIdents;
    j["eventFirstBlock"] = d.eventFirstBlock;
    j["blockTypes"] = d.blockTypes;
    Json links = Json::array();
    for (const auto& l : d.blockLinks) links.push_back(Json::array({l.nextIdx, l.prevIdx, l.ownerIdx, l.childIdx, l.eventIdx}));
    j["blockLinks"] = links;
    j["blockDataIdx"] = d.blockDataIdx;
    j["blockDataCnt"] = d.blockDataCnt;
    j["blockData"] = FieldsToJson(d.blockData);
    Json wo = Json::array();
    for (const auto& r : d.worldObjects) wo.push_back(RefToJson(r.Get()));
    j["worldObjects"] = wo;
    Json ao = Json::array();
    for (const auto& r : d.assetObjects) ao.push_back(RefToJson(r.Get()));
    j["assetObjects"] = ao;
    j["arrayData"] = FieldsToJson(d.arrayData);
    Json an = Json::array();
    for (const auto& a : d.arrayDataNfo) an.push_back(Json::array({a.idx, a.size}));
    j["arrayDataNfo"] = an;
    j["customData"] = FieldsToJson(d.customData);
    Json cn = Json::array();
    for (const auto& c : d.customDataNfo) cn.push_back(Json{{"typeName", c.typeName}, {"idx", c.idx}, {"size", c.size}});
    j["customDataNfo"] = cn;
    Json ea = Json::array();
    for (bool b : d.eventActive) ea.push_back(b);
    j["eventActive"] = ea;
    Json ba = Json::array();
    for (bool b : d.blockActive) ba.push_back(b);
    j["blockActive"] = ba;
    return j;
}

bool CirqDataFromJson(const Json& j, nyxCirqData& d, std::string& err) {
    if (!j.is_object()) {
        err = "expected a stored program record (an object)";
        return false;
    }
    auto str = [](const Json& v, std::string& out) {
        if (!v.is_string()) return false;
        out = v.get<std::string>();
        return true;
    };
    auto i32 = [](const Json& v, int32_t& out) {
        if (!v.is_number_integer()) return false;
        int64_t x = v.get<int64_t>();
        if (x < INT32_MIN || x > INT32_MAX) return false;
        out = static_cast<int32_t>(x);
        return true;
    };
    auto ints = [&](const Json& v, std::size_t n, int32_t* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t k = 0; k < n; ++k) {
            if (!i32(v[k], out[k])) return false;
        }
        return true;
    };
    bool ok = ListFromJson(j, "eventTypes", d.eventTypes, err, str) &&
              ListFromJson(j, "eventNames", d.eventNames, err, str) &&
              ListFromJson(j, "eventIdents", d.eventIdents, err, str) &&
              ListFromJson(j, "eventFirstBlock", d.eventFirstBlock, err, i32) &&
              ListFromJson(j, "blockTypes", d.blockTypes, err, str) &&
              ListFromJson(j, "blockLinks", d.blockLinks, err,
                           [&](const Json& v, BlockLinks& l) {
                               int32_t x[5];
                               if (!ints(v, 5, x)) return false;
                               l = {x[0], x[1], x[2], x[3], x[4]};
                               return true;
                           }) &&
              ListFromJson(j, "blockDataIdx", d.blockDataIdx, err, i32) &&
              ListFromJson(j, "blockDataCnt", d.blockDataCnt, err, i32) &&
              FieldsFromJson(j, "blockData", d.blockData, err) &&
              ListFromJson(j, "worldObjects", d.worldObjects, err,
                           [](const Json& v, platform::Ref<platform::SceneObject>& r) {
                               r = dynamic_cast<platform::SceneObject*>(Resolve(v));
                               return v.is_null() || v.is_object();
                           }) &&
              ListFromJson(j, "assetObjects", d.assetObjects, err,
                           [](const Json& v, platform::Ref<platform::Object>& r) {
                               r = Resolve(v);
                               return v.is_null() || v.is_object();
                           }) &&
              FieldsFromJson(j, "arrayData", d.arrayData, err) &&
              ListFromJson(j, "arrayDataNfo", d.arrayDataNfo, err,
                           [&](const Json& v, ArrayNfo& a) {
                               int32_t x[2];
                               if (!ints(v, 2, x)) return false;
                               a = {x[0], x[1]};
                               return true;
                           }) &&
              FieldsFromJson(j, "customData", d.customData, err) &&
              ListFromJson(j, "customDataNfo", d.customDataNfo, err,
                           [&](const Json& v, CustomDataNfo& c) {
                               if (!v.is_object() || !v.contains("typeName") || !str(v["typeName"], c.typeName))
                                   return false;
                               return v.contains("idx") && i32(v["idx"], c.idx) && v.contains("size") &&
                                      i32(v["size"], c.size);
                           });
    if (!ok) return false;
    std::vector<bool>* bools[2] = {&d.eventActive, &d.blockActive};
    const char* keys[2] = {"eventActive", "blockActive"};
    for (int k = 0; k < 2; ++k) {
        bools[k]->clear();
        if (!j.contains(keys[k])) continue;
        const Json& arr = j[keys[k]];
        if (!arr.is_array()) {
            err = std::string(keys[k]) + ": expected an array";
            return false;
        }
        for (const auto& b : arr) {
            if (!b.is_boolean()) {
                err = std::string(keys[k]) + ": expected true or false";
                return false;
            }
            bools[k]->push_back(b.get<bool>());
        }
    }
    return true;
}

void installCirqDataJson() {
    auto& t = platform::TypeOf<nyxCirqData>();
    t.toJson = [](const platform::Reflected& r) { return CirqDataToJson(static_cast<const nyxCirqData&>(r)); };
    t.fromJson = [](const Json& j, std::shared_ptr<platform::Reflected>& out, std::string& err) {
        auto d = std::make_shared<nyxCirqData>();
        if (!CirqDataFromJson(j, *d, err)) return false;
        out = d;
        return true;
    };
}

}  // namespace nyxCirqKit
