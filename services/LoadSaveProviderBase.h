#pragma once
// The lasting storage of the save system: a flat store of texts under text
// keys. Replacements derive from this class and override the string
// operations; the typed accessors below are built on them and are inherited
// by every provider.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace nyxGame {

class LoadSaveProviderBase : public platform::Component {
    NYX_CLASS(LoadSaveProviderBase, platform::Component)
public:
    // A provider needs no frame steps: it switches its own object off, and
    // its operations work while the object is off.
    void OnCreated() override;

    // Called once, right after the provider is made.
    virtual void Load() {}
    // Writes everything to lasting storage.
    virtual void Save() {}
    // Whether the last Save reached lasting storage; a provider whose writes
    // can fail (a read-only or full disk) says so here.
    virtual bool LastSaveReachedStorage() const { return true; }
    virtual bool HasKey(std::string_view /*key*/) { return false; }
    virtual void DeleteKey(std::string_view /*key*/) {}
    virtual void DeleteAll() {}
    virtual void SetString(std::string_view /*key*/, std::string_view /*value*/) {}
    // The stored text, or the default when the key does not exist.
    virtual std::string GetString(std::string_view /*key*/, std::string_view defaultValue) {
        return std::string(defaultValue);
    }
    // The stored text, or none when the key does not exist. A provider that
    // can answer in one lookup overrides this; the base tells a missing key
    // from a stored one through GetString alone (HasKey may not be
    // overridden), asking a second time only when the first answer is empty.
    virtual std::optional<std::string> FindString(std::string_view key);
    // A provider that holds its texts in memory lends one in place, so the
    // typed reads parse it without a copy: true when it can lend, with
    // `found` telling whether the key holds a text and `text` that text
    // (valid until the store changes). False when it cannot lend; the reads
    // then go through GetString.
    virtual bool LendString(std::string_view /*key*/, bool& /*found*/, std::string_view& /*text*/) { return false; }
    // A provider whose storage changes only through its own operations
    // names the storage it writes to now: a number that changes whenever
    // that storage is replaced or emptied. The key store then does not write
    // again a value it wrote there before and that did not change. False
    // (the default) when it cannot tell: every flush writes every value.
    virtual bool StorageSerial(uint64_t& /*serial*/) const { return false; }

    // Typed accessors. A read gives the default when the key is missing, its
    // text is empty, or the text does not read as the type; a partly read
    // value is never returned.
    void SetInt(std::string_view key, int32_t value);
    int32_t GetInt(std::string_view key, int32_t defaultValue);
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue);
    // "1" or "0". Reads true exactly for "1"; any other stored text (also the
    // empty one) reads false; only a missing key gives the default.
    void SetBool(std::string_view key, bool value);
    bool GetBool(std::string_view key, bool defaultValue);
    // Components fixed with three decimals and thousands grouping, joined by
    // "|": 1234.5 and -0.25 give "1,234.500|-0.250".
    void SetVector2(std::string_view key, platform::Vector2 value);
    platform::Vector2 GetVector2(std::string_view key, platform::Vector2 defaultValue);
    void SetVector3(std::string_view key, platform::Vector3 value);
    platform::Vector3 GetVector3(std::string_view key, platform::Vector3 defaultValue);
    void SetVector4(std::string_view key, platform::Vector4 value);
    platform::Vector4 GetVector4(std::string_view key, platform::Vector4 defaultValue);
    // x, y, width, height in the vector4 form.
    void SetRect(std::string_view key, platform::Rect value);
    platform::Rect GetRect(std::string_view key, platform::Rect defaultValue);

    // The text forms themselves, for the accessors and for checks of stored data.
    static std::string IntText(int32_t value);
    static std::string FloatText(float value);
    static std::string BoolText(bool value);
    static std::string VectorText(platform::Vector2 value);
    static std::string VectorText(platform::Vector3 value);
    static std::string VectorText(platform::Vector4 value);
    static std::string RectText(platform::Rect value);
    static std::optional<int32_t> ReadInt(std::string_view text);
    static std::optional<float> ReadFloat(std::string_view text);
    static std::optional<platform::Vector2> ReadVector2(std::string_view text);
    static std::optional<platform::Vector3> ReadVector3(std::string_view text);
    static std::optional<platform::Vector4> ReadVector4(std::string_view text);
    static std::optional<platform::Rect> ReadRect(std::string_view text);
};

}  // namespace nyxGame
