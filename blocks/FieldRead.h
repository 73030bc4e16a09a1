#pragma once
// Reads of any-type block fields on the hot path. A field that is a typed
// number holder is read through its typed value: the same number the boxed
// read would give, without the box and its type tests. A plain constant
// holder (whose run does nothing) is read without running it, and a local
// variable getter through the variable it keeps. The holder's class is
// looked up once per field block, not per run.

#include <cstdint>

#include "blocks/VariableBlocks.h"
#include "cirq/ValueHolders.h"
#include "platform/core/Variant.h"

// Small hot-path helpers that must not become calls.
#define NYX_HOT [[gnu::always_inline]] inline

namespace nyxCirqKit {

class AnyFieldReader {
public:
    enum class Kind : uint8_t { IntConst, LocalInt, Int, FloatConst, LocalFloat, Float, BoolConst, Bool, Other };

    NYX_HOT Kind KindOf(nyxValue_Block* field) {
        if (field != seen_) Learn(field);
        return kind_;
    }
    NYX_HOT static bool IsIntKind(Kind k) { return k == Kind::IntConst || k == Kind::LocalInt || k == Kind::Int; }

    // The integer of a field whose kind IsIntKind accepts.
    NYX_HOT static int32_t IntOf(Kind kind, nyxValue_Block* field) {
        auto* h = static_cast<Int_Value*>(field);
        if (kind == Kind::IntConst) return h->value;
        if (kind == Kind::LocalInt) {
            int32_t v;
            if (h->blockIsValid && static_cast<GetLocalVar_asInt_nyxBlock*>(h)->KeptRead(v)) return v;
        }
        return h->RunAndGetInt();
    }

    // Runs the field's block (when valid) and converts its value to a float
    // as the loose conversion does; false when the value is none or no number.
    NYX_HOT bool Float(nyxValue_Block* field, float& out) {
        const Kind k = KindOf(field);
        if (IsIntKind(k)) {
            out = static_cast<float>(IntOf(k, field));
            return true;
        }
        if (k == Kind::LocalFloat) {
            auto* g = static_cast<GetLocalVar_asFloat_nyxBlock*>(field);
            if (!(g->blockIsValid && g->KeptRead(out))) out = g->RunAndGetFloat();
            return true;
        }
        if (k == Kind::FloatConst) {
            out = static_cast<Float_Value*>(field)->value;
            return true;
        }
        return OtherFloat(k, field, out);
    }

    // A number as the integer blocks take it: the exact integer of a field
    // that yields one (an integer, a Boolean, an integer text), else the
    // loose float. False when the value is none or no number.
    struct Number {
        bool isInt = false;
        int32_t i = 0;
        float f = 0.0f;
        float AsFloat() const { return isInt ? static_cast<float>(i) : f; }
    };
    bool ReadNumber(nyxValue_Block* field, Number& out);

private:
    void Learn(nyxValue_Block* field);
    static bool OtherFloat(Kind kind, nyxValue_Block* field, float& out);

    const nyxValue_Block* seen_ = nullptr;
    Kind kind_ = Kind::Other;
};

}  // namespace nyxCirqKit

#undef NYX_HOT
