/*
 * Sorts a value field by its run-time class and turns it into a number by the shortest path that
 * class permits. Learn stores the kind next to the field pointer, and ReadNumber and OtherFloat
 * switch on that kind. A field that matches no typed holder is run and its boxed value examined
 * instead.
 */
#include "blocks/FieldRead.h"

#include "foundation/nyxReflectionUtil.h"
#include "platform/core/NumberText.h"

namespace nyxCirqKit {

// Replaces the remembered field and its kind together, so KindOf can trust kind_ while the pointer
// stays the same. The two local getters are matched first: the integer getter is also an Int_Value
// and would otherwise end up as Kind::Int, losing its direct read.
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

// Float has already dealt with the integer kinds, LocalFloat and FloatConst, so the default branch
// serves Kind::Other. The field must not be null, since that branch runs it.
bool AnyFieldReader::OtherFloat(Kind kind, nyxValue_Block* field, float& out) {
    switch (kind) {
        case Kind::Float: out = static_cast<Float_Value*>(field)->RunAndGetFloat(); return true;
        case Kind::BoolConst: out = static_cast<Bool_Value*>(field)->value ? 1.0f : 0.0f; return true;
        case Kind::Bool: out = static_cast<Bool_Value*>(field)->RunAndGetBool() ? 1.0f : 0.0f; return true;
        default: return nyxCommon::nyxReflectionUtil::TryGetFloat(field->RunAndGetValue(), out);
    }
}

bool AnyFieldReader::ReadNumber(nyxValue_Block* field, Number& out) {
    out = Number{};
    const Kind k = KindOf(field);
    switch (k) {
        case Kind::IntConst:
        case Kind::LocalInt:
        case Kind::Int:
            out.isInt = true;
            out.i = IntOf(k, field);
            return true;
        case Kind::BoolConst:
            out.isInt = true;
            out.i = static_cast<Bool_Value*>(field)->value ? 1 : 0;
            return true;
        case Kind::Bool:
            out.isInt = true;
            out.i = static_cast<Bool_Value*>(field)->RunAndGetBool() ? 1 : 0;
            return true;
        case Kind::LocalFloat:
        case Kind::FloatConst:
        case Kind::Float: return Float(field, out.f);
        case Kind::Other: break;
    }
    // The field is run once and each fallback below converts this same result, because a second
    // run could repeat side effects or give another value.
    const platform::Variant v = field->RunAndGetValue();
    using platform::VariantKind;
    switch (v.kind()) {
        case VariantKind::Int: out.i = *v.Get<int32_t>(); break;
        case VariantKind::Bool: out.i = *v.Get<bool>() ? 1 : 0; break;
        case VariantKind::Byte: out.i = *v.Get<uint8_t>(); break;
        case VariantKind::String: {
            const auto parsed = platform::ParseInt(*v.Get<std::string>());
            if (!parsed) return nyxCommon::nyxReflectionUtil::TryGetFloat(v, out.f);
            out.i = *parsed;
            break;
        }
        default: return nyxCommon::nyxReflectionUtil::TryGetFloat(v, out.f);
    }
    out.isInt = true;
    return true;
}

}  // namespace nyxCirqKit
