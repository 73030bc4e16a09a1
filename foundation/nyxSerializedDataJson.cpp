// The content form of an object record: its lists as JSON, byte fields as
// base64, the object tables as references.
#include "foundation/nyxSerializedDataJson.h"

#include "foundation/RecordJson.h"

namespace nyxCommon {

using platform::Json;
using FieldData = nyxSerializedData::FieldData;

// Writes each list under its own name, empty ones too, since SerializedDataFromJson looks the
// lists up by these same keys. An arrayDataNfo entry with idx 4 and size 3 becomes an object with
// those two keys and numbers.
Json SerializedDataToJson(const nyxSerializedData& d) {
    Json j = Json::object();
    j["objTypes"] = d.objTypes;
    j["objDataIdx"] = d.objDataIdx;
    j["objDataCnt"] = d.objDataCnt;
    j["objData"] = FieldsToJson(d.objData);
    j["worldObjects"] = ObjectTableToJson(d.worldObjects);
    j["assetObjects"] = ObjectTableToJson(d.assetObjects);
    j["arrayData"] = FieldsToJson(d.arrayData);
    Json an = Json::array();
    for (const auto& a : d.arrayDataNfo) an.push_back(Json{{"idx", a.idx}, {"size", a.size}});
    j["arrayDataNfo"] = an;
    j["customData"] = FieldsToJson(d.customData);
    Json cn = Json::array();
    for (const auto& c : d.customDataNfo) cn.push_back(CustomNfoToJson(c));
    j["customDataNfo"] = cn;
    j["fieldsAdded"] = d.fieldsAdded;
    return j;
}

bool SerializedDataFromJson(const Json& j, nyxSerializedData& d, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object record (an object)";
        return false;
    }
    // The chain stops at the first list that fails, so err describes that one and the lists after
    // it stay as they were in d. A caller must therefore drop d when this returns false.
    bool ok = ListFromJson(j, "objTypes", d.objTypes, err, TextFromJson) &&
              ListFromJson(j, "objDataIdx", d.objDataIdx, err, Int32FromJson) &&
              ListFromJson(j, "objDataCnt", d.objDataCnt, err, Int32FromJson) &&
              ListFromJson(j, "objData", d.objData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "worldObjects", d.worldObjects, err, SceneObjectRefFromJson) &&
              ListFromJson(j, "assetObjects", d.assetObjects, err, ObjectRefFromJson) &&
              ListFromJson(j, "arrayData", d.arrayData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "arrayDataNfo", d.arrayDataNfo, err,
                           [](const Json& v, nyxSerializedData::ArrayNfo& a, std::string&) {
                               // Both keys must be present and fit 32 bits. Whether the run lies
                               // inside arrayData is checked later, when Reader::ReadArray uses
                               // it.
                               return v.is_object() && v.contains("idx") && JsonInt32(v["idx"], a.idx) &&
                                      v.contains("size") && JsonInt32(v["size"], a.size);
                           }) &&
              ListFromJson(j, "customData", d.customData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "customDataNfo", d.customDataNfo, err,
                           CustomNfoFromJson<nyxSerializedData::CustomDataNfo>);
    if (!ok) return false;
    // Zeroed first, so a record without the key reads as 0 and no earlier count in d survives; a
    // key that is present must hold a 32-bit integer.
    d.fieldsAdded = 0;
    if (j.contains("fieldsAdded") && !JsonInt32(j["fieldsAdded"], d.fieldsAdded)) {
        err = "fieldsAdded: expected a 32-bit integer";
        return false;
    }
    return true;
}

// The hooks sit on the TypeInfo of nyxSerializedData itself, which is what makes the static cast
// in toJson valid.
void installSerializedDataJson() {
    auto& t = platform::TypeOf<nyxSerializedData>();
    t.toJson = [](const platform::Reflected& r) { return SerializedDataToJson(static_cast<const nyxSerializedData&>(r)); };
    t.fromJson = [](const Json& j, std::shared_ptr<platform::Reflected>& out, std::string& err) {
        // Parsed into a new object and handed to out only on success, so a failed read leaves out
        // unchanged.
        auto d = std::make_shared<nyxSerializedData>();
        if (!SerializedDataFromJson(j, *d, err)) return false;
        out = d;
        return true;
    };
}

}  // namespace nyxCommon
