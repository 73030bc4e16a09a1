#include "blocks/FieldRead.h"

#include "foundation/nyxReflectionUtil.h"

namespace nyxCirqKit {

void AnyFieldReader::Learn(nyxValue_Block* field) {
    seen_ = field;
    // Only the plain holder classes run nothing; anything derived may compute.
    const platform::TypeInfo* exact = field ? &field->GetType() : nullptr;
    if (exact == &GetLocalVar_asInt_nyxBlock::StaticType()) {
        kind_ = Kind::LocalInt;
    } else if (exact == &GetLocalVar_asFloat_nyxBlock::StaticType()) {
        kind_ = Kind::LocalFloat;
    } else if (dynamic_cast<Int_Value*>(field)) {
        kind_ = exact == &Int_Value::StaticType() ? Kind::IntConst : Kind::Int;
    } else if (dynamic_cast<Float_Value*>(field)) {
        kind_ = exact == &Float_Value::StaticType() ? Kind::FloatConst : Kind::Float;
    } else if (dynamic_cast<Bool_Value*>(field)) {
        kind_ = exact == &Bool_Value::StaticType() ? Kind::BoolConst : Kind::Bool;
    } else {
        kind_ = Kind::Other;
    }
}

bool AnyFieldReader::OtherFloat(Kind kind, nyxValue_Block* field, float& out) {
    switch (kind) {
        case Kind::Float: out = static_cast<Float_Value*>(field)->RunAndGetFloat(); return true;
        case Kind::BoolConst: out = static_cast<Bool_Value*>(field)->value ? 1.0f : 0.0f; return true;
        case Kind::Bool: out = static_cast<Bool_Value*>(field)->RunAndGetBool() ? 1.0f : 0.0f; return true;
        default: return nyxCommon::nyxReflectionUtil::TryGetFloat(field->RunAndGetValue(), out);
    }
}

}  // namespace nyxCirqKit
