#pragma once
// Shapes that many blocks share, so a family's block is a short entry: its
// menu, labels and the one line that differs. A shape is a base between the
// value holder and the block; it is no block itself and is never registered.
// Each names its holder as `Super` so that the block's run-time type still
// descends from the holder (and inherits its stored `value`).
//
//   NYX_BLOCK(NumberFamily, MathX_Abs_nyxBlock, Function1<Float_Value>) {
//   public:
//       static void Describe(BlockDescription<Self>& d) { ... }
//       BlockReturn Run(BlockReturn) override { return Apply([](float x) { return std::fabs(x); }); }
//   };

#include <exception>

#include "cirq/BlockDefinition.h"
#include "cirq/ValueHolders.h"

namespace nyxCirqKit {

// The text a shape logs after loading when one of its fields is empty.
inline constexpr char kAllFieldsSet[] = "All fields should be set.";

// The check after loading: the block stays valid unless the message is logged.
inline void RequireFields(nyxBlock& self, bool set, const char* message) {
    self.blockIsValid = true;
    if (!set) self.Log(platform::LogType::Error, message);
}

// A typed field's value after its run, read as the holder's own getter reads it.
inline bool RunAndRead(Bool_Value* h) { return h->RunAndGetBool(); }
inline int32_t RunAndRead(Int_Value* h) { return h->RunAndGetInt(); }
inline float RunAndRead(Float_Value* h) { return h->RunAndGetFloat(); }
inline platform::Vector2 RunAndRead(Vector2_Value* h) { return h->RunAndGetVector2(); }
inline platform::Vector3 RunAndRead(Vector3_Value* h) { return h->RunAndGetVector3(); }
inline platform::Rect RunAndRead(Rect_Value* h) { return h->RunAndGetRect(); }
inline platform::Color RunAndRead(Color_Value* h) { return h->RunAndGetColor(); }

// An operation on A and B: two loosely typed value fields, each read through
// a Reader of its own (which learns its field's kind once, not per run).
// `Op::Apply(block, readA, readB)` reads both, combines them into the
// holder's `value` and answers the run's result; a throw is the block's error.
template <class Holder, class Reader, class Op, const char* Unset = kAllFieldsSet> class ABOperation : public Holder {
public:
    using Super = Holder;
    nyxValue_Block* a = nullptr;
    nyxValue_Block* b = nullptr;

    void Created() override { RequireFields(*this, a && b, Unset); }
    BlockReturn Run(BlockReturn) override {
        try {
            return Op::Apply(*this, readA_, readB_);
        } catch (const std::exception& e) {
            return this->LogCaught(e);
        }
    }

private:
    Reader readA_;
    Reader readB_;
};

// Functions of one, two and three typed fields `a`, `b`, `c`: the block's
// Run passes its function to Apply, which runs the fields in that order and
// keeps the result in the holder's `value`.
template <class Holder, class Arg = Holder, const char* Unset = kAllFieldsSet> class Function1 : public Holder {
public:
    using Super = Holder;
    Arg* a = nullptr;

    void Created() override { RequireFields(*this, a != nullptr, Unset); }

protected:
    template <class F> BlockReturn Apply(F f) {
        this->value = f(RunAndRead(a));
        return BlockReturn::OK;
    }
};

// The fields may be of different kinds: `B` and `C` default to the one before.
template <class Holder, class Arg = Holder, class B = Arg, const char* Unset = kAllFieldsSet>
class Function2 : public Holder {
public:
    using Super = Holder;
    Arg* a = nullptr;
    B* b = nullptr;

    void Created() override { RequireFields(*this, a && b, Unset); }

protected:
    template <class F> BlockReturn Apply(F f) {
        const auto x = RunAndRead(a);
        const auto y = RunAndRead(b);
        this->value = f(x, y);
        return BlockReturn::OK;
    }
};

template <class Holder, class Arg = Holder, class B = Arg, class C = B, const char* Unset = kAllFieldsSet>
class Function3 : public Holder {
public:
    using Super = Holder;
    Arg* a = nullptr;
    B* b = nullptr;
    C* c = nullptr;

    void Created() override { RequireFields(*this, a && b && c, Unset); }

protected:
    template <class F> BlockReturn Apply(F f) {
        const auto x = RunAndRead(a);
        const auto y = RunAndRead(b);
        const auto z = RunAndRead(c);
        this->value = f(x, y, z);
        return BlockReturn::OK;
    }
};

// A condition over two fields `var1` and `var2`. Apply runs both, the first
// one first, and keeps the test's answer; a condition that may skip its
// second field writes its own Run.
template <class Field1, class Field2 = Field1, const char* Unset = kAllFieldsSet> class ConditionPair
    : public Bool_Value {
public:
    using Super = Bool_Value;
    Field1* var1 = nullptr;
    Field2* var2 = nullptr;

    void Created() override { RequireFields(*this, var1 && var2, Unset); }

protected:
    template <class Test> BlockReturn Apply(Test test) {
        const auto x = RunAndRead(var1);
        const auto y = RunAndRead(var2);
        value = test(x, y);
        return BlockReturn::OK;
    }
};

}  // namespace nyxCirqKit
