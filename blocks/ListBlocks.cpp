/*
 * Carries out the list blocks against the component that holds the lists. For blocks on a single
 * list, the base's Run has already found a live component and evaluated the name, so RunOn only
 * makes the list call and turns its outcome into a block result. Value blocks also leave their
 * answer in the inherited value. Copy List does its own lookup, since it works with two
 * components.
 */
#include "blocks/ListBlocks.h"

#include "cirq/BlockRegistration.h"
#include "cirq/nyxVar.h"

namespace nyxCirqKit {
namespace lists {

nyxBlockAttribute Menu(const char* name, BlockType type, const char* help, const char* returns) {
    nyxBlockAttribute a = BlockMenu("Common", "List", name, type, 19, help);
    a.ReturnValueString = returns;
    return a;
}

nyxBlockFieldAttribute Label(const char* label, const char* hint, const char* help) {
    return FieldLabel(label, hint, help);
}

nyxBlockFieldAttribute TargetLabel(const char* label) { return SelfTargetLabel(label, "Target - nyxCirq Object"); }

// A field that is set but yields nothing gives null; the owning component stands in only for an
// unset field.
nyxCirq* Cirq(nyxCirq_Value* field, nyxBlock& self) {
    nyxCirq* cirq = field ? field->RunAndGetnyxCirq() : self.owningCirq;
    return platform::IsAlive(cirq) ? cirq : nullptr;
}

}  // namespace lists

BlockReturn List_Create_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    auto made = cirq.CreateList(list);
    if (!made) {
        Log(platform::LogType::Error, "The List could not be created.");
        return BlockReturn::Error;
    }
    if (saveIn) {
        // Saving is optional: with no variable to write to, the List is still created and the
        // block still succeeds.
        if (nyxVar* v = saveIn->RunAndGetVariable()) v->SetValue(platform::Variant(made));
    }
    return BlockReturn::OK;
}

BlockReturn List_AddVal_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    // An unset value field adds an empty Variant as the entry.
    const platform::Variant value = val ? val->RunAndGetValue() : platform::Variant();
    if (!cirq.AddToList(list, value)) {
        Log(platform::LogType::Error, "Could not add value to List.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

BlockReturn List_RemoveVal_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    // The outcome is not examined, so a value that is not in the List still ends in OK.
    cirq.RemoveFromList(list, val ? val->RunAndGetValue() : platform::Variant());
    return BlockReturn::OK;
}

BlockReturn List_RemoveAt_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    cirq.RemoveFromListAt(list, idx->RunAndGetInt());
    return BlockReturn::OK;
}

BlockReturn List_Clear_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    cirq.ClearList(list);
    return BlockReturn::OK;
}

BlockReturn List_Copy_nyxBlock::Run(BlockReturn) {
    // Each side falls back to the owning component on its own, so with both unset the copy stays
    // within one component.
    nyxCirq* destination = lists::Cirq(target, *this);
    if (!destination) {
        Log(platform::LogType::Error, "The Destination List Cirq is invalid.");
        return BlockReturn::Error;
    }
    nyxCirq* from = lists::Cirq(source, *this);
    if (!from) {
        Log(platform::LogType::Error, "The Source List Cirq is invalid.");
        return BlockReturn::Error;
    }
    from->CopyList(name1->RunAndGetString(), name2->RunAndGetString(), destination);
    return BlockReturn::OK;
}

BlockReturn List_Get_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    auto found = cirq.GetList(list);
    // Assigned before the check, so a failed lookup leaves an empty Variant instead of the List
    // from an earlier run.
    value = found ? platform::Variant(found) : platform::Variant();
    if (!found) {
        Log(platform::LogType::Error, "The List could not be found.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

BlockReturn List_GetVal_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    // An index holder that is not marked valid is not run; its stored number is used directly.
    const int32_t index = idx->blockIsValid ? idx->RunAndGetInt() : idx->value;
    if (!cirq.GetFromList(list, index, value)) {
        value = platform::Variant();
        Log(platform::LogType::Error, "Failed to get value from List.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

BlockReturn List_Len_nyxBlock::RunOn(nyxCirq& cirq, const std::string& list) {
    value = cirq.ListLength(list);
    // A negative length stands for a missing List; 0 is an existing, empty List and succeeds.
    if (value < 0) {
        Log(platform::LogType::Error, "The List could not be found.");
        return BlockReturn::Error;
    }
    return BlockReturn::OK;
}

void registerListBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(ListFamily, r); }

}  // namespace nyxCirqKit
