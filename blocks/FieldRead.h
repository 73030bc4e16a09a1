#pragma once
// Reads of any-type block fields on the hot path. A field that is a typed
// number holder is read through its typed getter: the same number the boxed
// read would give, without the box and its type tests. The holder's class is
// looked up once per field block, not per run.

#include <cstdint>

#include "cirq/ValueHolders.h"
#include "platform/Variant.h"

namespace nyxCirqKit {

class AnyFieldReader {
public:
    enum class Kind : uint8_t { Int, Float, Bool, Other };

    Kind KindOf(nyxValue_Block* field) {
        if (field != seen_) {
            seen_ = field;
            if (dynamic_cast<Int_Value*>(field)) kind_ = Kind::Int;
            else if (dynamic_cast<Float_Value*>(field)) kind_ = Kind::Float;
            else if (dynamic_cast<Bool_Value*>(field)) kind_ = Kind::Bool;
            else kind_ = Kind::Other;
        }
        return kind_;
    }

    // Runs the field's block (when valid) and converts its value to a float
    // as the loose conversion does; false when the value is none or no number.
    bool Float(nyxValue_Block* field, float& out);

private:
    const nyxValue_Block* seen_ = nullptr;
    Kind kind_ = Kind::Other;
};

}  // namespace nyxCirqKit
