#include "blocks/NumberBlocks.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "cirq/BlockRegistration.h"
#include "cirq/nyxVar.h"
#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

using platform::LogType;

namespace {

constexpr const char* kAllFields = "All fields should be set.";

void Require(nyxBlock& self, bool set, const char* message) {
    self.blockIsValid = true;
    if (!set) self.Log(LogType::Error, message);
}

// The run's one seeded source; a block run without an engine still draws.
platform::Random& Rng() {
    if (platform::Engine* e = platform::Engine::Current()) return e->random();
    static platform::Random fallback;
    return fallback;
}

const platform::Time* Clock() {
    platform::Engine* e = platform::Engine::Current();
    return e ? &e->time() : nullptr;
}

float Clamp3(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
float Clamp01(float v) { return Clamp3(v, 0.0f, 1.0f); }
float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Halves go to the even neighbour.
float RoundHalfEven(float v) {
    const float r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5f) return 2.0f * std::round(v * 0.5f);
    return r;
}

float Wrap360(float x) { return Clamp3(x - std::floor(x / 360.0f) * 360.0f, 0.0f, 360.0f); }

float DeltaAngle(float a, float b) {
    float d = Wrap360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float MoveTowards(float a, float b, float maxDelta) {
    if (std::fabs(b - a) <= maxDelta) return b;
    return a + SignOf(b - a) * maxDelta;
}

float MoveTowardsAngle(float a, float b, float maxDelta) {
    const float d = DeltaAngle(a, b);
    if (-maxDelta < d && d < maxDelta) return b;
    return MoveTowards(a, a + d, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    const float s = 3.0f * t * t - 2.0f * t * t * t;
    return to * s + from * (1.0f - s);
}

[[gnu::cold, gnu::noinline]] BlockReturn CannotProcess(nyxBlock& self) {
    self.Log(LogType::Error, "Could not process the values.");
    return BlockReturn::Error;
}

// Float arithmetic on two loosely typed operands, both run before either is
// checked; the integer blocks truncate the float result.
template <class B, class Op> BlockReturn RunFloatArithmetic(B& self, AnyFieldReader& ra, AnyFieldReader& rb, Op op) {
    try {
        float x = 0.0f;
        float y = 0.0f;
        const bool okA = ra.Float(self.a, x);
        const bool okB = rb.Float(self.b, y);
        if (!okA || !okB) return CannotProcess(self);
        self.value = op(x, y);
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        return self.LogCaught(e);
    }
}

template <class B, class Op>
[[gnu::noinline]] BlockReturn LooseIntArithmetic(B& self, AnyFieldReader& ra, AnyFieldReader& rb, Op op) {
    float x = 0.0f;
    float y = 0.0f;
    const bool okA = ra.Float(self.a, x);
    const bool okB = rb.Float(self.b, y);
    if (!okA || !okB) return CannotProcess(self);
    self.value = platform::FloatToInt(op(x, y));
    return BlockReturn::OK;
}

// Two integer fields are read as integers; the rest goes the loose way.
template <class B, class Op> BlockReturn RunIntArithmetic(B& self, AnyFieldReader& ra, AnyFieldReader& rb, Op op) {
    try {
        const auto ka = ra.KindOf(self.a);
        const auto kb = rb.KindOf(self.b);
        if (!AnyFieldReader::IsIntKind(ka) || !AnyFieldReader::IsIntKind(kb)) return LooseIntArithmetic(self, ra, rb, op);
        const int32_t i = AnyFieldReader::IntOf(ka, self.a);
        const int32_t j = AnyFieldReader::IntOf(kb, self.b);
        if (!Op::Exact(i, j, self.value)) self.value = platform::FloatToInt(op(static_cast<float>(i), static_cast<float>(j)));
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        return self.LogCaught(e);
    }
}

// Integer operands whose float result is exact (every integer up to 2^24 is
// a float) give the same value computed as integers; the others go through
// the float result.
constexpr int64_t kExactFloatInt = int64_t{1} << 24;
bool ExactResult(int64_t r, int32_t& out) {
    if (r < -kExactFloatInt || r > kExactFloatInt) return false;
    out = static_cast<int32_t>(r);
    return true;
}

// Operands below 2^23 keep a sum or difference within 2^24; a product is
// checked itself.
constexpr bool BelowHalf(int32_t i) { return i > -(kExactFloatInt / 2) && i < kExactFloatInt / 2; }

struct Add {
    float operator()(float x, float y) const { return x + y; }
    static bool Exact(int32_t i, int32_t j, int32_t& out) {
        return BelowHalf(i) && BelowHalf(j) && ExactResult(int64_t{i} + j, out);
    }
};
struct Sub {
    float operator()(float x, float y) const { return x - y; }
    static bool Exact(int32_t i, int32_t j, int32_t& out) {
        return BelowHalf(i) && BelowHalf(j) && ExactResult(int64_t{i} - j, out);
    }
};
struct Mul {
    float operator()(float x, float y) const { return x * y; }
    static bool Exact(int32_t i, int32_t j, int32_t& out) { return ExactResult(int64_t{i} * j, out); }
};
struct Div {
    float operator()(float x, float y) const { return x / y; }
    static bool Exact(int32_t, int32_t, int32_t&) { return false; }
};
struct Mod {
    float operator()(float x, float y) const { return std::fmod(x, y); }
    static bool Exact(int32_t, int32_t, int32_t&) { return false; }
};

struct SpringStep {
    float output;
    float velocity;
};

SpringStep SmoothDampStep(float current, float target, float velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp3(current - target, -maxChange, maxChange);
    const float goal = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float output = goal + (change + temp) * k;
    // The step would pass the target: stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return {output, velocity};
}

template <class B> void SmoothDampReset(B& self) {
    if (!self.c) return;
    // No variable: nothing to reset; the runs report it.
    if (nyxVar* v = self.c->RunAndGetVariable()) v->SetFloat(0.0f);
}

template <class B> BlockReturn SmoothDampRun(B& self, bool angle) {
    try {
        const float current = self.a->RunAndGetFloat();
        float target = self.b->RunAndGetFloat();
        const float smoothTime = self.d->RunAndGetFloat();
        const float maxSpeed = self.e->RunAndGetFloat();
        nyxVar* v = self.c->RunAndGetVariable();
        if (!v) {
            self.Log(LogType::Error, "The velocity variable could not be found.");
            return BlockReturn::Error;
        }
        if (v->type != VariableType::Float) {
            self.Log(LogType::Error, "The velocity variable does not hold a Float value.");
            return BlockReturn::Error;
        }
        if (angle) target = current + DeltaAngle(current, target);
        const platform::Time* t = Clock();
        const float dt = t ? static_cast<float>(t->deltaTime) : 0.0f;
        const SpringStep s = SmoothDampStep(current, target, v->floatValue, smoothTime, maxSpeed, dt);
        self.value = s.output;
        v->SetFloat(s.velocity);
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        return self.LogCaught(e);
    }
}

platform::Vector2 InUnitCircle() {
    platform::Random& rng = Rng();
    while (true) {
        const platform::Vector2 p(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

platform::Vector3 InUnitSphere() {
    platform::Random& rng = Rng();
    while (true) {
        const platform::Vector3 p(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

platform::Vector3 OnUnitSphere() {
    while (true) {
        const platform::Vector3 p = InUnitSphere();
        const float m = p.Magnitude();
        // Points near the centre have no usable direction.
        if (m > 1e-4f) return p / m;
    }
}

}  // namespace

// ---- arithmetic ----

#define NYX_ARITHMETIC_BODY(Class, Runner, Op)                                                 \
    void Class::Created() { Require(*this, a && b, kAllFields); }                            \
    BlockReturn Class::Run(BlockReturn) { return Runner(*this, readA_, readB_, Op{}); }

NYX_ARITHMETIC_BODY(A_plus_B_nyxBlock, RunFloatArithmetic, Add)
NYX_ARITHMETIC_BODY(A_sub_B_nyxBlock, RunFloatArithmetic, Sub)
NYX_ARITHMETIC_BODY(A_mul_B_nyxBlock, RunFloatArithmetic, Mul)
NYX_ARITHMETIC_BODY(A_div_B_nyxBlock, RunFloatArithmetic, Div)
NYX_ARITHMETIC_BODY(A_mod_B_nyxBlock, RunFloatArithmetic, Mod)
NYX_ARITHMETIC_BODY(Int_A_plus_B_nyxBlock, RunIntArithmetic, Add)
NYX_ARITHMETIC_BODY(Int_A_sub_B_nyxBlock, RunIntArithmetic, Sub)
NYX_ARITHMETIC_BODY(Int_A_mul_B_nyxBlock, RunIntArithmetic, Mul)
NYX_ARITHMETIC_BODY(Int_A_div_B_nyxBlock, RunIntArithmetic, Div)
NYX_ARITHMETIC_BODY(Int_A_mod_B_nyxBlock, RunIntArithmetic, Mod)

#undef NYX_ARITHMETIC_BODY

// ---- functions ----

#define NYX_MATH1_BODY(Class, Message, Expr)                         \
    void Class::Created() { Require(*this, a != nullptr, Message); } \
    BlockReturn Class::Run(BlockReturn) {                            \
        const float x = a->RunAndGetFloat();                         \
        value = (Expr);                                              \
        return BlockReturn::OK;                                      \
    }

#define NYX_MATH2_BODY(Class, Expr)                                   \
    void Class::Created() { Require(*this, a && b, kAllFields); }     \
    BlockReturn Class::Run(BlockReturn) {                             \
        const float x = a->RunAndGetFloat();                          \
        const float y = b->RunAndGetFloat();                          \
        value = (Expr);                                               \
        return BlockReturn::OK;                                       \
    }

#define NYX_MATH3_BODY(Class, T, Getter, Expr)                           \
    void Class::Created() { Require(*this, a && b && c, kAllFields); }   \
    BlockReturn Class::Run(BlockReturn) {                                \
        const T x = a->Getter();                                         \
        const T y = b->Getter();                                         \
        const T z = c->Getter();                                         \
        value = (Expr);                                                  \
        return BlockReturn::OK;                                          \
    }

NYX_MATH1_BODY(MathX_Abs_nyxBlock, kAllFields, std::fabs(x))
NYX_MATH1_BODY(MathX_Acos_nyxBlock, kAllFields, std::acos(x))
NYX_MATH1_BODY(MathX_Asin_nyxBlock, kAllFields, std::asin(x))
NYX_MATH1_BODY(MathX_Atan_nyxBlock, kAllFields, std::atan(x))
NYX_MATH2_BODY(MathX_Atan2_nyxBlock, std::atan2(x, y))
NYX_MATH1_BODY(MathX_Ceil_nyxBlock, kAllFields, std::ceil(x))
NYX_MATH1_BODY(MathX_Floor_nyxBlock, kAllFields, std::floor(x))
NYX_MATH1_BODY(MathX_Round_nyxBlock, kAllFields, RoundHalfEven(x))
NYX_MATH1_BODY(MathX_Sign_nyxBlock, kAllFields, SignOf(x))
NYX_MATH1_BODY(MathX_Sqrt_nyxBlock, kAllFields, std::sqrt(x))
NYX_MATH1_BODY(MathX_Sin_nyxBlock, kAllFields, std::sin(x))
NYX_MATH1_BODY(MathX_Cos_nyxBlock, kAllFields, std::cos(x))
NYX_MATH1_BODY(MathX_Tan_nyxBlock, kAllFields, std::tan(x))
NYX_MATH2_BODY(MathX_Pow_nyxBlock, std::pow(x, y))
NYX_MATH1_BODY(MathX_Deg2Rad_nyxBlock, "Degrees field should be set.", x * 0.017453292f)
NYX_MATH1_BODY(MathX_Rad2Deg_nyxBlock, "Radians field should be set.", x * 57.29578f)
NYX_MATH2_BODY(MathX_Min_nyxBlock, x < y ? x : y)
NYX_MATH2_BODY(MathX_Max_nyxBlock, x > y ? x : y)
NYX_MATH3_BODY(MathX_Clamp_nyxBlock, float, RunAndGetFloat, Clamp3(x, y, z))
NYX_MATH3_BODY(MathX_ClampInt_nyxBlock, int32_t, RunAndGetInt, x < y ? y : (x > z ? z : x))
NYX_MATH1_BODY(MathX_Clamp01_nyxBlock, kAllFields, Clamp01(x))
NYX_MATH3_BODY(MathX_Lerp_nyxBlock, float, RunAndGetFloat, x + (y - x) * Clamp01(z))
NYX_MATH3_BODY(MathX_LerpAngle_nyxBlock, float, RunAndGetFloat, x + DeltaAngle(x, y) * Clamp01(z))
NYX_MATH2_BODY(MathX_DeltaAngle_nyxBlock, DeltaAngle(x, y))
NYX_MATH3_BODY(MathX_MoveTowards_nyxBlock, float, RunAndGetFloat, MoveTowards(x, y, z))
NYX_MATH3_BODY(MathX_MoveTowardsAngle_nyxBlock, float, RunAndGetFloat, MoveTowardsAngle(x, y, z))
NYX_MATH3_BODY(MathX_SmoothStep_nyxBlock, float, RunAndGetFloat, SmoothStep(x, y, z))

#undef NYX_MATH1_BODY
#undef NYX_MATH2_BODY
#undef NYX_MATH3_BODY

void MathX_Pi_nyxBlock::Created() {
    blockIsValid = true;
    value = 3.1415927f;
}

void MathX_SmoothDamp_nyxBlock::Created() { Require(*this, a && b && c && d && e, kAllFields); }
void MathX_SmoothDamp_nyxBlock::Initialise() { SmoothDampReset(*this); }
BlockReturn MathX_SmoothDamp_nyxBlock::Run(BlockReturn) { return SmoothDampRun(*this, false); }

void MathX_SmoothDampAngle_nyxBlock::Created() { Require(*this, a && b && c && d && e, kAllFields); }
void MathX_SmoothDampAngle_nyxBlock::Initialise() { SmoothDampReset(*this); }
BlockReturn MathX_SmoothDampAngle_nyxBlock::Run(BlockReturn) { return SmoothDampRun(*this, true); }

// ---- random ----

void RandomFloat_nyxBlock::Created() { Require(*this, a && b, kAllFields); }
BlockReturn RandomFloat_nyxBlock::Run(BlockReturn) {
    const float lo = a->RunAndGetFloat();
    const float hi = b->RunAndGetFloat();
    value = Rng().Range(lo, hi);
    return BlockReturn::OK;
}

void RandomInt_nyxBlock::Created() { Require(*this, a && b, kAllFields); }
BlockReturn RandomInt_nyxBlock::Run(BlockReturn) {
    const int32_t lo = a->RunAndGetInt();
    int32_t hi = b->RunAndGetInt();
    if (inclusive && hi < std::numeric_limits<int32_t>::max()) ++hi;
    value = Rng().Range(lo, hi);
    return BlockReturn::OK;
}

BlockReturn RandomInCircle_nyxBlock::Run(BlockReturn) {
    platform::Vector2 p = InUnitCircle();
    if (r) p = p * r->RunAndGetFloat();
    value = p;
    return BlockReturn::OK;
}

BlockReturn RandomInSphere_nyxBlock::Run(BlockReturn) {
    platform::Vector3 p = InUnitSphere();
    if (r) p = p * r->RunAndGetFloat();
    value = p;
    return BlockReturn::OK;
}

BlockReturn RandomOnSphere_nyxBlock::Run(BlockReturn) {
    platform::Vector3 p = OnUnitSphere();
    if (r) p = p * r->RunAndGetFloat();
    value = p;
    return BlockReturn::OK;
}

void RandomSeed_nyxBlock::Created() { Require(*this, a != nullptr, kAllFields); }
BlockReturn RandomSeed_nyxBlock::Run(BlockReturn) {
    Rng().Seed(static_cast<uint64_t>(static_cast<int64_t>(a->RunAndGetInt())));
    return BlockReturn::OK;
}

// ---- clocks ----

BlockReturn Time_nyxBlock::Run(BlockReturn) {
    const platform::Time* t = Clock();
    value = t ? static_cast<float>(t->inFixedStep ? t->fixedTime : t->time) : 0.0f;
    return BlockReturn::OK;
}

BlockReturn DeltaTime_nyxBlock::Run(BlockReturn) {
    const platform::Time* t = Clock();
    value = t ? static_cast<float>(t->deltaTime) : 0.0f;
    return BlockReturn::OK;
}

BlockReturn FixedDeltaTime_nyxBlock::Run(BlockReturn) {
    const platform::Time* t = Clock();
    value = t ? static_cast<float>(t->fixedDeltaTime) : 0.0f;
    return BlockReturn::OK;
}

BlockReturn FixedTime_nyxBlock::Run(BlockReturn) {
    const platform::Time* t = Clock();
    value = t ? static_cast<float>(t->fixedTime) : 0.0f;
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

// The math entries keep the menu's own order and name their return by text only.
nyxBlockAttribute Menu(const char* main, const char* sub, const char* name, BlockType type, const char* help,
                       const char* returns) {
    return BlockMenu(main, sub, name, type, 0, help, nullptr, returns);
}

constexpr const char* kFloat = "Return - Float";
constexpr const char* kInt = "Return - Integer";

template <class B>
void Arith(platform::Registry& r, const char* cls, const char* name, const char* sign, const char* help,
           const char* returns) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "Common", name, BlockType::Variable, help, returns))
        .Field("a", &B::a)
        .FieldAttribute(FieldLabel("A", "Value A - Any Type"))
        .Field("b", &B::b)
        .FieldAttribute(FieldLabel(sign, "Value B - Any Type"));
}

template <class B> void Math1(platform::Registry& r, const char* cls, const char* name, const char* label, const char* help) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "MathX", name, BlockType::Variable, help, kFloat))
        .Field("a", &B::a)
        .FieldAttribute(FieldLabel(label, "Value - Float"));
}

template <class B>
void Math2(platform::Registry& r, const char* cls, const char* name, const char* label1, const char* label2,
           const char* help) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "MathX", name, BlockType::Variable, help, kFloat))
        .Field("a", &B::a)
        .FieldAttribute(FieldLabel(label1, "Value A - Float"))
        .Field("b", &B::b)
        .FieldAttribute(FieldLabel(label2, "Value B - Float"));
}

