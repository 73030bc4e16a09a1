/*
 * Gives the raw input blocks their shared menu and field labels and their access to the engine's
 * input service, and reads touches and acceleration events by index. A missing service counts as a
 * list of length 0, so every index is then refused with a logged error and the service pointer is
 * not used. The acceleration block hands its result out as a shared record, which it fills again
 * where it can.
 */
#include "blocks/RawInputBlocks.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::FormatInt;

namespace rawinput {

// Null when no engine is current, so callers must test the result before using it.
platform::Input* InputService() {
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->GetService<platform::Input>() : nullptr;
}

nyxBlockAttribute Menu(const char* name, BlockType type, const char* help, const platform::TypeInfo* returns,
                       const char* returnText) {
    return BlockMenu("Input", "Input", name, type, 5, help, returns, returnText);
}

nyxBlockFieldAttribute Label(const char* label, const char* typeHint, const char* help, const char* after) {
    nyxBlockFieldAttribute f = FieldLabel(label, typeHint, help);
    f.ShowAfterField = after;
    return f;
}

nyxBlockFieldAttribute NameLabel(const char* label, const char* help, const char* after) {
    nyxBlockFieldAttribute f = FieldLabel(label, "Name - String", help, "-invalid-");
    f.ShowAfterField = after;
    return f;
}

nyxBlockFieldAttribute TouchLabel() {
    return FieldLabel("of Touch #", "Touch Number - Integer", "The index of the touch, from 0.", "0");
}

const platform::Touch* TouchAt(nyxBlock& self, Int_Value* touchNumber) {
    // With no number block the first touch is meant, index 0.
    const int32_t index = touchNumber ? touchNumber->RunAndGetInt() : 0;
    const platform::Input* in = InputService();
    const int32_t count = in ? in->touchCount() : 0;
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index. With 2 touches, 0 and 1 pass and 2 is refused.
    if (index < 0 || index >= count) {
        self.Log(platform::LogType::Error, "The touch number [" + FormatInt(index) + "] is invalid. There are only [" +
                                               FormatInt(count) + "] touches.");
        return nullptr;
    }
    // This points at the entry in the service's list, not at a copy, so read it before that list
    // changes.
    return &in->touches()[static_cast<std::size_t>(index)];
}

// Numbers the phases from 1 to 5; for a phase not listed, out keeps the value the caller gave it.
void Phase(const platform::Touch& t, int32_t& out) {
    switch (t.phase) {
        case platform::TouchPhase::Began: out = 1; break;
        case platform::TouchPhase::Moved: out = 2; break;
        case platform::TouchPhase::Stationary: out = 3; break;
        case platform::TouchPhase::Ended: out = 4; break;
        case platform::TouchPhase::Canceled: out = 5; break;
    }
}

}  // namespace rawinput

BlockReturn RawInput_AccelerationEvent_nyxBlock::Run(BlockReturn) {
    const int32_t index = idxVal ? idxVal->RunAndGetInt() : 0;
    const platform::Input* in = rawinput::InputService();
    const int32_t count = in ? static_cast<int32_t>(in->accelerationEvents().size()) : 0;
    if (index < 0 || index >= count) {
        Log(platform::LogType::Error, "The index [" + FormatInt(index) + "] is invalid. There are only [" +
                                          FormatInt(count) + "] acceleration events.");
        return BlockReturn::Error;
    }
    const platform::AccelerationEvent& e = in->accelerationEvents()[static_cast<std::size_t>(index)];
    // The record handed out last is filled again when nothing else kept it.
    auto* held = value.Get<std::shared_ptr<platform::Reflected>>();
    // A use count of 1 means that value is the sole holder. If something else still keeps the last
    // record, refilling it would change the reading stored there, so a new one is made. The cast
    // also rejects a held object of another class.
    auto* record = held && held->use_count() == 1 ? dynamic_cast<AccelerationEventRecord*>(held->get()) : nullptr;
    if (!record) {
        auto made = std::make_shared<AccelerationEventRecord>();
        // The plain pointer is taken before the move empties made; the record itself stays where
        // it is, owned by value from then on.
        record = made.get();
        value = std::move(made);
    }
    // Both fields are written each time, because a reused record still carries the previous event.
    record->acceleration = e.acceleration;
    record->deltaTime = e.deltaTime;
    return BlockReturn::OK;
}

void registerRawInputBlocks(platform::Registry& r) {
    const auto M = nyxCommon::kCirqModule;
    r.Class<KeyCodeData>("nyxCirqKit.KeyCodeData", M).Field("code", &KeyCodeData::code);
    r.Class<AccelerationEventRecord>("nyxCirqKit.AccelerationEventRecord", M)
        .Field("acceleration", &AccelerationEventRecord::acceleration)
        .Field("deltaTime", &AccelerationEventRecord::deltaTime);
    NYX_REGISTER_BLOCKS(RawInputFamily, r);
}

}  // namespace nyxCirqKit
