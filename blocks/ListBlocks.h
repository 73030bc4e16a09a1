/*
 * Declares the blocks that work on named lists, with the single-list ones built on one template.
 * ListBlock::Run resolves the target, evaluates the name, then hands both to the RunOn of the
 * concrete block. The template's parameter decides the kind of block: nyxBlock for actions, a
 * value holder for blocks that give a result through its value. Copy List stands apart because it
 * needs two names and two targets. Describe ties the fields to their menu entry and labels, and
 * Created logs required fields that are unset.
 */
#pragma once
// Named lists of any values kept inside a scripted component: create, add,
// remove, read by index, length, copy (also across components), clear and
// the list object itself.

#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "foundation/Modules.h"

namespace nyxCirqKit {

NYX_BLOCK_FAMILY(ListFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace lists {

// Shared by the blocks built on ListBlock, so that their messages read the same.
inline constexpr char kNameUnset[] = "Name must be set.";
inline constexpr char kTargetInvalid[] = "The Target Cirq is invalid.";

// Puts a block in the common List menu; returns is the text shown for the result and stays empty
// for actions.
nyxBlockAttribute Menu(const char* name, BlockType type, const char* help, const char* returns = "");
nyxBlockFieldAttribute Label(const char* label, const char* hint, const char* help = "");
nyxBlockFieldAttribute TargetLabel(const char* label = "in");

// The component whose lists a block uses: the target's, or the block's own
// when the target is not set; null when that is none or destroyed.
nyxCirq* Cirq(nyxCirq_Value* field, nyxBlock& self);

// A block on one named list of a target component. `Required` lists the
// field checks of its Created; a block runs only with its target found.
template <class Base> class ListBlock : public Base {
public:
    using Super = Base;
    String_Value* name = nullptr;
    // Optional, unlike name: left null, it selects the component that owns the block, so Created
    // does not check it.
    nyxCirq_Value* target = nullptr;

    // Checks only the name. A block with a further required field, such as an index, overrides
    // this and repeats the whole check, because the override does not call this one.
    void Created() override {
        this->blockIsValid = true;
        if (!name) this->Log(platform::LogType::Error, kNameUnset);
    }
    // The target comes first: when it fails, the name block is never evaluated and RunOn is not
    // called.
    BlockReturn Run(BlockReturn) override {
        nyxCirq* cirq = Cirq(target, *this);
        if (!cirq) {
            this->Log(platform::LogType::Error, kTargetInvalid);
            return BlockReturn::Error;
        }
        return RunOn(*cirq, name->RunAndGetString());
    }

protected:
    // Receives a live component and the evaluated name. An override returns the block's final
    // result and does its own logging on failure.
    virtual BlockReturn RunOn(nyxCirq& cirq, const std::string& list) = 0;
};

}  // namespace lists

// An action that also hands out a result: the List goes into a variable rather than into a value
// of the block.
NYX_BLOCK(ListFamily, List_Create_nyxBlock, lists::ListBlock<nyxBlock>) {
public:
    // May stay null; the "-none-" in its label marks that choice.
    nyxVar_Value* saveIn = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Create List", BlockType::Action,
                           "Creates a named List in the Target nyxCirq, or finds the one of that name, and can keep it "
                           "in a variable."))
            .Field("name", &Self::name, lists::Label("Create List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel())
            .Field("saveIn", &Self::saveIn, FieldLabel("and set", "Variable", "The variable that gets the List.", "-none-"));
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

NYX_BLOCK(ListFamily, List_AddVal_nyxBlock, lists::ListBlock<nyxBlock>) {
public:
    // Not checked by Created: a null field means an empty value, not an error.
    nyxValue_Block* val = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Add to List", BlockType::Action,
                           "Adds the value at the end of the named List; a missing List is created."))
            .Field("val", &Self::val, lists::Label("Add", "Value - Any Type"))
            .Field("name", &Self::name, lists::Label("to List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

NYX_BLOCK(ListFamily, List_RemoveVal_nyxBlock, lists::ListBlock<nyxBlock>) {
public:
    // Null here means that an empty value is the one to look for.
    nyxValue_Block* val = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Remove from List", BlockType::Action,
                           "Removes the first entry equal to the value from the named List."))
            .Field("val", &Self::val, lists::Label("Remove", "Value - Any Type"))
            .Field("name", &Self::name, lists::Label("from List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

// Removes by position where Remove from List compares values. With entries a, b, c, index 1 names
// b.
NYX_BLOCK(ListFamily, List_RemoveAt_nyxBlock, lists::ListBlock<nyxBlock>) {
public:
    Int_Value* idx = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Remove from List At", BlockType::Action,
                           "Removes the entry at the index (from 0) from the named List."))
            .Field("idx", &Self::idx, lists::Label("Remove value at index", "Index - Integer"))
            .Field("name", &Self::name, lists::Label("from List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }
    // Replaces the inherited check, so it has to cover the name as well as the index.
    void Created() override {
        blockIsValid = true;
        if (!name || !idx) Log(platform::LogType::Error, "Name and IDX must be set.");
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

// Needs nothing beyond the inherited name and target, so the base's Created is enough.
NYX_BLOCK(ListFamily, List_Clear_nyxBlock, lists::ListBlock<nyxBlock>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Clear List", BlockType::Action, "Removes every entry of the named List; the List stays."))
            .Field("name", &Self::name, lists::Label("Clear List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

// Derives from nyxBlock directly, as ListBlock has room for one name and one target only. It
// therefore overrides Run itself and resolves both components there.
NYX_BLOCK(ListFamily, List_Copy_nyxBlock, nyxBlock) {
public:
    // name1 and source describe the List read from; name2 and target describe the List written to.
    String_Value* name1 = nullptr;
    nyxCirq_Value* source = nullptr;
    String_Value* name2 = nullptr;
    nyxCirq_Value* target = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Copy List", BlockType::Action,
                           "Appends every entry of the source List to the destination List, which is created when "
                           "missing."))
            .Field("name1", &Self::name1, lists::Label("Copy", "Source - String"))
            .Field("source", &Self::source, SelfTargetLabel("from", "Source - nyxCirq Object"))
            .Field("name2", &Self::name2, lists::Label("into List", "Destination - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }
    // Only the names are required; an unset source or target stands for the owning component.
    void Created() override {
        blockIsValid = true;
        if (!name1 || !name2) Log(platform::LogType::Error, "Names must be set.");
    }
    BlockReturn Run(BlockReturn) override;
};

// Since the List object itself is handed out, a change made through the result is a change to the
// component's List.
NYX_BLOCK(ListFamily, List_Get_nyxBlock, lists::ListBlock<SystemObject_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("Get List", BlockType::Variable, "Gives the named List object itself, not a copy.",
                           "Return - SystemObject"))
            .Field("name", &Self::name, lists::Label("Get List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel("from"));
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

// The base is the general object holder because the entries of a List can be of any type.
NYX_BLOCK(ListFamily, List_GetVal_nyxBlock, lists::ListBlock<SystemObject_Value>) {
public:
    Int_Value* idx = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        nyxBlockAttribute menu = lists::Menu("Get from List", BlockType::Variable,
                                             "Gives the entry at the index (from 0) of the named List.",
                                             "Return - SystemObject");
        // Gives the block a shown name that differs from its menu name.
        menu.ShowName = "Get value";
        d.Menu(std::move(menu))
            .Field("idx", &Self::idx, lists::Label("at index", "Index - Integer"))
            .Field("name", &Self::name, lists::Label("of List", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }
    void Created() override {
        blockIsValid = true;
        if (!name || !idx) Log(platform::LogType::Error, "Index and Name must be set.");
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

// The length goes into the integer holder's value. A missing List leaves -1 there and also makes
// the run fail, so 0 always means an empty List.
NYX_BLOCK(ListFamily, List_Len_nyxBlock, lists::ListBlock<Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(lists::Menu("List Length", BlockType::Variable,
                           "Gives the number of entries of the named List; -1 when there is no such List.",
                           "Return - Integer"))
            .Field("name", &Self::name, lists::Label("Length of", "Name - String"))
            .Field("target", &Self::target, lists::TargetLabel());
    }

protected:
    BlockReturn RunOn(nyxCirq& cirq, const std::string& list) override;
};

void registerListBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
