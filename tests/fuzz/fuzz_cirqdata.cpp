// Stored block programs from arbitrary bytes: the rebuild never crashes, reads
// past a list or leaks, and what it builds writes a record that reads back
// and writes the same record again. Then a scripted component built from the
// same bytes runs a few frames, so links that loop or nest deep are run too.
//
// Framing: the bytes are consumed in order as list lengths, entries and
// field records. Class and field names mostly come from tables of real
// names (so the fuzzer reaches the field readers), sometimes as raw text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockTypes.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxCirqData.h"
#include "cirq/nyxState.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "tests/fuzz/FuzzRecords.h"

namespace {

using nyxCirqKit::ArrayNfo;
using nyxCirqKit::BlockLinks;
using nyxCirqKit::CustomDataNfo;
using nyxCirqKit::FieldData;
using nyxCirqKit::nyxCirqData;
using fuzzrecords::Count;
using fuzzrecords::Index;
using fuzzrecords::Pick;
using fuzzrecords::SameTable;

const char* const kClassNames[] = {
    "nyxCirqKit.Bool_Value", "nyxCirqKit.Int_Value", "nyxCirqKit.Float_Value", "nyxCirqKit.String_Value",
    "nyxCirqKit.Vector2_Value", "nyxCirqKit.Vector3_Value", "nyxCirqKit.Rect_Value", "nyxCirqKit.Color_Value",
    "nyxCirqKit.WorldObject_Value", "nyxCirqKit.Component_Value", "nyxCirqKit.AssetObject_Value",
    "nyxCirqKit.SystemObject_Value", "nyxCirqKit.nyxCirq_Value", "nyxCirqKit.nyxVar_Value",
    "nyxCirqKit.SpaceEnum_Value", "nyxCirqKit.RepeatCountLoop_nyxBlock", "nyxCirqKit.WhileLoop_nyxBlock",
    "nyxCirqKit.RunAfter_nyxBlock", "nyxCirqKit.SetState_nyxBlock", "nyxCirqKit.TriggerEvent_nyxBlock",
    "nyxCirqKit.nyxBlock", "nyxCirqKit.nyxValue_Block", "nyxCirqKit.StartEvent", "nyxCirqKit.UpdateEvent",
    "nyxCirqKit.CustomEvent", "nyxCirqKit.StateExitEvent", "nyxCirqKit.nyxEvent",
    "nyxCirqKit.nyxVar, nyxCirq, Version=1.0.0.0, Culture=neutral", "nyxCirqKit.nyxVar",
    "nyxCirqKit.nyxEventTrigger, nyxCirq", "nyxCirqKit.nyxState", "nyxCirqKit.nyxCirqData", "nyxCirqKit.nyxCirq",
    "nyxCirqKit.nyxEventHandler", "System.Collections.ArrayList, CoreLib", "System.Array", "System.Int32",
    "Engine.SceneObject", "Engine.Space", "Int_Value", "", "Missing.Type",
};

const char* const kFieldNames[] = {
    "value", "count", "counterName", "val", "theVar", "target", "newState", "name", "timeout", "param1", "param2",
    "param3", "active", "blockIsValid", "stopAllOnError", "_ed_collapsed", "type", "boolValue", "intValue",
    "floatValue", "stringValue", "rectValue", "colorValue", "vect2Value", "vect3Value", "goValue", "uObjValue",
    "sObjValue", "persist", "items", "data", "eventName", "0", "",
};

constexpr int kFramesRun = 3;

FieldData Field(FuzzedDataProvider& in) { return fuzzrecords::FieldRecord<FieldData>(in, 17, kFieldNames); }

// Parallel lists usually agree in length; sometimes one is cut short.
std::size_t Length(FuzzedDataProvider& in, std::size_t n) {
    return in.ConsumeIntegralInRange<uint8_t>(0, 7) == 0 ? in.ConsumeIntegralInRange<std::size_t>(0, n) : n;
}

struct World {
    World() {
        platform::Log::SetConsole(false);
        nyxCirqKit::registerBlockTypes(platform::Registry::Instance());
        engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Fuzz", 0);
        object = engine->CreateObject("Fuzz");
        other = engine->CreateObject("Other");
        // Not created: the rebuild only needs it as the owner of the blocks.
        cirq = static_cast<nyxCirqKit::nyxCirq*>(object->Attach(std::make_unique<nyxCirqKit::nyxCirq>(), false));
    }
    std::unique_ptr<platform::Engine> engine;
    platform::SceneObject* object = nullptr;
    platform::SceneObject* other = nullptr;
    nyxCirqKit::nyxCirq* cirq = nullptr;
};

World& TheWorld() {
    static World world;
    return world;
}

std::shared_ptr<nyxCirqData> Build(FuzzedDataProvider& in, World& w) {
    auto d = std::make_shared<nyxCirqData>();
    const std::size_t events = Count(in);
    for (std::size_t i = 0; i < events; ++i) {
        d->eventTypes.push_back(Pick(in, kClassNames));
        d->eventNames.push_back(in.ConsumeBool() ? "Go" : in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 8)));
        d->eventIdents.push_back(in.ConsumeBool() ? "Custom" : "On Update");
        d->eventFirstBlock.push_back(Index(in));
        d->eventActive.push_back(in.ConsumeBool());
    }
    d->eventNames.resize(Length(in, events));
    d->eventFirstBlock.resize(Length(in, events));
    d->eventActive.resize(Length(in, events));

    const std::size_t blocks = Count(in);
    for (std::size_t i = 0; i < blocks; ++i) {
        d->blockTypes.push_back(Pick(in, kClassNames));
        BlockLinks l;
        l.nextIdx = Index(in);
        l.prevIdx = Index(in);
        l.ownerIdx = Index(in);
        l.childIdx = Index(in);
        l.eventIdx = Index(in);
        d->blockLinks.push_back(l);
        d->blockDataIdx.push_back(Index(in));
        d->blockDataCnt.push_back(Index(in));
        d->blockActive.push_back(in.ConsumeBool());
    }
    d->blockLinks.resize(Length(in, blocks));
    d->blockDataCnt.resize(Length(in, blocks));
    d->blockActive.resize(Length(in, blocks));

    for (std::size_t i = Count(in) * 2; i > 0; --i) d->blockData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) d->arrayData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) d->arrayDataNfo.push_back(ArrayNfo{Index(in), Index(in)});
    for (std::size_t i = Count(in); i > 0; --i) d->customData.push_back(Field(in));
    for (std::size_t i = Count(in); i > 0; --i) {
        CustomDataNfo nfo;
        nfo.typeName = Pick(in, kClassNames);
        nfo.idx = Index(in);
        nfo.size = Index(in);
        d->customDataNfo.push_back(std::move(nfo));
    }
    d->worldObjects = {w.object, w.other, nullptr};
    d->assetObjects = {w.cirq, w.other};
    return d;
}

