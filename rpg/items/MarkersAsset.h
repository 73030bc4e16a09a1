#pragma once
// The marker settings: the marker blueprints and a cache of each one's
// Marker, looked up by identifier, by blueprint name and by position.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Asset.h"
#include "platform/core/Object.h"
#include "rpg/items/Marker.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class MarkersAsset : public platform::Asset {
    NYX_CLASS(MarkersAsset, platform::Asset)
public:
    std::vector<platform::Ref<platform::SceneObject>> markerFabs;
    // The Marker of each entry of markerFabs, same order (not stored).
    std::vector<platform::Ref<Marker>> markers;

    // The asset listed in the global settings, else an empty one, remembered.
    static MarkersAsset* Instance();

    // True when an entry was dropped.
    bool UpdateCache();
    // Rebuilds when the cache no longer mirrors the blueprints.
    void UpdateCacheIfNeeded();

    Marker* GetDefinition(const nyxCommon::UniqueIDPtr& id);
    Marker* GetDefinition(std::string_view name);
    platform::SceneObject* GetBlueprint(const nyxCommon::UniqueIDPtr& id);
    platform::SceneObject* GetBlueprint(std::string_view name);
    nyxCommon::UniqueIDPtr GetDefinitionUniqueId(std::string_view name);
    nyxCommon::UniqueIDPtr GetDefinitionUniqueId(int32_t idx);
    int32_t GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id);
    std::string GetScreenName(const nyxCommon::UniqueIDPtr& id);
    std::vector<std::string> GetNames();
};

// A block field naming a marker kind.
class MarkerFieldData : public platform::Reflected {
    NYX_CLASS(MarkerFieldData, platform::Reflected)
public:
    std::string id;
    std::string cachedName;
    std::string ToString() const override { return cachedName.empty() ? "-invalid-" : cachedName; }
    std::shared_ptr<MarkerFieldData> Copy() const { return std::make_shared<MarkerFieldData>(*this); }
    bool IsValid() const { return !id.empty(); }
};

void registerMarkerTypes(platform::Registry& registry);

}  // namespace nyxGame
