/*
 * Turns typed values into text and back on top of a provider's string operations. A setter makes
 * the text form and passes it to SetString. A getter first asks LendString for the text in place;
 * when the provider cannot lend, it fetches a copy and runs the same parser on it, so both paths
 * give the same answer for the same text. No state is kept between calls. A change to a text form
 * has to be made in its writer and its reader together.
 */
#include "services/LoadSaveProviderBase.h"

#include <array>
#include <tuple>

#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// Used by both Joined and ReadParts. With another character here, vectors and rects stored earlier
// would no longer split and would read as the default.
constexpr char kPartSeparator = '|';
// Vector and rect parts keep only this many decimals, so a finer value does not come back exactly:
// 0.12345 is stored as 0.123.
constexpr int kDecimals = 3;

std::string ComponentText(float v) { return platform::FormatFixed(static_cast<double>(v), kDecimals, true); }

// The separator goes before each part but the first, so none trails: {1, 2, 3} gives
// "1.000|2.000|3.000".
template <std::size_t N> std::string Joined(const std::array<float, N>& parts) {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out.push_back(kPartSeparator);
        out += ComponentText(parts[i]);
    }
    return out;
}

// The first N parts between "|" must each read as a float; further parts are
// ignored. Fewer parts, or one bad part, fail the whole read.
template <std::size_t N> std::optional<std::array<float, N>> ReadParts(std::string_view text) {
    std::array<float, N> out{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < N; ++i) {
        // With N = 2 and "1.000|2.500", the first pass finds the bar at 5, reads "1.000" and sets
        // start to 6; the second finds no bar and takes the rest up to the size, 11.
        std::size_t end = text.find(kPartSeparator, start);
        if (end == std::string_view::npos) {
            // The last part of the text: enough only when it is the Nth.
            if (i + 1 != N) return std::nullopt;
            end = text.size();
        }
        std::optional<float> v = platform::ParseFloat(text.substr(start, end - start));
        if (!v) return std::nullopt;
        out[i] = *v;
        // After an Nth part that ran to the end of the text this is one past its size, where
        // substr would throw; the loop ends before it is used.
        start = end + 1;
    }
    return out;
}

// The value made from the N parts, in order.
template <class T, std::size_t N> std::optional<T> ReadAs(std::string_view text) {
    const std::optional<std::array<float, N>> parts = ReadParts<N>(text);
    if (!parts) return std::nullopt;
    // The parts reach T in stored order, so the text functions must join the members in the order
    // T takes them.
    return std::apply([](auto... v) { return T(v...); }, *parts);
}

}  // namespace

void LoadSaveProviderBase::OnCreated() {
    // gameObject() is used only when there is an owner.
    if (owner()) gameObject().SetActive(false);
}

std::string LoadSaveProviderBase::IntText(int32_t value) { return platform::FormatInt(value); }
std::string LoadSaveProviderBase::FloatText(float value) { return platform::FormatFloat(value); }
std::string LoadSaveProviderBase::BoolText(bool value) { return value ? "1" : "0"; }
std::string LoadSaveProviderBase::VectorText(Vector2 v) { return Joined<2>({v.x, v.y}); }
std::string LoadSaveProviderBase::VectorText(Vector3 v) { return Joined<3>({v.x, v.y, v.z}); }
std::string LoadSaveProviderBase::VectorText(Vector4 v) { return Joined<4>({v.x, v.y, v.z, v.w}); }
// Same form as a Vector4, and the text carries no mark of its type, so ReadVector4 also accepts a
// stored rect.
std::string LoadSaveProviderBase::RectText(Rect r) { return Joined<4>({r.x, r.y, r.width, r.height}); }

std::optional<int32_t> LoadSaveProviderBase::ReadInt(std::string_view text) { return platform::ParseInt(text); }
std::optional<float> LoadSaveProviderBase::ReadFloat(std::string_view text) { return platform::ParseFloat(text); }

std::optional<Vector2> LoadSaveProviderBase::ReadVector2(std::string_view text) { return ReadAs<Vector2, 2>(text); }
std::optional<Vector3> LoadSaveProviderBase::ReadVector3(std::string_view text) { return ReadAs<Vector3, 3>(text); }
std::optional<Vector4> LoadSaveProviderBase::ReadVector4(std::string_view text) { return ReadAs<Vector4, 4>(text); }
std::optional<Rect> LoadSaveProviderBase::ReadRect(std::string_view text) { return ReadAs<Rect, 4>(text); }

