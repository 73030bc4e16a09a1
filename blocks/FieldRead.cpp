#include "blocks/FieldRead.h"

#include "foundation/nyxReflectionUtil.h"

namespace nyxCirqKit {

bool AnyFieldReader::Float(nyxValue_Block* field, float& out) {
    switch (KindOf(field)) {
        case Kind::Int: out = static_cast<float>(static_cast<Int_Value*>(field)->RunAndGetInt()); return true;
        case Kind::Float: out = static_cast<Float_Value*>(field)->RunAndGetFloat(); return true;
        case Kind::Bool: out = static_cast<Bool_Value*>(field)->RunAndGetBool() ? 1.0f : 0.0f; return true;
        case Kind::Other: break;
    }
    return nyxCommon::nyxReflectionUtil::TryGetFloat(field->RunAndGetValue(), out);
}

}  // namespace nyxCirqKit
