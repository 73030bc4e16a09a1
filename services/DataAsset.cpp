/*
 * Edits the list of game-data assets, comparing by identity. Erasing keeps the order of the rest,
 * which matters because GetAsset answers the first entry of a fitting type.
 */
#include "services/DataAsset.h"

#include <algorithm>

namespace nyxGame {

bool DataAsset::AddAsset(platform::Asset* asset) {
    if (!asset) return false;
    for (const auto& a : assets) {
        if (a.Get() == asset) return false;
    }
    assets.emplace_back(asset);
    return true;
}

bool DataAsset::RemoveAsset(platform::Asset* asset) {
    if (!asset) return false;
    auto it = std::find_if(assets.begin(), assets.end(), [asset](const auto& a) { return a.Get() == asset; });
    if (it == assets.end()) return false;
    assets.erase(it);
    return true;
}

}  // namespace nyxGame