// Names the first list in which two records differ; empty when they agree.
std::string FirstDifference(const nyxCirqData& a, const nyxCirqData& b) {
    if (a.eventTypes != b.eventTypes) return "eventTypes";
    if (a.eventNames != b.eventNames) return "eventNames";
    if (a.eventIdents != b.eventIdents) return "eventIdents";
    if (a.eventFirstBlock != b.eventFirstBlock) return "eventFirstBlock";
    if (a.blockTypes != b.blockTypes) return "blockTypes";
    if (a.blockLinks != b.blockLinks) return "blockLinks";
    if (a.blockDataIdx != b.blockDataIdx) return "blockDataIdx";
    if (a.blockDataCnt != b.blockDataCnt) return "blockDataCnt";
    if (a.blockData != b.blockData) return "blockData";
    if (a.arrayData != b.arrayData) return "arrayData";
    if (a.arrayDataNfo != b.arrayDataNfo) return "arrayDataNfo";
    if (a.customData != b.customData) return "customData";
    if (a.customDataNfo != b.customDataNfo) return "customDataNfo";
    if (a.eventActive != b.eventActive) return "eventActive";
    if (a.blockActive != b.blockActive) return "blockActive";
    if (!SameTable(a.worldObjects, b.worldObjects)) return "worldObjects";
    if (!SameTable(a.assetObjects, b.assetObjects)) return "assetObjects";
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    FuzzedDataProvider in(data, size);
    const bool forRunning = in.ConsumeBool();
    std::shared_ptr<nyxCirqData> record = Build(in, w);
    (void)record->GetUsedTypes();
    // Rebuilding empties a record, so the running component gets its own copy.
    std::shared_ptr<nyxCirqData> toRun = record->Copy();

    nyxCirqKit::nyxState state("Fuzz");
    auto events = record->Deserialize(&state, w.cirq, forRunning);
    for (const auto& e : events) {
        if (!e) std::abort();
        for (const auto& b : e->blocks) {
            if (!b || b->owningEvent != e.get()) std::abort();
        }
    }

    // What was rebuilt is a program like any other: it must survive its own
    // round trip unchanged once written.
    std::shared_ptr<nyxCirqData> first = nyxCirqData::Serialize(events);
    auto again = first->Copy()->Deserialize(&state, w.cirq, false);
    std::shared_ptr<nyxCirqData> second = nyxCirqData::Serialize(again);
    if (const std::string diff = FirstDifference(*first, *second); !diff.empty()) {
        std::fprintf(stderr, "The rewritten record differs in %s.\n", diff.c_str());
        std::abort();
    }

    platform::SceneObject* host = w.engine->CreateObject("Run");
    auto runState = std::make_shared<nyxCirqKit::nyxState>("Fuzz");
    runState->data = toRun;
    auto component = std::make_unique<nyxCirqKit::nyxCirq>();
    component->states = {runState};
    host->Attach(std::move(component), true);
    w.engine->Run(kFramesRun);
    w.engine->DestroyNow(host);
    return 0;
}