namespace {
// The text lent in place (empty for a key that holds none), when the provider lends.
struct Lent {
    bool found = false;
    std::string_view text;
    bool From(LoadSaveProviderBase& p, std::string_view key) { return p.LendString(key, found, text); }
};
}  // namespace

std::optional<std::string> LoadSaveProviderBase::FindString(std::string_view key) {
    // A non-empty text is stored; an empty answer is a stored empty text
    // exactly when a non-empty default does not come back.
    std::string text = GetString(key, {});
    if (!text.empty()) return text;
    // A stored text equal to the probe was already returned above, so getting the probe back here
    // can only mean a missing key.
    constexpr std::string_view probe = "\x01";
    if (GetString(key, probe) == probe) return std::nullopt;
    return text;
}

void LoadSaveProviderBase::SetInt(std::string_view key, int32_t value) { SetString(key, IntText(value)); }
int32_t LoadSaveProviderBase::GetInt(std::string_view key, int32_t defaultValue) {
    Lent lent;
    // A missing key lends an empty text, which does not parse, so the default comes out without a
    // look at lent.found.
    if (lent.From(*this, key)) return ReadInt(lent.text).value_or(defaultValue);
    return ReadInt(GetString(key, "")).value_or(defaultValue);
}

void LoadSaveProviderBase::SetFloat(std::string_view key, float value) { SetString(key, FloatText(value)); }
float LoadSaveProviderBase::GetFloat(std::string_view key, float defaultValue) {
    Lent lent;
    if (lent.From(*this, key)) return ReadFloat(lent.text).value_or(defaultValue);
    return ReadFloat(GetString(key, "")).value_or(defaultValue);
}

void LoadSaveProviderBase::SetBool(std::string_view key, bool value) { SetString(key, BoolText(value)); }
bool LoadSaveProviderBase::GetBool(std::string_view key, bool defaultValue) {
    Lent lent;
    // Here a stored empty text and a missing key differ, so found decides first: with a default of
    // true, a missing key gives true and a stored "" gives false. FindString makes the same
    // distinction below.
    if (lent.From(*this, key)) return lent.found ? lent.text == "1" : defaultValue;
    const std::optional<std::string> text = FindString(key);
    return text ? *text == "1" : defaultValue;
}

void LoadSaveProviderBase::SetVector2(std::string_view key, Vector2 value) { SetString(key, VectorText(value)); }
Vector2 LoadSaveProviderBase::GetVector2(std::string_view key, Vector2 defaultValue) {
    Lent lent;
    // One bad part gives the whole default and not a mix: "1.000|x" returns both components of
    // defaultValue.
    if (lent.From(*this, key)) return ReadVector2(lent.text).value_or(defaultValue);
    return ReadVector2(GetString(key, "")).value_or(defaultValue);
}

void LoadSaveProviderBase::SetVector3(std::string_view key, Vector3 value) { SetString(key, VectorText(value)); }
Vector3 LoadSaveProviderBase::GetVector3(std::string_view key, Vector3 defaultValue) {
    Lent lent;
    if (lent.From(*this, key)) return ReadVector3(lent.text).value_or(defaultValue);
    return ReadVector3(GetString(key, "")).value_or(defaultValue);
}

void LoadSaveProviderBase::SetVector4(std::string_view key, Vector4 value) { SetString(key, VectorText(value)); }
Vector4 LoadSaveProviderBase::GetVector4(std::string_view key, Vector4 defaultValue) {
    Lent lent;
    if (lent.From(*this, key)) return ReadVector4(lent.text).value_or(defaultValue);
    return ReadVector4(GetString(key, "")).value_or(defaultValue);
}

void LoadSaveProviderBase::SetRect(std::string_view key, Rect value) { SetString(key, RectText(value)); }
Rect LoadSaveProviderBase::GetRect(std::string_view key, Rect defaultValue) {
    Lent lent;
    if (lent.From(*this, key)) return ReadRect(lent.text).value_or(defaultValue);
    return ReadRect(GetString(key, "")).value_or(defaultValue);
}

}  // namespace nyxGame
