// Object records from arbitrary bytes: the read never crashes, reads past a
// list, makes a class of the wrong kind or leaks; and what it rebuilds writes
// a record that reads back, and after one round writes the same record again.
//
// Framing: the bytes are consumed in order as list lengths, entries and
// field records. Class and field names mostly come from tables of real
// names (so the fuzzer reaches the field readers), sometimes as raw text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FoundationTypes.h"
#include "foundation/nyxGraphNodes.h"
#include "foundation/nyxNode.h"
#include "foundation/nyxSerializedData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "tests/fuzz/FuzzRecords.h"

namespace {

using nyxCommon::nyxSerializedData;
using FieldData = nyxSerializedData::FieldData;
using fuzzrecords::Count;
using fuzzrecords::Index;
using fuzzrecords::Pick;
using fuzzrecords::SameTable;

// A node with a field of every kind the format stores.
class FzNode : public nyxCommon::nyxNode {
    NYX_CLASS(FzNode, nyxCommon::nyxNode)
public:
    bool flag = false;
    char16_t letter = 0;
    uint8_t small = 0;
    int32_t number = 0;
    float amount = 0;
    std::string text;
    platform::Vector2 v2;
    platform::Vector3 v3;
    platform::Vector4 v4;
    platform::Color tint;
    platform::Rect area;
    nyxCommon::nyxMetaData::DataType kind = nyxCommon::nyxMetaData::DataType::Bool;
    platform::Ref<platform::SceneObject> place;
    platform::Ref<platform::Object> thing;
    std::vector<std::string> words;
    std::vector<nyxCommon::nyxConditionPtr> conds;
    nyxCommon::nyxMetaDataPtr meta;
    std::shared_ptr<FzNode> child;  // a node nested in a node
};

const char* const kClassNames[] = {
    "nyxCommon.nyxNode", "nyxCommon.nyxNode_Start", "nyxCommon.nyxNode_Cond", "nyxCommon.nyxNode_Wait",
    "nyxCommon.nyxNode_Dbg", "nyxCommon.nyxNode_Msg", "nyxCommon.nyxNode_SetVar", "nyxCommon.Fz_Node",
    "nyxCommon.nyxMetaData", "nyxCommon.nyxCondition", "nyxCommon.nyxDataObject", "nyxCommon.nyxGraph",
    "nyxCommon.nyxGraphManager", "nyxCommon.nyxSerializedData", "nyxCommon.UniqueID",
    "nyxCommon.nyxMetaData, nyxCommon, Version=1.0.0.0, Culture=neutral",
    "nyxCommon.nyxCondition, nyxCommon, Version=1.0.0.0, Culture=neutral",
    "nyxCommon.nyxDataObject, nyxCommon", "nyxCommon.Fz_Node, nyxCommon", "nyxCommon.nyxNode_Wait, nyxCommon",
    "nyxCommon.nyxGraph, nyxCommon", "Engine.SceneObject", "System.Int32", "nyxNode_Start", "", "Missing.Type",
};

const char* const kFieldNames[] = {
    "outLinkIds", "id", "customIdent", "comment", "showComment", "metaData", "__rect", "conditions", "waitTime",
    "msgLabel", "val", "targetObjType", "targetObjTypeData", "methodName", "targetData", "value", "flag", "letter",
    "small", "number", "amount", "text", "v2", "v3", "v4", "tint", "area", "kind", "place", "thing", "words",
    "conds", "meta", "child", "dataType", "name", "intValue", "stringValue", "goValue", "uObjValue", "aType", "op",
    "aVal", "bVar", "nfo", "componentName", "0", "",
};

FieldData Field(FuzzedDataProvider& in) { return fuzzrecords::FieldRecord<FieldData>(in, 18, kFieldNames); }

struct World {
    World() {
        platform::Log::SetConsole(false);
        auto& r = platform::Registry::Instance();
        nyxCommon::registerFoundationTypes(r);
        r.Class<FzNode>("nyxCommon.Fz_Node", "nyxCommon")
            .Field("flag", &FzNode::flag)
            .Field("letter", &FzNode::letter)
            .Field("small", &FzNode::small)
            .Field("number", &FzNode::number)
            .Field("amount", &FzNode::amount)
            .Field("text", &FzNode::text)
            .Field("v2", &FzNode::v2)
            .Field("v3", &FzNode::v3)
            .Field("v4", &FzNode::v4)
            .Field("tint", &FzNode::tint)
            .Field("area", &FzNode::area)
            .Field("kind", &FzNode::kind)
            .Field("place", &FzNode::place)
            .Field("thing", &FzNode::thing)
            .Field("words", &FzNode::words)
            .Field("conds", &FzNode::conds)
            .Field("meta", &FzNode::meta)
            .Field("child", &FzNode::child);
        engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Fuzz", 0);
        object = engine->CreateObject("Fuzz");
        other = engine->CreateObject("Other");
    }
    std::unique_ptr<platform::Engine> engine;
    platform::SceneObject* object = nullptr;
    platform::SceneObject* other = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

nyxSerializedData Build(FuzzedDataProvider& in, World& w) {
    nyxSerializedData d;
    const std::size_t objects = Count(in);
    for (std::size_t i = 0; i < objects; ++i) {
        d.objTypes.push_back(Pick(in, kClassNames));
        d.objDataIdx.push_back(Index(in));
        d.objDataCnt.push_back(Index(in));
    }
    // Parallel lists usually agree in length; sometimes one is cut short.
    if (in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0) d.objDataIdx.resize(in.ConsumeIntegralInRange<std::size_t>(0, objects));
    if (in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0) d.objDataCnt.resize(in.ConsumeIntegralInRange<std::size_t>(0, objects));
    for (std::size_t i = Count(in) * 2; i > 0; --i) d.objData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) d.arrayData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) d.arrayDataNfo.push_back({Index(in), Index(in)});
    for (std::size_t i = Count(in); i > 0; --i) d.customData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) d.customDataNfo.push_back({Pick(in, kClassNames), Index(in), Index(in)});
    d.worldObjects = {w.object, w.other, nullptr};
    d.assetObjects = {w.other, nullptr};
    return d;
}