template <class B>
void Math3(platform::Registry& r, const char* cls, const char* name, const char* label1, const char* label2,
           const char* label3, const char* help, const char* returns = kFloat, const char* type = "Float") {
    const std::string t(type);
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "MathX", name, BlockType::Variable, help, returns))
        .Field("a", &B::a)
        .FieldAttribute(FieldLabel(label1, "Value A - " + t))
        .Field("b", &B::b)
        .FieldAttribute(FieldLabel(label2, "Value B - " + t))
        .Field("c", &B::c)
        .FieldAttribute(FieldLabel(label3, "Value C - " + t));
}

template <class B> void SmoothDampBlock(platform::Registry& r, const char* cls, const char* name, const char* label, const char* help) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "MathX", name, BlockType::Variable, help, kFloat))
        .Field("a", &B::a)
        .FieldAttribute(FieldLabel(label, "Current - Float"))
        .Field("b", &B::b)
        .FieldAttribute(FieldLabel("towards", "Target - Float"))
        .Field("c", &B::c)
        .FieldAttribute(FieldLabel("with velocity", "Velocity - nyxVar"))
        .Field("d", &B::d)
        .FieldAttribute(FieldLabel(", time", "Smooth Time - Float"))
        .Field("e", &B::e)
        .FieldAttribute(FieldLabel(", maxSpeed", "Max Speed - Float"));
}

