#pragma once
// The content form shared by the two stored record formats: lists as JSON,
// field records with their bytes as base64, and the object tables as
// references by name. The type codes are written as the numbers of
// whichever format's table the record uses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/ContentJson.h"
#include "platform/core/NumberText.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace nyxCommon {

// A JSON integer that fits in 32 bits.
bool JsonInt32(const platform::Json& v, int32_t& out);

// List entries of text and of 32-bit integers, for ListFromJson.
bool TextFromJson(const platform::Json& v, std::string& out, std::string& what);
bool Int32FromJson(const platform::Json& v, int32_t& out, std::string& what);

// The list under `key`, read entry by entry with one(entry, out, what); a
// missing list is an empty one. False with "key[i]<what>" on a bad entry.
template <class T, class F>
bool ListFromJson(const platform::Json& j, const char* key, std::vector<T>& out, std::string& err, F&& one) {
    out.clear();
    if (!j.contains(key)) return true;
    const platform::Json& arr = j[key];
    if (!arr.is_array()) {
        err = std::string(key) + ": expected an array";
        return false;
    }
    out.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        T value{};
        std::string what;
        if (!one(arr[i], value, what)) {
            err = std::string(key) + "[" + platform::FormatInt(static_cast<int64_t>(i)) + "]" +
                  (what.empty() ? ": wrong kind of value" : what);
            return false;
        }
        out.push_back(std::move(value));
    }
    return true;
}

template <class Field> platform::Json FieldsToJson(const std::vector<Field>& list) {
    platform::Json arr = platform::Json::array();
    for (const auto& f : list) {
        arr.push_back(platform::Json{
            {"type", static_cast<int32_t>(f.type)}, {"name", f.name}, {"data", platform::Base64Encode(f.data)}});
    }
    return arr;
}

// One field record: {"type": code, "name": text, "data": base64}.
template <class Field> bool FieldFromJson(const platform::Json& r, Field& f, std::string& what) {
    int32_t type = 0;
    if (!r.is_object() || !r.contains("type") || !JsonInt32(r["type"], type)) {
        what = ": expected a record with an integer \"type\"";
        return false;
    }
    f.type = static_cast<decltype(f.type)>(type);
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

// A custom value's entry: {"typeName": text, "idx": n, "size": n}.
template <class Nfo> platform::Json CustomNfoToJson(const Nfo& c) {
    return platform::Json{{"typeName", c.typeName}, {"idx", c.idx}, {"size", c.size}};
}
template <class Nfo> bool CustomNfoFromJson(const platform::Json& v, Nfo& c, std::string&) {
    if (!v.is_object() || !v.contains("typeName") || !v["typeName"].is_string()) return false;
    c.typeName = v["typeName"].get<std::string>();
    return v.contains("idx") && JsonInt32(v["idx"], c.idx) && v.contains("size") && JsonInt32(v["size"], c.size);
}

// The object tables: each entry names a scene object, a blueprint or an
// asset of the running engine; null for none.
platform::Json ObjectRefToJson(const platform::Object* o);
bool SceneObjectRefFromJson(const platform::Json& v, platform::Ref<platform::SceneObject>& r, std::string& what);
bool ObjectRefFromJson(const platform::Json& v, platform::Ref<platform::Object>& r, std::string& what);

template <class T> platform::Json ObjectTableToJson(const std::vector<platform::Ref<T>>& table) {
    platform::Json arr = platform::Json::array();
    for (const auto& r : table) arr.push_back(ObjectRefToJson(r.Get()));
    return arr;
}

}  // namespace nyxCommon
