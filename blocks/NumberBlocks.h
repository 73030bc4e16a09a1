#pragma once
// Arithmetic on loosely typed values (as floats or as integers), the
// one-number functions of a game math library, a smoothing spring that keeps
// its velocity in a variable, random numbers and points, and the clocks.

#include "blocks/FieldRead.h"
#include "cirq/ValueHolders.h"

namespace platform {
class Registry;
}

namespace nyxCirqKit {

#define NYX_ARITHMETIC(Class, Holder)                    \
    class Class : public Holder {                        \
        NYX_CLASS(Class, Holder)                         \
    public:                                              \
        nyxValue_Block* a = nullptr;                     \
        nyxValue_Block* b = nullptr;                     \
        void Created() override;                         \
        BlockReturn Run(BlockReturn previous) override;  \
                                                         \
    private:                                             \
        AnyFieldReader readA_;                           \
        AnyFieldReader readB_;                           \
    };

NYX_ARITHMETIC(A_plus_B_nyxBlock, Float_Value)
NYX_ARITHMETIC(A_sub_B_nyxBlock, Float_Value)
NYX_ARITHMETIC(A_mul_B_nyxBlock, Float_Value)
NYX_ARITHMETIC(A_div_B_nyxBlock, Float_Value)
NYX_ARITHMETIC(A_mod_B_nyxBlock, Float_Value)
NYX_ARITHMETIC(Int_A_plus_B_nyxBlock, Int_Value)
NYX_ARITHMETIC(Int_A_sub_B_nyxBlock, Int_Value)
NYX_ARITHMETIC(Int_A_mul_B_nyxBlock, Int_Value)
NYX_ARITHMETIC(Int_A_div_B_nyxBlock, Int_Value)
NYX_ARITHMETIC(Int_A_mod_B_nyxBlock, Int_Value)

#undef NYX_ARITHMETIC

#define NYX_MATH1(Class)                                \
    class Class : public Float_Value {                  \
        NYX_CLASS(Class, Float_Value)                   \
    public:                                             \
        Float_Value* a = nullptr;                       \
        void Created() override;                        \
        BlockReturn Run(BlockReturn previous) override; \
    };

#define NYX_MATH2(Class)                                \
    class Class : public Float_Value {                  \
        NYX_CLASS(Class, Float_Value)                   \
    public:                                             \
        Float_Value* a = nullptr;                       \
        Float_Value* b = nullptr;                       \
        void Created() override;                        \
        BlockReturn Run(BlockReturn previous) override; \
    };

#define NYX_MATH3(Class, Holder, Field)                 \
    class Class : public Holder {                       \
        NYX_CLASS(Class, Holder)                        \
    public:                                             \
        Field* a = nullptr;                             \
        Field* b = nullptr;                             \
        Field* c = nullptr;                             \
        void Created() override;                        \
        BlockReturn Run(BlockReturn previous) override; \
    };

NYX_MATH1(MathX_Abs_nyxBlock)
NYX_MATH1(MathX_Acos_nyxBlock)
NYX_MATH1(MathX_Asin_nyxBlock)
NYX_MATH1(MathX_Atan_nyxBlock)
NYX_MATH2(MathX_Atan2_nyxBlock)
NYX_MATH1(MathX_Ceil_nyxBlock)
NYX_MATH1(MathX_Floor_nyxBlock)
NYX_MATH1(MathX_Round_nyxBlock)
NYX_MATH1(MathX_Sign_nyxBlock)
NYX_MATH1(MathX_Sqrt_nyxBlock)
NYX_MATH1(MathX_Sin_nyxBlock)
NYX_MATH1(MathX_Cos_nyxBlock)
NYX_MATH1(MathX_Tan_nyxBlock)
NYX_MATH2(MathX_Pow_nyxBlock)
NYX_MATH1(MathX_Deg2Rad_nyxBlock)
NYX_MATH1(MathX_Rad2Deg_nyxBlock)
NYX_MATH2(MathX_Min_nyxBlock)
NYX_MATH2(MathX_Max_nyxBlock)
NYX_MATH3(MathX_Clamp_nyxBlock, Float_Value, Float_Value)
NYX_MATH3(MathX_ClampInt_nyxBlock, Int_Value, Int_Value)
NYX_MATH1(MathX_Clamp01_nyxBlock)
NYX_MATH3(MathX_Lerp_nyxBlock, Float_Value, Float_Value)
NYX_MATH3(MathX_LerpAngle_nyxBlock, Float_Value, Float_Value)
NYX_MATH2(MathX_DeltaAngle_nyxBlock)
NYX_MATH3(MathX_MoveTowards_nyxBlock, Float_Value, Float_Value)
NYX_MATH3(MathX_MoveTowardsAngle_nyxBlock, Float_Value, Float_Value)
NYX_MATH3(MathX_SmoothStep_nyxBlock, Float_Value, Float_Value)

#undef NYX_MATH1
#undef NYX_MATH2
#undef NYX_MATH3

// Value set once after loading; no run of its own.
class MathX_Pi_nyxBlock : public Float_Value {
    NYX_CLASS(MathX_Pi_nyxBlock, Float_Value)
public:
    void Created() override;
};

// The spring keeps its velocity only in the variable of `c`.
#define NYX_SMOOTH_DAMP(Class)                          \
    class Class : public Float_Value {                  \
        NYX_CLASS(Class, Float_Value)                   \
    public:                                             \
        Float_Value* a = nullptr;                       \
        Float_Value* b = nullptr;                       \
        nyxVar_Value* c = nullptr;                      \
        Float_Value* d = nullptr;                       \
        Float_Value* e = nullptr;                       \
        void Created() override;                        \
        void Initialise() override;                     \
        BlockReturn Run(BlockReturn previous) override; \
    };

NYX_SMOOTH_DAMP(MathX_SmoothDamp_nyxBlock)
NYX_SMOOTH_DAMP(MathX_SmoothDampAngle_nyxBlock)

#undef NYX_SMOOTH_DAMP

class RandomFloat_nyxBlock : public Float_Value {
    NYX_CLASS(RandomFloat_nyxBlock, Float_Value)
public:
    Float_Value* a = nullptr;
    Float_Value* b = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

class RandomInt_nyxBlock : public Int_Value {
    NYX_CLASS(RandomInt_nyxBlock, Int_Value)
public:
    Int_Value* a = nullptr;
    Int_Value* b = nullptr;
    bool inclusive = false;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

class RandomInCircle_nyxBlock : public Vector2_Value {
    NYX_CLASS(RandomInCircle_nyxBlock, Vector2_Value)
public:
    Float_Value* r = nullptr;
    BlockReturn Run(BlockReturn previous) override;
};

class RandomInSphere_nyxBlock : public Vector3_Value {
    NYX_CLASS(RandomInSphere_nyxBlock, Vector3_Value)
public:
    Float_Value* r = nullptr;
    BlockReturn Run(BlockReturn previous) override;
};

class RandomOnSphere_nyxBlock : public Vector3_Value {
    NYX_CLASS(RandomOnSphere_nyxBlock, Vector3_Value)
public:
    Float_Value* r = nullptr;
    BlockReturn Run(BlockReturn previous) override;
};

class RandomSeed_nyxBlock : public nyxBlock {
    NYX_CLASS(RandomSeed_nyxBlock, nyxBlock)
public:
    Int_Value* a = nullptr;
    void Created() override;
    BlockReturn Run(BlockReturn previous) override;
};

#define NYX_CLOCK(Class)                                \
    class Class : public Float_Value {                  \
        NYX_CLASS(Class, Float_Value)                   \
    public:                                             \
        BlockReturn Run(BlockReturn previous) override; \
    };

NYX_CLOCK(Time_nyxBlock)
NYX_CLOCK(DeltaTime_nyxBlock)
NYX_CLOCK(FixedDeltaTime_nyxBlock)
NYX_CLOCK(FixedTime_nyxBlock)

#undef NYX_CLOCK

void registerNumberBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
