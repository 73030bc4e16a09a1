#pragma once
// The conditions of block programs: generic equality and ordering of loosely
// typed values, AND, OR, NOT, a tolerant float test, typed equalities, a
// point-in-rectangle test and an empty-text test.

#include <string>

#include "blocks/FieldRead.h"
#include "cirq/ValueHolders.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

// A condition over two fields of the given holder types.
#define NYX_PAIR_CONDITION(Class, Field1, Field2)              \
    class Class : public Bool_Value {                          \
        NYX_CLASS(Class, Bool_Value)                           \
    public:                                                    \
        Field1* var1 = nullptr;                                \
        Field2* var2 = nullptr;                                \
        void Created() override;                               \
        BlockReturn Run(BlockReturn previous) override;        \
    };

// A condition over two fields of any type, each read through its reader.
#define NYX_ANY_PAIR_CONDITION(Class)                          \
    class Class : public Bool_Value {                          \
        NYX_CLASS(Class, Bool_Value)                           \
    public:                                                    \
        nyxValue_Block* var1 = nullptr;                        \
        nyxValue_Block* var2 = nullptr;                        \
        void Created() override;                               \
        BlockReturn Run(BlockReturn previous) override;        \
                                                               \
    private:                                                   \
        AnyFieldReader read1_;                                 \
        AnyFieldReader read2_;                                 \
    };

NYX_ANY_PAIR_CONDITION(IsEqualComparison_nyxBlock)
NYX_ANY_PAIR_CONDITION(IsNotEqualComparison_nyxBlock)
NYX_ANY_PAIR_CONDITION(IsBiggerComparison_nyxBlock)
NYX_ANY_PAIR_CONDITION(IsBiggerEqualComparison_nyxBlock)
NYX_ANY_PAIR_CONDITION(IsSmallerComparison_nyxBlock)
NYX_ANY_PAIR_CONDITION(IsSmallerEqualComparison_nyxBlock)
NYX_PAIR_CONDITION(ANDComparison_nyxBlock, Bool_Value, Bool_Value)
NYX_PAIR_CONDITION(ORComparison_nyxBlock, Bool_Value, Bool_Value)
NYX_PAIR_CONDITION(Approximately_nyxBlock, Float_Value, Float_Value)
NYX_PAIR_CONDITION(Float_IsEqualComparison_nyxBlock, Float_Value, Float_Value)
NYX_PAIR_CONDITION(Int_IsEqualComparison_nyxBlock, Int_Value, Int_Value)
NYX_PAIR_CONDITION(Vector2_IsEqualComparison_nyxBlock, Vector2_Value, Vector2_Value)
NYX_PAIR_CONDITION(Vector3_IsEqualComparison_nyxBlock, Vector3_Value, Vector3_Value)
NYX_PAIR_CONDITION(Color_IsEqualComparison_nyxBlock, Color_Value, Color_Value)
NYX_PAIR_CONDITION(Rect_IsEqualComparison_nyxBlock, Rect_Value, Rect_Value)
NYX_PAIR_CONDITION(Rect_Contains_nyxBlock, Rect_Value, Vector2_Value)

#undef NYX_PAIR_CONDITION
#undef NYX_ANY_PAIR_CONDITION

class String_IsEqualComparison_nyxBlock : public Bool_Value {
    NYX_CLASS(String_IsEqualComparison_nyxBlock, Bool_Value)
public:
    String_Value* var1 = nullptr;
    String_Value* var2 = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;

private:
    // A's text as it was before B ran; its buffer is reused from run to run.
    std::string keptA_;
};

class NOTComparison_nyxBlock : public Bool_Value {
    NYX_CLASS(NOTComparison_nyxBlock, Bool_Value)
public:
    Bool_Value* var1 = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

class StringIsEmpty_nyxBlock : public Bool_Value {
    NYX_CLASS(StringIsEmpty_nyxBlock, Bool_Value)
public:
    String_Value* str = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

void registerCompareBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
