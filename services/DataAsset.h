#pragma once
// The global settings asset: the provider blueprint, the game-data assets
// handed out by type, the objects and components made at start-up, and the
// sound defaults.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

// The ten sound-volume categories; index into the volume array.
enum class VolumeType : int32_t {
    Main = 0,
    General = 1,
    GUI = 2,
    Effects = 3,
    Voice = 4,
    Ambient = 5,
    Music = 6,
    Custom1 = 7,
    Custom2 = 8,
    Custom3 = 9,
};
inline constexpr int kVolumeTypeCount = 10;

class DataAsset : public platform::Asset {
    NYX_CLASS(DataAsset, platform::Asset)
public:
    platform::Ref<platform::SceneObject> loadSaveProviderFab;
    std::vector<platform::Ref<platform::Asset>> assets;
    std::vector<platform::Ref<platform::SceneObject>> autoCreate;
    std::vector<std::string> autoComponents;
    std::vector<platform::Ref<platform::SceneObject>> autoFabs;
    std::vector<float> volume = std::vector<float>(kVolumeTypeCount, 1.0f);
    VolumeType guiVolumeType = VolumeType::GUI;
    bool createDefaultAudioListener = true;
    int32_t sphereCastResultsSize = 5;

    // The first listed asset that is not none and is a T (or derives from it).
    template <class T> T* GetAsset() const {
        for (const auto& a : assets) {
            if (auto* t = dynamic_cast<T*>(a.Get())) return t;
        }
        return nullptr;
    }
    // False for none or an asset already listed.
    bool AddAsset(platform::Asset* asset);
    // False for none or an asset not listed.
    bool RemoveAsset(platform::Asset* asset);
};

}  // namespace nyxGame
