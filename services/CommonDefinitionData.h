#pragma once
// The descriptive record every authored role-playing definition carries in
// its field `def`: the texts that name it and the pictures the interface
// shows for it. Collections of definitions look one up by one of its texts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Texture2D.h"

namespace platform {
class Registry;
}

namespace nyxGame {

// Which text identifies a definition.
enum class nyxGameObjectIdentifyingType : int32_t { ident = 0, screenName = 1, shortName = 2, meta = 3 };

class CommonDefinitionData : public platform::Reflected {
    NYX_CLASS(CommonDefinitionData, platform::Reflected)
public:
    CommonDefinitionData();

    std::string ident;
    std::string screenName;
    std::string shortName;
    std::string meta;
    std::string description;
    std::vector<platform::Ref<platform::Texture2D>> images;
    // Sprites have no class of their own in the engine: held by their base.
    std::vector<platform::Ref<platform::Asset>> sprites;

    std::shared_ptr<CommonDefinitionData> Copy() const;
    // The copy gets arrays of its own that refer to the same pictures.
    void CopyTo(CommonDefinitionData& o) const;

    // The text the kind selects; null for a kind outside 0 to 3.
    const std::string* IdentifyingText(nyxGameObjectIdentifyingType identType) const;
};

using CommonDefinitionDataPtr = std::shared_ptr<CommonDefinitionData>;

// The one lookup rule of every collection of definitions: an empty text finds
// nothing; otherwise the first entry, in list order, whose selected text
// equals it exactly. `defOf(entry)` gives the entry's record (null to skip it).
// Answers a default (none) entry when nothing matches.
template <class List, class DefOf>
typename List::value_type FindDefinitionByText(const List& list, std::string_view text,
                                               nyxGameObjectIdentifyingType identType, DefOf&& defOf) {
    if (text.empty()) return typename List::value_type{};
    for (const auto& entry : list) {
        const CommonDefinitionData* def = defOf(entry);
        if (!def) continue;
        const std::string* t = def->IdentifyingText(identType);
        if (!t) return typename List::value_type{};
        if (*t == text) return entry;
    }
    return typename List::value_type{};
}

// Registers the record, its enumeration and the object-data blocks.
void registerCommonDefinitionTypes(platform::Registry& registry);

}  // namespace nyxGame
