#pragma once
// The base of every block, the value-block base, and the editor metadata that
// block classes and their stored fields carry.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/BlockReturn.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCirqKit {

class nyxState;
class nyxEvent;
class nyxCirq;

enum class BlockType : int32_t { Container = 0, Action = 1, Variable = 2, Condition = 3 };

// Menu entry of a block class (kept in the class's TypeInfo::attribute).
struct nyxBlockAttribute {
    nyxBlockAttribute() = default;
    nyxBlockAttribute(std::string main, std::string sub, std::string name, BlockType type)
        : MainGroup(std::move(main)), SubGroup(std::move(sub)), Name(std::move(name)), Type(type) {}
    std::string MainGroup;
    std::string SubGroup;
    std::string Name;
    std::string Description;
    BlockType Type = BlockType::Action;
    std::string CustomStyle;
    int32_t Order = 0;
    std::vector<const platform::TypeInfo*> FollowOnly;
    std::string ShowName;
    std::string ShowIcon;
    std::string ReturnValueString;
    const platform::TypeInfo* ReturnValueType = nullptr;
    bool ShowInList = true;

    // True when FollowOnly is not set, false for none, else when listed.
    bool IsValidFollow(const platform::TypeInfo* type) const;
};

// Label of a stored block field (kept in the field's FieldInfo::attribute).
// Only fields that carry one are written by the stored-form writer.
struct nyxBlockFieldAttribute {
    nyxBlockFieldAttribute() = default;
    explicit nyxBlockFieldAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name;
    std::string SubName;
    std::string Description;
    std::string ShowName;
    bool ShowValue = false;
    std::string EmptyValueName = "-null-";
    std::string CustomValueStyle;
    std::string ShowIcon;
    std::string ShowAfterField;
    const platform::TypeInfo* DefaultObject = nullptr;
    const platform::TypeInfo* BasicTypeHint = nullptr;
    std::string ShowIfTargetFieldInvalid;
};

class nyxBlock : public platform::Reflected {
    NYX_CLASS(nyxBlock, platform::Reflected)
public:
    nyxBlock() = default;
    ~nyxBlock() override = default;

    // Links; the event's `blocks` list owns every block.
    nyxBlock* next = nullptr;
    nyxBlock* prev = nullptr;
    nyxBlock* owner = nullptr;
    nyxBlock* child = nullptr;
    bool active = true;
    nyxState* owningState = nullptr;
    nyxEvent* owningEvent = nullptr;
    nyxCirq* owningCirq = nullptr;
    bool blockIsValid = true;
    bool stopAllOnError = true;
    bool _ed_collapsed = false;

    // Called once after the program is rebuilt for running (active blocks).
    virtual void Created() {}
    // Called once by the component's start routine (active, valid blocks).
    virtual void Initialise() {}
    virtual BlockReturn Run(BlockReturn /*previous*/) { return BlockReturn::OK; }
    // True when the block is held in one of this block's value fields.
    virtual bool HasField(const nyxBlock* /*block*/) const { return true; }

    // Runs the children of a container by the chain rules; see the .cpp.
    BlockReturn RunChildren();
    // Writes a block log line; an error or exception invalidates the block.
    void Log(platform::LogType severity, std::string_view message);
    // Logs what a run threw as an error of this block and answers Error.
    [[gnu::cold]] BlockReturn LogCaught(const std::exception& e);
    // The block log line without writing it.
    std::string FormatLogLine(std::string_view message) const;
};

class nyxValue_Block : public nyxBlock {
    NYX_CLASS(nyxValue_Block, nyxBlock)
public:
    void Created() override { blockIsValid = true; }
    // The block's value as a loosely typed value.
    virtual platform::Variant RunAndGetValue() {
        if (blockIsValid) Run(BlockReturn::OK);
        return {};
    }
};

// True for a plain class derived from nyxBlock: fields of such a type hold a
// block of the program, which the stored form keeps as a block index.
bool IsBlockClass(const platform::TypeInfo* t);

// Upper bound of nested event runs (a block that raises its own event): an
// unbounded re-entrant raise would otherwise overflow the stack.
inline constexpr int kMaxEventNesting = 64;
// Upper bound of nested runs of children (a container inside a container...).
inline constexpr int kMaxChildNesting = 256;

}  // namespace nyxCirqKit
