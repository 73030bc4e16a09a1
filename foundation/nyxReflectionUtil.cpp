/*
 * Turns stored names into registered types, loosely typed values into concrete ones, and members
 * into guarded reads and writes. A name is looked up in a cache first and then through a fixed
 * series of guesses, the first hit winning. Scalar conversions switch on the value's kind and fall
 * back to its text, while vector-like values pass through a common four-float form. Comparisons
 * convert only the second value, so the first one's type decides the result. Registry callbacks
 * run inside try blocks, and their failures go to the log instead of the caller.
 */
#include "foundation/nyxReflectionUtil.h"

#include <cmath>
#include <exception>

#include "foundation/Modules.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/TextMap.h"
#include "platform/core/Utf16.h"

namespace nyxCommon {

using platform::Color;
using platform::FieldInfo;
using platform::PropertyInfo;
using platform::Rect;
using platform::Reflected;
using platform::Registry;
using platform::TypeInfo;
using platform::Variant;
using platform::VariantKind;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// "Type,Module[, more]": the type in the module named before the second comma.
// Only the module part is trimmed; type names compare exactly.
const TypeInfo* FindQualified(std::string_view text) {
    auto comma = text.find(',');
    if (comma == std::string_view::npos) return nullptr;
    std::string_view typeName = text.substr(0, comma);
    std::string_view rest = text.substr(comma + 1);
    // Without a second comma, find gives npos and the whole rest is the module. "A.B, Mod, more"
    // gives type "A.B" and module "Mod".
    std::string_view moduleName = platform::TrimWhite(rest.substr(0, rest.find(',')));
    if (typeName.empty() || moduleName.empty()) return nullptr;
    return Registry::Instance().Find(typeName, moduleName);
}

std::string ShortModuleName(std::string_view fullName) {
    return std::string(platform::TrimWhite(fullName.substr(0, fullName.find(','))));
}

// Falls back to the module's own name when the engine module is not registered or declares no
// namespace.
std::string EngineNamespace() {
    if (const platform::Module* m = Registry::Instance().FindModule(platform::kEngineModule)) {
        if (!m->nameSpace.empty()) return m->nameSpace;
    }
    return platform::kEngineModule;
}

std::optional<bool> BoolText(const Variant& v) { return platform::ParseBool(v.ToText()); }
std::optional<int32_t> IntText(const Variant& v) { return platform::ParseInt(v.ToText()); }
std::optional<float> FloatText(const Variant& v) { return platform::ParseFloat(v.ToText()); }
// A char text is exactly one UTF-16 code unit.
std::optional<char16_t> CharText(const Variant& v) {
    std::u16string units = platform::ToUtf16(v.ToText());
    if (units.size() != 1) return std::nullopt;
    return units[0];
}

// Keeps the low 16 bits: 65601 (0x10041) becomes 0x0041, 'A', and -1 becomes 0xFFFF.
char16_t LowUnit(int32_t v) { return static_cast<char16_t>(static_cast<uint32_t>(v) & 0xFFFFu); }

// Compares instead of subtracting, because a difference such as INT32_MIN - 1 would overflow.
int32_t OrderOf(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Not a number sorts below every number and equals itself.
int32_t OrderOf(float a, float b) {
    if (a < b) return -1;
    if (a > b) return 1;
    if (a == b) return 0;
    // Reached only when at least one side is not a number, since all three tests above are then
    // false. (NaN, 1) gives -1, (1, NaN) gives 1 and two NaNs give 0.
    if (std::isnan(a)) return std::isnan(b) ? 0 : -1;
    return 1;
}

std::optional<bool> AsBool(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>();
        case VariantKind::Int: return *v.Get<int32_t>() != 0;
        // NaN differs from 0, so it counts as true.
        case VariantKind::Float: return *v.Get<float>() != 0.0f;
        case VariantKind::Byte: return *v.Get<uint8_t>() != 0;
        default: return BoolText(v);
    }
}

std::optional<int32_t> AsInt(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>() ? 1 : 0;
        case VariantKind::Int: return *v.Get<int32_t>();
        case VariantKind::Float: return platform::FloatToInt(*v.Get<float>());
        case VariantKind::Byte: return static_cast<int32_t>(*v.Get<uint8_t>());
        default: return IntText(v);
    }
}

