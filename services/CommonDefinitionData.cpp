/*
 * Holds the descriptive record of a definition, copies it, and gives the engine's registry the
 * names and members it knows the record by. Copy makes a new record and lets CopyTo fill it, so
 * the member list stands in one place. IdentifyingText turns a kind into one of the texts, which
 * FindDefinitionByText compares with the text it looks for.
 */
#include "services/CommonDefinitionData.h"

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/ObjectDataBlocks.h"

namespace nyxGame {

// A new record has three picture slots of each sort, so indices 0 to 2 exist before anything is
// assigned.
CommonDefinitionData::CommonDefinitionData() : images(3), sprites(3) {}

std::shared_ptr<CommonDefinitionData> CommonDefinitionData::Copy() const {
    auto o = std::make_shared<CommonDefinitionData>();
    CopyTo(*o);
    return o;
}

// A member added to the record must be added here too, or Copy loses it.
void CommonDefinitionData::CopyTo(CommonDefinitionData& o) const {
    o.ident = ident;
    o.screenName = screenName;
    o.shortName = shortName;
    o.meta = meta;
    o.description = description;
    o.images = images;
    o.sprites = sprites;
}

// The pointer leads into this record and is good only while the record lives.
const std::string* CommonDefinitionData::IdentifyingText(nyxGameObjectIdentifyingType identType) const {
    switch (identType) {
        case nyxGameObjectIdentifyingType::ident: return &ident;
        case nyxGameObjectIdentifyingType::screenName: return &screenName;
        case nyxGameObjectIdentifyingType::shortName: return &shortName;
        case nyxGameObjectIdentifyingType::meta: return &meta;
    }
    return nullptr;
}

void registerCommonDefinitionTypes(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kGameModule;
    r.Enum<nyxGameObjectIdentifyingType>("nyxGame.nyxGameObjectIdentifyingType", M,
                                         {{"ident", 0}, {"screenName", 1}, {"shortName", 2}, {"meta", 3}});
    r.Class<CommonDefinitionData>("nyxGame.CommonDefinitionData", M)
        .Field("ident", &CommonDefinitionData::ident)
        .Field("screenName", &CommonDefinitionData::screenName)
        .Field("shortName", &CommonDefinitionData::shortName)
        .Field("meta", &CommonDefinitionData::meta)
        .Field("description", &CommonDefinitionData::description)
        .Field("images", &CommonDefinitionData::images)
        .Field("sprites", &CommonDefinitionData::sprites);
    registerObjectDataBlocks(r);
}

}  // namespace nyxGame
