#pragma once
// Live block programs for block-library tests: one custom event "Go" in the
// state "Idle" of a scripted component on the object "Obj", built and started
// as the engine does it, with constant holders and a recording block.

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockTypes.h"
#include "cirq/CommonEvents.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "platform/core/Registry.h"
#include "tests/support/EngineFixture.h"

namespace blocktest {

using namespace nyxCirqKit;
using platform::LogLevel;
using platform::Variant;

// Appends its tag (and the value of a watched temp variable) to a list and
// returns a set result.
class RecordBlock : public nyxBlock {
    NYX_CLASS(RecordBlock, nyxBlock)
public:
    std::string tag;
    std::string watch;
    BlockReturn ret = BlockReturn::OK;
    static std::vector<std::string>* sink;
    BlockReturn Run(BlockReturn previous) override;
};

// Sets a temp variable of its event to a value once, on its first run.
class SetTempOnce : public nyxBlock {
    NYX_CLASS(SetTempOnce, nyxBlock)
public:
    std::string name;
    Variant to;
    bool done = false;
    BlockReturn Run(BlockReturn) override;
};

// A Boolean constant that counts how often it was run.
class CountingBool : public Bool_Value {
    NYX_CLASS(CountingBool, Bool_Value)
public:
    int runs = 0;
    BlockReturn Run(BlockReturn) override {
        ++runs;
        return BlockReturn::OK;
    }
};

class BlockFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    template <class T> T* Add() { return evt->AddBlock<T>(); }
    platform::Engine& TheEngine() { return *engine; }
    const platform::LogCapture& Logs() const { return *log; }
    Int_Value* Int(int32_t v);
    Float_Value* Flt(float v);
    Bool_Value* Bool(bool v);
    String_Value* Str(std::string v);
    // Any value, boxed: the holder of "any object".
    SystemObject_Value* Any(Variant v);
    RecordBlock* Rec(std::string tag, BlockReturn ret = BlockReturn::OK, std::string watch = {});

    void Children(nyxBlock& container, const std::vector<nyxBlock*>& blocks);
    // Sets the event's chain, creates the component (blocks are created) and
    // steps one frame (blocks are initialised).
    nyxCirq* Build(const std::vector<nyxBlock*>& chain, std::vector<nyxVarPtr> vars = {});
    // The blueprint of the global variable store, holding these variables;
    // the component that Build makes is given it.
    void GlobalStore(std::vector<nyxVarPtr> vars);
    // A second scripted component with the given local variables.
    nyxCirq* Other(const std::string& name, std::vector<nyxVarPtr> vars);
    bool Go() { return cirq->RunEvent(evt.get()); }

    // The block log line of a block of the "Go" event.
    static std::string Line(const std::string& menuPath, const std::string& message);
    bool LoggedError(const std::string& menuPath, const std::string& message) const;

    static nyxVarPtr Var(const std::string& name, const Variant& value);

    std::shared_ptr<nyxEvent> evt;
    nyxCirq* cirq = nullptr;
    platform::SceneObject* globals = nullptr;
    std::vector<std::string> runs;
};

}  // namespace blocktest
