#pragma once
// Types known only by name and values known only at run time: the type
// lookup that stored data goes through, the loose conversions and
// comparisons that block programs rely on, and member access by name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/TextMap.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class nyxReflectionUtil {
public:
    // A public field or property of a registered class; neither for other
    // member kinds.
    struct Member {
        const platform::FieldInfo* field = nullptr;
        const platform::PropertyInfo* property = nullptr;

        Member() = default;
        Member(const platform::FieldInfo* f) : field(f) {}
        Member(const platform::PropertyInfo* p) : property(p) {}
        bool IsField() const { return field != nullptr; }
        bool IsProperty() const { return property != nullptr; }
        const std::string& Name() const;
    };

    // The type a stored name stands for, or null. Hits are cached under the
    // exact text asked for; misses are probed again next time.
    static const platform::TypeInfo* FindType(std::string_view name);
    // Tests register types after the first lookups; this forgets the cache
    // and the module list so they are seen.
    static void ClearCacheForTests();

    static bool TryGetBool(const platform::Variant& value, bool& out);
    static bool TryGetInt(const platform::Variant& value, int32_t& out);
    static bool TryGetFloat(const platform::Variant& value, float& out);
    static bool TryGetVector2(const platform::Variant& value, platform::Vector2& out);
    static bool TryGetVector3(const platform::Variant& value, platform::Vector3& out);
    static bool TryGetVector4(const platform::Variant& value, platform::Vector4& out);
    static bool TryGetRect(const platform::Variant& value, platform::Rect& out);
    static bool TryGetColor(const platform::Variant& value, platform::Color& out);

    // True when value could be brought to the type of v; equal is then
    // v == value, order the sign of v against value (for char the
    // difference of the code units).
    static bool TryCompareTo(bool v, const platform::Variant& value, bool& equal);
    static bool TryCompareTo(int32_t v, const platform::Variant& value, bool& equal);
    static bool TryCompareTo(int32_t v, const platform::Variant& value, int32_t& order);
    static bool TryCompareTo(float v, const platform::Variant& value, bool& equal);
    static bool TryCompareTo(float v, const platform::Variant& value, int32_t& order);
    static bool TryCompareTo(char16_t v, const platform::Variant& value, bool& equal);
    static bool TryCompareTo(char16_t v, const platform::Variant& value, int32_t& order);

    // Own fields before inherited ones, each in declaration order.
    static std::vector<const platform::FieldInfo*> GetPublicFields(const platform::TypeInfo* type);
    static std::vector<const platform::PropertyInfo*> GetPublicProperties(const platform::TypeInfo* type);
    // Fields first, then properties.
    static std::vector<Member> GetPublicFieldsAndProperties(const platform::TypeInfo* type);

    static bool CanSetValue(const Member& member);
    static bool CanGetValue(const Member& member);
    static const platform::TypeInfo* GetMemberType(const Member& member);
    // A failing access is logged as an exception and gives none.
    static platform::Variant GetMemberValue(const Member& member, const platform::Reflected* obj);
    // A failing access is logged as an exception and leaves the member as it was.
    static void SetMemberValue(const Member& member, platform::Reflected* obj, const platform::Variant& value);
    static platform::Variant GetFieldValue(const platform::Reflected* obj, std::string_view fieldName);
    // Calls the type's public static operation of that name taking one text;
    // false (and an error in the log) when there is none.
    static bool ExecuteStatic(const platform::TypeInfo* type, std::string_view operationName, std::string_view text);

private:
    static const platform::TypeInfo* Probe(std::string_view name);

    static platform::TextMap<const platform::TypeInfo*>& typeCache();
    static std::optional<std::vector<std::string>>& asms();
};

}  // namespace nyxCommon
