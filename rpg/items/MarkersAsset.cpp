/*
 * Finds marker blueprints and their Marker components by id, object name or position. Two parallel
 * lists carry the state: the blueprints, which are the source, and the cached components, which
 * share their indices. Lookups refresh the cache first when it is stale; that can shrink the
 * blueprint list, so a position kept from earlier may point at another marker.
 */
#include "rpg/items/MarkersAsset.h"

#include <algorithm>

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/SettingsAssetInstance.h"
#include "rpg/items/LocationMarker.h"

namespace nyxGame {

MarkersAsset* MarkersAsset::Instance() {
    static platform::Ref<MarkersAsset> remembered;
    return RememberedSettingsAsset(remembered, "MarkersAsset");
}

// Prunes the blueprint list itself, not just the cache: with five blueprints of which one lacks a
// Marker, both lists end with four entries and the result is true. A rebuild that drops nothing
// returns false even though the cache was replaced.
bool MarkersAsset::UpdateCache() {
    const std::size_t before = markerFabs.size();
    std::erase_if(markerFabs, [](const platform::Ref<platform::SceneObject>& fab) {
        return !fab || !fab->GetComponent<Marker>();
    });
    markers.clear();
    markers.reserve(markerFabs.size());
    // After the pruning each blueprint has a Marker, so nothing null enters the cache and the
    // indices line up.
    for (const auto& fab : markerFabs) markers.emplace_back(fab->GetComponent<Marker>());
    return markerFabs.size() != before;
}

// Any change of the blueprints counts, not only a longer list: a swapped or
// removed blueprint would otherwise stay hidden behind an equal length.
void MarkersAsset::UpdateCacheIfNeeded() {
    // Lengths are compared first, so the loop can index both lists with one i; it stops at the
    // first mismatch.
    bool stale = markers.size() != markerFabs.size();
    for (std::size_t i = 0; !stale && i < markers.size(); ++i) {
        stale = !markers[i] || !markerFabs[i] || markers[i]->owner() != markerFabs[i].Get();
    }
    if (stale) UpdateCache();
}

Marker* MarkersAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) {
    const int32_t idx = GetDefinitionIdx(id);
    return idx < 0 ? nullptr : markers[static_cast<std::size_t>(idx)].Get();
}

Marker* MarkersAsset::GetDefinition(std::string_view name) {
    if (name.empty()) return nullptr;
    UpdateCacheIfNeeded();
    for (const auto& m : markers) {
        // Names need not be unique; the first match in list order wins.
        if (m->objectName() == name) return m.Get();
    }
    return nullptr;
}

platform::SceneObject* MarkersAsset::GetBlueprint(const nyxCommon::UniqueIDPtr& id) {
    Marker* m = GetDefinition(id);
    return m ? m->owner() : nullptr;
}

platform::SceneObject* MarkersAsset::GetBlueprint(std::string_view name) {
    Marker* m = GetDefinition(name);
    return m ? m->owner() : nullptr;
}

nyxCommon::UniqueIDPtr MarkersAsset::GetDefinitionUniqueId(std::string_view name) {
    Marker* m = GetDefinition(name);
    return m && m->id ? m->id : nyxCommon::UniqueID::Empty();
}

nyxCommon::UniqueIDPtr MarkersAsset::GetDefinitionUniqueId(int32_t idx) {
    UpdateCacheIfNeeded();
    if (idx < 0 || static_cast<std::size_t>(idx) >= markers.size()) return nyxCommon::UniqueID::Empty();
    const auto& id = markers[static_cast<std::size_t>(idx)]->id;
    return id ? id : nyxCommon::UniqueID::Empty();
}

int32_t MarkersAsset::GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) {
    // An absent id is turned away before the scan, so a marker whose own id was never set cannot
    // match it.
    if (IsNoId(id)) return -1;
    UpdateCacheIfNeeded();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i]->id == id) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string MarkersAsset::GetScreenName(const nyxCommon::UniqueIDPtr& id) {
    Marker* m = GetDefinition(id);
    return m ? m->objectName() : std::string("-invalid-");
}

// Position i here is the idx that GetDefinitionUniqueId takes, as long as the blueprints stay
// unchanged in between.
std::vector<std::string> MarkersAsset::GetNames() {
    UpdateCacheIfNeeded();
    std::vector<std::string> names;
    names.reserve(markers.size());
    for (const auto& m : markers) names.push_back(m->objectName());
    return names;
}

void registerMarkerTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Class<Marker>("nyxGame.Marker", M).Field("id", &Marker::id).Field("ident", &Marker::ident);
    r.Class<LocationMarker>("nyxGame.LocationMarker", M)
        .Field("ident", &LocationMarker::ident)
        .Field("notes", &LocationMarker::notes);
    // The cache is not stored, so once blueprints are loaded the lengths differ and the first
    // lookup fills it.
    r.Class<MarkersAsset>("nyxGame.MarkersAsset", M)
        .Field("markerFabs", &MarkersAsset::markerFabs)
        .Field("markers", &MarkersAsset::markers)
        .NotSerialized();
    r.Class<MarkerFieldData>("nyxGame.MarkerFieldData", M)
        .Field("id", &MarkerFieldData::id)
        .Field("cachedName", &MarkerFieldData::cachedName)
        .CloneByCopy();
}

}  // namespace nyxGame
