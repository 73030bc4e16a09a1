/*
 * Builds, deletes and copies the stored keys of a family by walking its table, with CopyKey
 * applying each entry's own rule.
 */
#include "services/KeyFamily.h"

#include <optional>

#include "services/LoadSaveProviderBase.h"

namespace nyxGame {

std::string FamilyKeyOf(std::string_view prefix, const FamilyKey& key) {
    // Plain joining: prefix "ab" and suffix "cd" give "abcd", so a separator has to be part of one
    // of them.
    std::string out(prefix);
    out += key.suffix;
    return out;
}

void DeleteFamily(LoadSaveProviderBase& provider, std::string_view prefix, KeyFamily family) {
    for (const FamilyKey& key : family) provider.DeleteKey(FamilyKeyOf(prefix, key));
}

void CopyFamily(LoadSaveProviderBase& provider, std::string_view from, std::string_view to, KeyFamily family) {
    for (const FamilyKey& key : family) CopyKey(provider, FamilyKeyOf(from, key), FamilyKeyOf(to, key), key.copy);
}

void CopyKey(LoadSaveProviderBase& provider, const std::string& source, const std::string& target, KeyCopy rule) {
    switch (rule) {
        case KeyCopy::No: break;
        case KeyCopy::IfStored:
            // When the source has no such key, nothing is written and the target keeps what it
            // held.
            if (std::optional<std::string> text = provider.FindString(source)) provider.SetString(target, *text);
            break;
        case KeyCopy::Text: provider.SetString(target, provider.GetString(source, "")); break;
        case KeyCopy::Int: provider.SetInt(target, provider.GetInt(source, -1)); break;
    }
}

}  // namespace nyxGame
