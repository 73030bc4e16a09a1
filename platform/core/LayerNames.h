#pragma once
// The names of the engine's 32 object layers. Layer 0 is "Default"; the
// others are unnamed until the content manifest names them.

#include <array>
#include <string>
#include <string_view>

namespace platform {

class LayerNames {
public:
    static constexpr int kCount = 32;

    LayerNames() { names_[0] = "Default"; }

    // The layer of that name, or -1 when no layer has it.
    int NameToLayer(std::string_view name) const {
        if (name.empty()) return -1;
        for (int i = 0; i < kCount; ++i)
            if (names_[i] == name) return i;
        return -1;
    }
    // The layer's name; empty for a layer without one or a number out of range.
    const std::string& LayerToName(int layer) const {
        static const std::string kNone;
        return layer >= 0 && layer < kCount ? names_[layer] : kNone;
    }
    // False when the number is out of range.
    bool Set(int layer, std::string name) {
        if (layer < 0 || layer >= kCount) return false;
        names_[layer] = std::move(name);
        return true;
    }

private:
    std::array<std::string, kCount> names_;
};

}  // namespace platform
