// The provider's typed text readers on arbitrary text: no read crashes or
// reads past the text, and whatever reads writes a text that reads back to a
// value that writes and reads the same again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "services/LoadSaveProviderBase.h"

using nyxGame::LoadSaveProviderBase;

namespace {

// A provider holding one text under every key.
class OneText : public LoadSaveProviderBase {
public:
    std::string text;
    std::string GetString(std::string_view, std::string_view) override { return text; }
};

bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }
bool Same(platform::Vector2 a, platform::Vector2 b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(platform::Vector3 a, platform::Vector3 b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(platform::Vector4 a, platform::Vector4 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}
bool Same(platform::Rect a, platform::Rect b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}

// First read from the fuzz text; the value written and read back, then
// written and read once more, must stay put (three decimals are reached
// after one rounding).
template <class T, class Read, class Write> void Settles(std::string_view text, Read read, Write write) {
    std::optional<T> first = read(text);
    if (!first) return;
    std::optional<T> second = read(write(*first));
    if (!second) std::abort();
    std::optional<T> third = read(write(*second));
    if (!third || !Same(*second, *third)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto i = LoadSaveProviderBase::ReadInt(text)) {
        if (LoadSaveProviderBase::ReadInt(LoadSaveProviderBase::IntText(*i)) != i) std::abort();
    }
    if (auto f = LoadSaveProviderBase::ReadFloat(text)) {
        if (!LoadSaveProviderBase::ReadFloat(LoadSaveProviderBase::FloatText(*f))) std::abort();
    }
    Settles<platform::Vector2>(text, LoadSaveProviderBase::ReadVector2,
                               [](platform::Vector2 v) { return LoadSaveProviderBase::VectorText(v); });
    Settles<platform::Vector3>(text, LoadSaveProviderBase::ReadVector3,
                               [](platform::Vector3 v) { return LoadSaveProviderBase::VectorText(v); });
    Settles<platform::Vector4>(text, LoadSaveProviderBase::ReadVector4,
                               [](platform::Vector4 v) { return LoadSaveProviderBase::VectorText(v); });
    Settles<platform::Rect>(text, LoadSaveProviderBase::ReadRect, LoadSaveProviderBase::RectText);

    // Through the accessors: a stored text never gives the default of a bool,
    // and a typed read agrees with its reader.
    OneText provider;
    provider.text = std::string(text);
    const bool b = provider.GetBool("k", true);
    if (b != (text == "1") || provider.GetBool("k", false) != b) std::abort();
    const std::optional<platform::Vector3> v = LoadSaveProviderBase::ReadVector3(text);
    const platform::Vector3 fallback(7, 7, 7);
    if (!Same(provider.GetVector3("k", fallback), v.value_or(fallback))) std::abort();
    return 0;
}
