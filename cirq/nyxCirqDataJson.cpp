// The content form of a stored program: the record's lists as JSON, byte
// fields as base64, object tables as references.
#include "cirq/nyxCirqDataJson.h"

#include "foundation/RecordJson.h"

namespace nyxCirqKit {

using nyxCommon::CustomNfoFromJson;
using nyxCommon::CustomNfoToJson;
using nyxCommon::FieldFromJson;
using nyxCommon::FieldsToJson;
using nyxCommon::Int32FromJson;
using nyxCommon::JsonInt32;
using nyxCommon::ListFromJson;
using nyxCommon::ObjectRefFromJson;
using nyxCommon::ObjectTableToJson;
using nyxCommon::SceneObjectRefFromJson;
using nyxCommon::TextFromJson;
using platform::Json;

Json CirqDataToJson(const nyxCirqData& d) {
    Json j = Json::object();
    j["eventTypes"] = d.eventTypes;
    j["eventNames"] = d.eventNames;
    j["eventIdents"] = d.eventIdents;
    j["eventFirstBlock"] = d.eventFirstBlock;
    j["blockTypes"] = d.blockTypes;
    Json links = Json::array();
    // Five bare numbers in the order next, previous, owner, child, event. Only the position tells
    // them apart, so CirqDataFromJson must unpack them in the same order. A block of event 0 whose
    // only link is to block 4 as its next is written as [4, -1, -1, -1, 0].
    for (const auto& l : d.blockLinks) links.push_back(Json::array({l.nextIdx, l.prevIdx, l.ownerIdx, l.childIdx, l.eventIdx}));
    j["blockLinks"] = links;
    j["blockDataIdx"] = d.blockDataIdx;
    j["blockDataCnt"] = d.blockDataCnt;
    j["blockData"] = FieldsToJson(d.blockData);
    j["worldObjects"] = ObjectTableToJson(d.worldObjects);
    j["assetObjects"] = ObjectTableToJson(d.assetObjects);
    j["arrayData"] = FieldsToJson(d.arrayData);
    Json an = Json::array();
    for (const auto& a : d.arrayDataNfo) an.push_back(Json::array({a.idx, a.size}));
    j["arrayDataNfo"] = an;
    j["customData"] = FieldsToJson(d.customData);
    Json cn = Json::array();
    for (const auto& c : d.customDataNfo) cn.push_back(CustomNfoToJson(c));
    j["customDataNfo"] = cn;
    Json ea = Json::array();
    // std::vector<bool> hands out packed bits through a proxy; the loop variable of type bool
    // makes each a real boolean, which the is_boolean test on reading requires.
    for (bool b : d.eventActive) ea.push_back(b);
    j["eventActive"] = ea;
    Json ba = Json::array();
    for (bool b : d.blockActive) ba.push_back(b);
    j["blockActive"] = ba;
    return j;
}

// Fills the lists in turn and stops at the first that fails, so after false d may hold a mix of
// new and old lists and must not be used. Neither the lengths of parallel lists nor the ranges of
// indices are compared here; the rebuild tests an index before it uses it.
bool CirqDataFromJson(const Json& j, nyxCirqData& d, std::string& err) {
    if (!j.is_object()) {
        err = "expected a stored program record (an object)";
        return false;
    }
    // Takes only an array of exactly n numbers that each fit int32_t: [3, 7, 0] is refused both as
    // a pair and as a link record. A failure may leave out partly written, so the callers assign
    // their record only after true.
    auto ints = [](const Json& v, std::size_t n, int32_t* out) {
        if (!v.is_array() || v.size() != n) return false;
        for (std::size_t k = 0; k < n; ++k) {
            if (!JsonInt32(v[k], out[k])) return false;
        }
        return true;
    };
    bool ok = ListFromJson(j, "eventTypes", d.eventTypes, err, TextFromJson) &&
              ListFromJson(j, "eventNames", d.eventNames, err, TextFromJson) &&
              ListFromJson(j, "eventIdents", d.eventIdents, err, TextFromJson) &&
              ListFromJson(j, "eventFirstBlock", d.eventFirstBlock, err, Int32FromJson) &&
              ListFromJson(j, "blockTypes", d.blockTypes, err, TextFromJson) &&
              ListFromJson(j, "blockLinks", d.blockLinks, err,
                           [&](const Json& v, BlockLinks& l, std::string&) {
                               int32_t x[5];
                               if (!ints(v, 5, x)) return false;
                               l = {x[0], x[1], x[2], x[3], x[4]};
                               return true;
                           }) &&
              ListFromJson(j, "blockDataIdx", d.blockDataIdx, err, Int32FromJson) &&
              ListFromJson(j, "blockDataCnt", d.blockDataCnt, err, Int32FromJson) &&
              ListFromJson(j, "blockData", d.blockData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "worldObjects", d.worldObjects, err, SceneObjectRefFromJson) &&
              ListFromJson(j, "assetObjects", d.assetObjects, err, ObjectRefFromJson) &&
              ListFromJson(j, "arrayData", d.arrayData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "arrayDataNfo", d.arrayDataNfo, err,
                           [&](const Json& v, ArrayNfo& a, std::string&) {
                               int32_t x[2];
                               if (!ints(v, 2, x)) return false;
                               a = {x[0], x[1]};
                               return true;
                           }) &&
              ListFromJson(j, "customData", d.customData, err, FieldFromJson<FieldData>) &&
              ListFromJson(j, "customDataNfo", d.customDataNfo, err, CustomNfoFromJson<CustomDataNfo>);
    if (!ok) return false;
    // The element readers above fill a record by reference, which the packed bits of
    // std::vector<bool> do not offer, so these two lists have a loop of their own. The pointers
    // and the keys must stay in the same order.
    std::vector<bool>* bools[2] = {&d.eventActive, &d.blockActive};
    const char* keys[2] = {"eventActive", "blockActive"};
    for (int k = 0; k < 2; ++k) {
        // Cleared before the key is looked up, so a reused record keeps no old flags. A missing
        // key is accepted: the list stays empty and the rebuild leaves active as the constructor
        // set it.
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
        // Read into a fresh record that reaches out only when complete, so a half-filled one is
        // dropped here on failure.
        auto d = std::make_shared<nyxCirqData>();
        if (!CirqDataFromJson(j, *d, err)) return false;
        out = d;
        return true;
    };
}

}  // namespace nyxCirqKit