template <class B> void ClockBlock(platform::Registry& r, const char* cls, const char* name, const char* help) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Common", "Time", name, BlockType::Variable, help, kFloat));
}

template <class B> void RandomPoint(platform::Registry& r, const char* cls, const char* name, const char* help,
                                    const char* returns) {
    r.Class<B>(std::string("nyxCirqKit.") + cls, nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "Common", name, BlockType::Variable, help, returns))
        .Field("r", &B::r)
        .FieldAttribute(FieldLabel("with radius", "Radius - Float", "", "-1-"));
}

}  // namespace

void registerNumberBlocks(platform::Registry& r) {
    Arith<A_plus_B_nyxBlock>(r, "A_plus_B_nyxBlock", "Float: A + B", "+", "Returns A + B as a Float.", kFloat);
    Arith<A_sub_B_nyxBlock>(r, "A_sub_B_nyxBlock", "Float: A - B", "-", "Returns A - B as a Float.", kFloat);
    Arith<A_mul_B_nyxBlock>(r, "A_mul_B_nyxBlock", "Float: A * B", "*", "Returns A * B as a Float.", kFloat);
    Arith<A_div_B_nyxBlock>(r, "A_div_B_nyxBlock", "Float: A / B", "/", "Returns A / B as a Float.", kFloat);
    Arith<A_mod_B_nyxBlock>(r, "A_mod_B_nyxBlock", "Float: A % B", "%",
                            "Returns the remainder of A / B as a Float, with the sign of A.", kFloat);
    Arith<Int_A_plus_B_nyxBlock>(r, "Int_A_plus_B_nyxBlock", "Int: A + B", "+", "Returns A + B as an Integer.", kInt);
    Arith<Int_A_sub_B_nyxBlock>(r, "Int_A_sub_B_nyxBlock", "Int: A - B", "-", "Returns A - B as an Integer.", kInt);
    Arith<Int_A_mul_B_nyxBlock>(r, "Int_A_mul_B_nyxBlock", "Int: A * B", "*", "Returns A * B as an Integer.", kInt);
    Arith<Int_A_div_B_nyxBlock>(r, "Int_A_div_B_nyxBlock", "Int: A / B", "/",
                                "Returns A / B as an Integer, truncated toward zero.", kInt);
    Arith<Int_A_mod_B_nyxBlock>(r, "Int_A_mod_B_nyxBlock", "Int: A % B", "%",
                                "Returns the remainder of A / B as an Integer.", kInt);

    Math1<MathX_Abs_nyxBlock>(r, "MathX_Abs_nyxBlock", "Abs", "Abs", "Returns the absolute value.");
    Math1<MathX_Acos_nyxBlock>(r, "MathX_Acos_nyxBlock", "Acos", "Acos", "Returns the arc cosine in radians.");
    Math1<MathX_Asin_nyxBlock>(r, "MathX_Asin_nyxBlock", "Asin", "Asin", "Returns the arc sine in radians.");
    Math1<MathX_Atan_nyxBlock>(r, "MathX_Atan_nyxBlock", "Atan", "Atan", "Returns the arc tangent in radians.");
    Math2<MathX_Atan2_nyxBlock>(r, "MathX_Atan2_nyxBlock", "Atan2", "Atan2", "and",
                                "Returns the angle in radians whose tangent is A / B.");
    Math1<MathX_Ceil_nyxBlock>(r, "MathX_Ceil_nyxBlock", "Ceil", "Ceil",
                               "Returns the smallest integer value greater than or equal to the value.");
    Math1<MathX_Floor_nyxBlock>(r, "MathX_Floor_nyxBlock", "Floor", "Floor",
                                "Returns the largest integer value smaller than or equal to the value.");
    Math1<MathX_Round_nyxBlock>(r, "MathX_Round_nyxBlock", "Round", "Round",
                                "Returns the value rounded to the nearest integer value. Halves go to the even number.");
    Math1<MathX_Sign_nyxBlock>(r, "MathX_Sign_nyxBlock", "Sign", "Sign of",
                               "Returns 1 when the value is positive or zero, else -1.");
    Math1<MathX_Sqrt_nyxBlock>(r, "MathX_Sqrt_nyxBlock", "Sqrt", "Sqrt", "Returns the square root.");
    Math1<MathX_Sin_nyxBlock>(r, "MathX_Sin_nyxBlock", "Sin", "Sin", "Returns the sine of an angle in radians.");
    Math1<MathX_Cos_nyxBlock>(r, "MathX_Cos_nyxBlock", "Cos", "Cos", "Returns the cosine of an angle in radians.");
    Math1<MathX_Tan_nyxBlock>(r, "MathX_Tan_nyxBlock", "Tan", "Tan", "Returns the tangent of an angle in radians.");
    Math2<MathX_Pow_nyxBlock>(r, "MathX_Pow_nyxBlock", "Pow", "A", "to power", "Returns A raised to the power B.");
    Math1<MathX_Deg2Rad_nyxBlock>(r, "MathX_Deg2Rad_nyxBlock", "Deg2Rad", "Deg2Rad", "Converts degrees to radians.");
    Math1<MathX_Rad2Deg_nyxBlock>(r, "MathX_Rad2Deg_nyxBlock", "Rad2Deg", "Rad2Deg", "Converts radians to degrees.");
    r.Class<MathX_Pi_nyxBlock>("nyxCirqKit.MathX_Pi_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "MathX", "PI", BlockType::Variable, "Returns the value of PI.", kFloat));
    Math2<MathX_Min_nyxBlock>(r, "MathX_Min_nyxBlock", "Min", "Min of", "and", "Returns the smaller of two values.");
    Math2<MathX_Max_nyxBlock>(r, "MathX_Max_nyxBlock", "Max", "Max of", "and", "Returns the larger of two values.");
    Math3<MathX_Clamp_nyxBlock>(r, "MathX_Clamp_nyxBlock", "Clamp", "Clamp", "between", "and",
                                "Returns the value limited to the range between the two values.");
    Math3<MathX_ClampInt_nyxBlock>(r, "MathX_ClampInt_nyxBlock", "Clamp (Int)", "Clamp", "between", "and",
                                   "Returns the integer limited to the range between the two integers.", kInt,
                                   "Integer");
    Math1<MathX_Clamp01_nyxBlock>(r, "MathX_Clamp01_nyxBlock", "Clamp01", "Clamp01",
                                  "Returns the value limited to the range 0 to 1.");
    Math3<MathX_Lerp_nyxBlock>(r, "MathX_Lerp_nyxBlock", "Lerp", "Lerp from", "to", "by",
                               "Interpolates between two values by a factor from 0 to 1.");
    Math3<MathX_LerpAngle_nyxBlock>(r, "MathX_LerpAngle_nyxBlock", "Lerp Angle", "Lerp Angle from", "to", "by",
                                    "Interpolates between two angles in degrees by a factor from 0 to 1, the short "
                                    "way round.");
    Math2<MathX_DeltaAngle_nyxBlock>(r, "MathX_DeltaAngle_nyxBlock", "DeltaAngle", "DeltaAngle", "and",
                                     "Returns the shortest difference between two angles in degrees.");
    Math3<MathX_MoveTowards_nyxBlock>(r, "MathX_MoveTowards_nyxBlock", "MoveTowards", "Move", "towards", "with",
                                      "Moves a value towards a target by at most the given step. Negative steps push "
                                      "the value away.");
    Math3<MathX_MoveTowardsAngle_nyxBlock>(r, "MathX_MoveTowardsAngle_nyxBlock", "MoveTowards Angle", "Move Angle",
                                           "towards", "with",
                                           "Moves an angle in degrees towards a target angle by at most the given "
                                           "step. Negative steps push the angle away.");
    Math3<MathX_SmoothStep_nyxBlock>(r, "MathX_SmoothStep_nyxBlock", "SmoothStep", "SmoothStep", "towards", "with",
                                     "Interpolates between two values with smoothing at the ends.");
    SmoothDampBlock<MathX_SmoothDamp_nyxBlock>(
        r, "MathX_SmoothDamp_nyxBlock", "SmoothDamp", "SmoothDamp",
        "Moves a value towards a goal like a spring and damper; it never overshoots. The velocity variable is "
        "changed by the block on every run. The time is about the time it takes to reach the target.");
    SmoothDampBlock<MathX_SmoothDampAngle_nyxBlock>(
        r, "MathX_SmoothDampAngle_nyxBlock", "SmoothDamp Angle", "SmoothDamp Angle",
        "Moves an angle in degrees towards a goal angle like a spring and damper; it never overshoots. The velocity "
        "variable is changed by the block on every run. The time is about the time it takes to reach the target.");

    r.Class<RandomFloat_nyxBlock>("nyxCirqKit.RandomFloat_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "Common", "Random Float", BlockType::Variable,
                        "Returns a random Float between min and max, both included.", kFloat))
        .Field("a", &RandomFloat_nyxBlock::a)
        .FieldAttribute(FieldLabel("from", "Min - Float"))
        .Field("b", &RandomFloat_nyxBlock::b)
        .FieldAttribute(FieldLabel("to", "Max - Float"));
    r.Class<RandomInt_nyxBlock>("nyxCirqKit.RandomInt_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(Menu("Math", "Common", "Random Int", BlockType::Variable,
                        "Returns a random Integer between min and max. Max is excluded unless min equals max or "
                        "\"max inclusive\" is set.",
                        kInt))
        .Field("a", &RandomInt_nyxBlock::a)
        .FieldAttribute(FieldLabel("from", "Min - Integer"))
        .Field("b", &RandomInt_nyxBlock::b)
        .FieldAttribute(FieldLabel("to", "Max - Integer"))
        .Field("inclusive", &RandomInt_nyxBlock::inclusive)
        .FieldAttribute(FieldLabel("max inclusive", "Inclusive - Boolean"));
    RandomPoint<RandomInCircle_nyxBlock>(r, "RandomInCircle_nyxBlock", "Random in Circle",
                                         "Returns a random point inside a circle of the radius (1 when not set).",
                                         "Return - Vector2");
    RandomPoint<RandomInSphere_nyxBlock>(r, "RandomInSphere_nyxBlock", "Random in Sphere",
                                         "Returns a random point inside a sphere of the radius (1 when not set).",
                                         "Return - Vector3");
    RandomPoint<RandomOnSphere_nyxBlock>(r, "RandomOnSphere_nyxBlock", "Random on Sphere",
                                         "Returns a random point on the surface of a sphere of the radius (1 when not "
                                         "set).",
                                         "Return - Vector3");
    nyxBlockAttribute seed = Menu("Math", "Common", "Random Seed", BlockType::Action,
                                  "Sets the seed of the random generator, so that later random values repeat for the "
                                  "same seed.",
                                  "");
    seed.ShowName = "Set Random Seed";
    r.Class<RandomSeed_nyxBlock>("nyxCirqKit.RandomSeed_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(seed)
        .Field("a", &RandomSeed_nyxBlock::a)
        .FieldAttribute(FieldLabel("to", "Seed - Integer"));

    ClockBlock<Time_nyxBlock>(r, "Time_nyxBlock", "Time", "Returns the time in seconds since the start of the game.");
    ClockBlock<DeltaTime_nyxBlock>(r, "DeltaTime_nyxBlock", "Delta Time", "Returns the time in seconds the last frame took.");
    ClockBlock<FixedDeltaTime_nyxBlock>(r, "FixedDeltaTime_nyxBlock", "Fixed Delta Time",
                                   "Returns the interval in seconds of the physics steps.");
    ClockBlock<FixedTime_nyxBlock>(r, "FixedTime_nyxBlock", "Fixed Time",
                              "Returns the time in seconds at which the latest physics step began.");
}

}  // namespace nyxCirqKit
