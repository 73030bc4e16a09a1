#pragma once
// The global settings asset as the start-up uses it: the game-data assets
// it hands out by type, the objects and components it asks for at start-up,
// and the size of the shared collider buffer.

#include <string_view>

#include "platform/core/Object.h"
#include "services/DataAsset.h"

namespace platform {
class Asset;
class Component;
}  // namespace platform

namespace nyxGame {

class StartupSettings {
public:
    // The fields are the global object's authored ones.
    StartupSettings(platform::Component& host, platform::Ref<DataAsset>& dataAsset);

    platform::Ref<DataAsset>& dataAsset;

    // The first settings asset of class T listed in the settings asset.
    template <class T> T* GetAsset() const { return dataAsset ? dataAsset->GetAsset<T>() : nullptr; }
    // Takes an asset out of the settings asset's list.
    void RemoveAsset(platform::Asset* asset);

    // The listed blueprints, copied and kept across scenes, then the listed
    // components added.
    void CreateAutoObjects();
    // One autoComponents entry: "object name;type name".
    void AddAutoComponent(std::string_view entry);
    // The start step: the shared collider buffer, when the run has none yet.
    void SizeColliderBuffer();

private:
    platform::Component& host_;
};

}  // namespace nyxGame