std::optional<float> AsFloat(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>() ? 1.0f : 0.0f;
        // Whole numbers beyond 2^24 may be rounded: 16777217 becomes 16777216.
        case VariantKind::Int: return static_cast<float>(*v.Get<int32_t>());
        case VariantKind::Float: return *v.Get<float>();
        case VariantKind::Byte: return static_cast<float>(*v.Get<uint8_t>());
        default: return FloatText(v);
    }
}

// The four components of any vector-like value, missing ones 0.
std::optional<Vector4> AsFourFloats(const Variant& v) {
    // Components are carried over by position, so a Rect's width lands where a Color keeps blue.
    // Scalars, texts and none have no such form and give nullopt, which is why the callers need no
    // separate test for none.
    switch (v.kind()) {
        case VariantKind::Vector2: {
            auto p = *v.Get<Vector2>();
            return Vector4(p.x, p.y, 0, 0);
        }
        case VariantKind::Vector3: {
            auto p = *v.Get<Vector3>();
            return Vector4(p.x, p.y, p.z, 0);
        }
        case VariantKind::Vector4: return *v.Get<Vector4>();
        case VariantKind::Rect: {
            auto r = *v.Get<Rect>();
            return Vector4(r.x, r.y, r.width, r.height);
        }
        case VariantKind::Color: {
            auto c = *v.Get<Color>();
            return Vector4(c.r, c.g, c.b, c.a);
        }
        default: return std::nullopt;
    }
}

// Second values of the comparisons, brought to the first value's type.
std::optional<bool> CompareOperandBool(const Variant& v) {
    // Unlike AsBool, this has no Byte case: a byte is compared through its text. The int and float
    // versions below do the same.
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>();
        case VariantKind::Int: return *v.Get<int32_t>() != 0;
        case VariantKind::Float: return *v.Get<float>() != 0.0f;
        default: return BoolText(v);
    }
}

std::optional<int32_t> CompareOperandInt(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>() ? 1 : 0;
        case VariantKind::Int: return *v.Get<int32_t>();
        case VariantKind::Float: return platform::FloatToInt(*v.Get<float>());
        default: return IntText(v);
    }
}

std::optional<float> CompareOperandFloat(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Bool: return *v.Get<bool>() ? 1.0f : 0.0f;
        case VariantKind::Int: return static_cast<float>(*v.Get<int32_t>());
        case VariantKind::Float: return *v.Get<float>();
        default: return FloatText(v);
    }
}

// Numbers are taken as code units, so the int 65 compares as 'A'. Other kinds go through their
// text, which has to be exactly one unit long.
std::optional<char16_t> CompareOperandChar(const Variant& v) {
    switch (v.kind()) {
        case VariantKind::Int: return LowUnit(*v.Get<int32_t>());
        case VariantKind::Float: return LowUnit(platform::FloatToInt(*v.Get<float>()));
        case VariantKind::Char: return *v.Get<char16_t>();
        default: return CharText(v);
    }
}

// Registry accessors cast the object to the member's class, so a member of
// another class must never be applied to it.
bool BelongsTo(const Reflected& obj, const nyxReflectionUtil::Member& m) {
    // Walks from the object's run-time class up through its bases and compares addresses, not
    // names. A same-named field of an unrelated class is therefore refused, and a Member has to
    // point at the registry's own FieldInfo or PropertyInfo, not at a copy.
    for (const TypeInfo* t = &obj.GetType(); t; t = t->base) {
        for (const auto& f : t->fields) {
            if (&f == m.field) return true;
        }
        for (const auto& p : t->properties) {
            if (&p == m.property) return true;
        }
    }
    return false;
}

std::string NotAMemberMessage(const Reflected& obj, const nyxReflectionUtil::Member& m) {
    return "The member " + m.Name() + " is not a member of " + obj.GetType().fullName;
}

}  // namespace

const std::string& nyxReflectionUtil::Member::Name() const {
    // A static empty text, so that the returned reference stays valid for a Member that holds
    // neither pointer.
    static const std::string kNone;
    if (field) return field->name;
    if (property) return property->name;
    return kNone;
}

platform::TextMap<const TypeInfo*>& nyxReflectionUtil::typeCache() {
    static platform::TextMap<const TypeInfo*> cache;
    return cache;
}

// An empty optional means the modules have not been listed yet, which is different from a list
// with no modules in it.
std::optional<std::vector<std::string>>& nyxReflectionUtil::asms() {
    static std::optional<std::vector<std::string>> list;
    return list;
}

