#pragma once
// The recurring shapes of the services block families: a block that works
// through the global object, one call or one reading of it, and a value block
// that reads from a target object. A concrete block derives from one of these
// through NYX_BLOCK and adds its menu entry and what is its own.

#include <cstdint>
#include <string>
#include <type_traits>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"

namespace nyxGame {

// The block vocabulary the families are written in.
using nyxCirqKit::BlockDescription;
using nyxCirqKit::BlockMenu;
using nyxCirqKit::BlockMenuGroup;
using nyxCirqKit::BlockReturn;
using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

// A block that works through the global object: creating it makes sure the
// object will exist. Global() is null until it does.
template <class Base = nyxCirqKit::nyxBlock> class GlobalBlock : public Base {
    NYX_CLASS(GlobalBlock, Base)
public:
    void Created() override { SetupGameBlock(*this); }

protected:
    static GameGlobal* Global() { return GameGlobal::Instance.Get(); }
};

// An action that makes one call of the global object: a static function at
// once, a member function only once the object exists.
template <auto Call> class GlobalAction : public GlobalBlock<> {
    NYX_CLASS(GlobalAction, GlobalBlock<>)
public:
    BlockReturn Run(BlockReturn) override {
        if constexpr (std::is_member_function_pointer_v<decltype(Call)>) {
            if (GameGlobal* g = Global()) (g->*Call)();
        } else {
            Call();
        }
        return BlockReturn::OK;
    }
};

namespace detail {

template <class T> struct ValueHolderOf;
template <> struct ValueHolderOf<bool> { using Type = nyxCirqKit::Bool_Value; };
template <> struct ValueHolderOf<int32_t> { using Type = nyxCirqKit::Int_Value; };
template <> struct ValueHolderOf<float> { using Type = nyxCirqKit::Float_Value; };
template <> struct ValueHolderOf<std::string> { using Type = nyxCirqKit::String_Value; };

// One reading of a global value: a static function's result or a static
// variable's value (a field of the run is read as the value it stands for).
template <auto Read> auto ReadGlobal() {
    if constexpr (std::is_function_v<std::remove_pointer_t<decltype(Read)>>) {
        return Read();
    } else if constexpr (requires { typename std::remove_cvref_t<decltype(*Read)>::value_type; }) {
        return static_cast<typename std::remove_cvref_t<decltype(*Read)>::value_type>(*Read);
    } else {
        return *Read;
    }
}

template <auto Read> using ReadingHolder = typename ValueHolderOf<decltype(ReadGlobal<Read>())>::Type;

}  // namespace detail

// A value block, of the kind its reading gives, whose value is one reading
// of a global value (the getter half of a global property).
template <auto Read> class GlobalReading : public GlobalBlock<detail::ReadingHolder<Read>> {
    NYX_CLASS(GlobalReading, GlobalBlock<detail::ReadingHolder<Read>>)
public:
    BlockReturn Run(BlockReturn) override {
        this->value = detail::ReadGlobal<Read>();
        return BlockReturn::OK;
    }
};

// A value block that reads from the object its value field `target` gives.
// It needs no global object; it is valid exactly when the target is set.
template <class Holder> class TargetBlock : public Holder {
    NYX_CLASS(TargetBlock, Holder)
public:
    nyxCirqKit::nyxValue_Block* target = nullptr;

    void Created() override {
        this->blockIsValid = target != nullptr;
        if (!this->blockIsValid) this->Log(platform::LogType::Error, "The Target must be set");
    }
};

}  // namespace nyxGame