bool SameRecord(const nyxSerializedData& a, const nyxSerializedData& b) {
    return a.objTypes == b.objTypes && a.objDataIdx == b.objDataIdx && a.objDataCnt == b.objDataCnt &&
           a.objData == b.objData && a.arrayData == b.arrayData && a.arrayDataNfo == b.arrayDataNfo &&
           a.customData == b.customData && a.customDataNfo == b.customDataNfo &&
           SameTable(a.worldObjects, b.worldObjects) && SameTable(a.assetObjects, b.assetObjects);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    FuzzedDataProvider in(data, size);
    const nyxSerializedData record = Build(in, w);
    (void)record.GetUsedTypes();

    auto nodes = record.Deserialize<nyxCommon::nyxNode>();
    if (!nodes) return 0;
    for (const auto& n : *nodes) {
        if (!n || !n->GetType().IsSubclassOf(nyxCommon::nyxNode::StaticType())) std::abort();
    }

    // What was rebuilt is a node list like any other and must read back. A
    // plain field that was none reads back as its constructor value, so one
    // round normalises; from then on the record stays the same.
    nyxSerializedData first;
    first.Serialize(*nodes);
    auto again = first.Deserialize<nyxCommon::nyxNode>();
    if (!again || again->size() != nodes->size()) std::abort();
    nyxSerializedData second;
    second.Serialize(*again);
    auto third = second.Deserialize<nyxCommon::nyxNode>();
    if (!third || third->size() != nodes->size()) std::abort();
    nyxSerializedData fourth;
    fourth.Serialize(*third);
    if (!SameRecord(second, fourth)) std::abort();
    return 0;
}