void nyxReflectionUtil::ClearCacheForTests() {
    typeCache().clear();
    asms().reset();
}

const TypeInfo* nyxReflectionUtil::FindType(std::string_view name) {
    if (name.empty()) return nullptr;
    try {
        auto& cache = typeCache();
        // The key is the text as given, so "A,M" and "A, M" take separate entries even when they
        // lead to the same type.
        if (auto it = cache.find(name); it != cache.end()) return it->second;
        const TypeInfo* found = Probe(name);
        if (found) cache.emplace(std::string(name), found);
        return found;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The order of the attempts is the precedence: when a short name exists in several modules, the
// earliest attempt decides which type stored data gets. Moving or inserting a line can silently
// change what existing names resolve to.
const TypeInfo* nyxReflectionUtil::Probe(std::string_view name) {
    Registry& r = Registry::Instance();
    const std::string n(name);

    if (n.find(',') != std::string::npos) {
        // A miss here falls through to the guesses below. Since FindQualified reads only the
        // module between the first two commas, the modules appended later are then ignored:
        // "T,Old" becomes "nyxGame.T,Old,nyxGame", which looks for nyxGame.T in Old.
        if (auto* t = FindQualified(n)) return t;
    } else {
        if (auto* t = r.Find(n, kCommonModule)) return t;
        if (auto* t = r.Find(n, platform::kCoreModule)) return t;
    }
    if (auto* t = r.Find(n, kGameScriptModule)) return t;
    if (auto* t = r.Find(n, platform::kEngineModule)) return t;
    if (auto* t = r.Find(EngineNamespace() + "." + n, platform::kEngineModule)) return t;
    if (auto* t = FindQualified(n + ",nyxCirq")) return t;
    if (auto* t = FindQualified("nyxCirqKit." + n + ",nyxCirq")) return t;
    if (auto* t = FindQualified(n + ",nyxGame")) return t;
    if (auto* t = FindQualified("nyxGame." + n + ",nyxGame")) return t;
    if (auto* t = FindQualified("nyxGame." + n + ",nyxRPG")) return t;

    auto& modules = asms();
    // The names are listed once, when all the fixed guesses have missed for the first time. A
    // module registered afterwards is not searched by the loops below until ClearCacheForTests
    // drops the list.
    if (!modules) {
        std::vector<std::string> names;
        for (const auto& m : r.Modules()) names.push_back(m->fullName);
        modules = std::move(names);
    }
    // The name as given is tried in every listed module before any prefixed form, so an exact
    // match in a late module beats a prefixed match in an early one.
    for (const auto& full : *modules) {
        if (auto* t = FindQualified(n + "," + full)) return t;
    }
    for (const auto& full : *modules) {
        // Assumes a namespace named after its module: for "Bar" and the module "Foo, more" the
        // text is "Foo.Bar,Foo, more", that is Foo.Bar in Foo.
        if (auto* t = FindQualified(ShortModuleName(full) + "." + n + "," + full)) return t;
    }
    return nullptr;
}

bool nyxReflectionUtil::TryGetBool(const Variant& value, bool& out) {
    // The default is written before anything can fail, so callers that ignore the result still
    // read a defined value. The other conversions and the comparisons keep the same rule.
    out = false;
    // None is refused before AsBool, whose fallback would otherwise try to parse the text of none.
    if (value.IsNone()) return false;
    auto v = AsBool(value);
    if (!v) return false;
    out = *v;
    return true;
}

bool nyxReflectionUtil::TryGetInt(const Variant& value, int32_t& out) {
    out = 0;
    if (value.IsNone()) return false;
    auto v = AsInt(value);
    if (!v) return false;
    out = *v;
    return true;
}

bool nyxReflectionUtil::TryGetFloat(const Variant& value, float& out) {
    out = 0.0f;
    if (value.IsNone()) return false;
    auto v = AsFloat(value);
    if (!v) return false;
    out = *v;
    return true;
}

bool nyxReflectionUtil::TryGetVector2(const Variant& value, Vector2& out) {
    out = Vector2();
    auto v = AsFourFloats(value);
    if (!v) return false;
    // Extra components are dropped: a Rect gives its x and y and loses its size.
    out = Vector2(v->x, v->y);
    return true;
}

bool nyxReflectionUtil::TryGetVector3(const Variant& value, Vector3& out) {
    out = Vector3();
    auto v = AsFourFloats(value);
    if (!v) return false;
    out = Vector3(v->x, v->y, v->z);
    return true;
}

bool nyxReflectionUtil::TryGetVector4(const Variant& value, Vector4& out) {
    out = Vector4();
    auto v = AsFourFloats(value);
    if (!v) return false;
    out = *v;
    return true;
}

bool nyxReflectionUtil::TryGetRect(const Variant& value, Rect& out) {
    out = Rect();
    auto v = AsFourFloats(value);
    if (!v) return false;
    // Missing components stay 0, so Vector2(3, 4) becomes a Rect at 3, 4 with no width or height.
    out = Rect(v->x, v->y, v->z, v->w);
    return true;
}

bool nyxReflectionUtil::TryGetColor(const Variant& value, Color& out) {
    // Failure leaves black here, not four zeros written out as in the vector versions. A
    // successful Vector3 source has no fourth component, so its colour gets alpha 0.
    out = Color::Black();
    auto v = AsFourFloats(value);
    if (!v) return false;
    out = Color(v->x, v->y, v->z, v->w);
    return true;
}

// The result says whether value could be converted; the answer itself is in equal. Because value
// takes the type of v, swapping the sides can change the outcome: true against the int 5 is equal,
// since 5 becomes true, but the int 5 against true is not, since true becomes 1.
bool nyxReflectionUtil::TryCompareTo(bool v, const Variant& value, bool& equal) {
    equal = false;
    if (value.IsNone()) return false;
    auto other = CompareOperandBool(value);
    if (!other) return false;
    equal = v == *other;
    return true;
}

bool nyxReflectionUtil::TryCompareTo(int32_t v, const Variant& value, bool& equal) {
    equal = false;
    if (value.IsNone()) return false;
    auto other = CompareOperandInt(value);
    if (!other) return false;
    equal = v == *other;
    return true;
}

bool nyxReflectionUtil::TryCompareTo(int32_t v, const Variant& value, int32_t& order) {
    order = 0;
    if (value.IsNone()) return false;
    auto other = CompareOperandInt(value);
    if (!other) return false;
    order = OrderOf(v, *other);
    return true;
}

bool nyxReflectionUtil::TryCompareTo(float v, const Variant& value, bool& equal) {
    equal = false;
    if (value.IsNone()) return false;
    auto other = CompareOperandFloat(value);
    if (!other) return false;
    // Plain float equality without a tolerance. NaN is equal to nothing here, while the ordering
    // overload below gives 0 for two NaNs.
    equal = v == *other;
    return true;
}

bool nyxReflectionUtil::TryCompareTo(float v, const Variant& value, int32_t& order) {
    order = 0;
    if (value.IsNone()) return false;
    auto other = CompareOperandFloat(value);
    if (!other) return false;
    order = OrderOf(v, *other);
    return true;
}

bool nyxReflectionUtil::TryCompareTo(char16_t v, const Variant& value, bool& equal) {
    equal = false;
    if (value.IsNone()) return false;
    auto other = CompareOperandChar(value);
    if (!other) return false;
    equal = v == *other;
    return true;
}

bool nyxReflectionUtil::TryCompareTo(char16_t v, const Variant& value, int32_t& order) {
    order = 0;
    if (value.IsNone()) return false;
    auto other = CompareOperandChar(value);
    if (!other) return false;
    // Both units are widened first, so the difference stays within -65535 to 65535 and cannot
    // overflow. 'a' against 'A' gives 32, so callers should test the sign and not expect 1.
    order = static_cast<int32_t>(v) - static_cast<int32_t>(*other);
    return true;
}

std::vector<const FieldInfo*> nyxReflectionUtil::GetPublicFields(const TypeInfo* type) {
    if (!type) return {};
    return type->PublicFields();
}

std::vector<const PropertyInfo*> nyxReflectionUtil::GetPublicProperties(const TypeInfo* type) {
    std::vector<const PropertyInfo*> out;
    // A property declared again in a derived class appears twice, the derived one first. A null
    // type skips the loop and gives an empty list.
    for (const TypeInfo* t = type; t; t = t->base) {
        for (const auto& p : t->properties) out.push_back(&p);
    }
    return out;
}

std::vector<nyxReflectionUtil::Member> nyxReflectionUtil::GetPublicFieldsAndProperties(const TypeInfo* type) {
    std::vector<Member> out;
    for (const FieldInfo* f : GetPublicFields(type)) out.emplace_back(f);
    for (const PropertyInfo* p : GetPublicProperties(type)) out.emplace_back(p);
    return out;
}

bool nyxReflectionUtil::CanSetValue(const Member& m) {
    if (m.field) return true;
    // A property's accessors are optional callables, and an empty one marks the property as
    // read-only or write-only. Fields count as both readable and writable.
    if (m.property) return static_cast<bool>(m.property->set);
    return false;
}

bool nyxReflectionUtil::CanGetValue(const Member& m) {
    if (m.field) return true;
    if (m.property) return static_cast<bool>(m.property->get);
    return false;
}

const TypeInfo* nyxReflectionUtil::GetMemberType(const Member& m) {
    if (m.field) return m.field->type;
    if (m.property) return m.property->type;
    return nullptr;
}

Variant nyxReflectionUtil::GetMemberValue(const Member& m, const Reflected* obj) {
    // A null object or an empty Member gives none without a log entry; only a real access that
    // fails is logged.
    if (!obj || (!m.field && !m.property)) return Variant();
    try {
        // Has to come before either accessor runs, because the accessor casts the object without
        // checking its class.
        if (!BelongsTo(*obj, m)) {
            platform::Log::Exception(NotAMemberMessage(*obj, m));
            return Variant();
        }
        if (m.field) return m.field->get(*obj);
        if (!m.property->get) {
            platform::Log::Exception("The property " + m.property->name + " has no get accessor.");
            return Variant();
        }
        return m.property->get(*obj);
    } catch (const std::exception& e) {
        platform::Log::Exception(e.what());
    } catch (...) {
        // Accessors may throw things not derived from std::exception; these carry no message, so
        // the member's name is logged instead.
        platform::Log::Exception("Reading " + m.Name() + " failed.");
    }
    return Variant();
}

void nyxReflectionUtil::SetMemberValue(const Member& m, Reflected* obj, const Variant& value) {
    if (!obj || (!m.field && !m.property)) return;
    try {
        if (!BelongsTo(*obj, m)) {
            platform::Log::Exception(NotAMemberMessage(*obj, m));
            return;
        }
        std::string error;
        bool ok = false;
        if (m.field) {
            // The setter reports a refused value by returning false and filling error. That text
            // and the missing-accessor text share the one log call below.
            ok = m.field->set(*obj, value, error);
        } else if (!m.property->set) {
            error = "The property " + m.property->name + " has no set accessor.";
        } else {
            ok = m.property->set(*obj, value, error);
        }
        if (!ok) platform::Log::Exception(error);
    } catch (const std::exception& e) {
        platform::Log::Exception(e.what());
    } catch (...) {
        platform::Log::Exception("Writing " + m.Name() + " failed.");
    }
}

Variant nyxReflectionUtil::GetFieldValue(const Reflected* obj, std::string_view fieldName) {
    if (!obj) return Variant();
    const FieldInfo* f = obj->GetType().FindField(fieldName);
    // An unknown field name gives none without a log entry, so callers can't tell it from a field
    // whose value is none.
    if (!f) return Variant();
    return GetMemberValue(Member(f), obj);
}

// The result tells whether a matching operation was found, not whether it succeeded: one that
// throws is logged and still gives true. A null type gives false without a log entry.
bool nyxReflectionUtil::ExecuteStatic(const TypeInfo* type, std::string_view operationName, std::string_view text) {
    if (!type) return false;
    const TypeInfo* textType = &platform::TypeOf<std::string>();
    for (const auto& m : type->methods) {
        // Parameter types are matched by the address of their TypeInfo, so only an operation
        // declared with exactly one std::string qualifies. The first match is called and ends the
        // search, and the bases of type are not walked here.
        if (!m.isStatic || m.name != operationName || m.params.size() != 1 || m.params[0] != textType) continue;
        try {
            const Variant arg{std::string(text)};
            // Static operations get no object, hence the null. The span only views arg, which
            // lives until the call returns.
            m.invoke(nullptr, std::span<const Variant>(&arg, 1));
        } catch (const std::exception& e) {
            platform::Log::Exception(e.what());
        } catch (...) {
            platform::Log::Exception("Calling " + std::string(operationName) + " failed.");
        }
        return true;
    }
    platform::Log::Error("Could not find public static method [" + std::string(operationName) +
                         "] (which takes one string argument) in [" + type->shortName + "]");
    return false;
}

}  // namespace nyxCommon
