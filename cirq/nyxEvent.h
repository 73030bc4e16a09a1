#pragma once
// An event: a named chain of blocks with a kind ident, temporary variables
// kept between runs, and a return value the raiser reads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cirq/nyxBlock.h"
#include "cirq/nyxVar.h"
#include "platform/core/Variant.h"

namespace nyxCirqKit {

// Editor metadata of an event class; Name is the kind's ident.
struct nyxEventAttribute {
    nyxEventAttribute() = default;
    nyxEventAttribute(std::string group, std::string name, std::string description = {})
        : Group(std::move(group)), Name(std::move(name)), Description(std::move(description)) {}
    std::string Group;
    std::string Name;
    std::string Description;
};

// A name and a value passed with a raised event; each becomes a temporary variable.
struct nyxEventArg {
    nyxEventArg() = default;
    nyxEventArg(std::string n, platform::Variant v) : name(std::move(n)), val(std::move(v)) {}
    std::string name;
    platform::Variant val;
};

class nyxEvent : public platform::Reflected {
    NYX_CLASS(nyxEvent, platform::Reflected)
public:
    std::string name;
    std::string uniqueIdent;
    nyxBlock* firstBlock = nullptr;
    std::vector<std::shared_ptr<nyxBlock>> blocks;  // every block at any depth; owns them
    bool active = true;
    platform::Vector2 ___ed;
    VarTable tempVars;
    platform::Variant returnValue;

    // The handler component class that must be on the object for this kind.
    virtual const platform::TypeInfo* HandlerType() const { return nullptr; }
    virtual void Created() {}
    virtual void Initialise();
    virtual void Run();
    std::string ToString() const override { return name; }

    nyxVar* SetTempVarValue(std::string_view varName, const platform::Variant& value);
    nyxVar* GetTempVariable(std::string_view varName) const;
    platform::Variant GetTempVarValue(std::string_view varName) const;
    bool TempVariableDefined(std::string_view varName) const;
    // The shared handle of a temporary variable, for holders that keep it.
    nyxVarPtr GetTempVariableShared(std::string_view varName) const;

    // Appends a block (editing-tool and test construction).
    template <class T> T* AddBlock() {
        auto b = std::make_shared<T>();
        T* raw = b.get();
        raw->owningEvent = this;
        blocks.push_back(std::move(b));
        return raw;
    }

    int runDepth() const { return runDepth_; }

private:
    int runDepth_ = 0;
};

using nyxEventPtr = std::shared_ptr<nyxEvent>;

}  // namespace nyxCirqKit
