#pragma once
// The object-data blocks (menu "Object" / "nyxGame"): read the texts and
// pictures of the definition record held in the public field `def` of any
// object. The field is read by name, so any class that carries one works.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/Modules.h"
#include "services/CommonDefinitionData.h"
#include "services/ServiceBlockShapes.h"

namespace nyxGame {

namespace detail {

inline constexpr BlockMenuGroup kObjectMenu{"Object", "nyxGame"};
inline constexpr const char* kObjectErrorText = "-error-";

inline nyxCirqKit::nyxBlockFieldAttribute ObjectTargetLabel() { return FieldLabel("from", "", "", "-invalid-"); }

// Reads the record in the target's field `def`; the error text when there is
// no object or no record, else null.
const char* ReadDefinition(nyxCirqKit::nyxValue_Block* target, CommonDefinitionDataPtr& out);

// The picture at an image number; none outside the list.
template <class List, class Number> platform::Object* PictureAt(const List& pictures, Number number) {
    const int32_t i = static_cast<int32_t>(number);
    if (i < 0 || static_cast<std::size_t>(i) >= pictures.size()) return nullptr;
    return pictures[static_cast<std::size_t>(i)].Get();
}

}  // namespace detail

// A value block on the definition record of its target. It never fails
// quietly: a missing target, object or record is logged, and the value shows
// "-error-" (texts) or none (pictures).
template <class Holder> class DefinitionBlock : public TargetBlock<Holder> {
    NYX_CLASS(DefinitionBlock, TargetBlock<Holder>)
    static constexpr bool kIsText = std::is_same_v<Holder, nyxCirqKit::String_Value>;

public:
    void Created() override {
        TargetBlock<Holder>::Created();
        if constexpr (kIsText) {
            if (!this->blockIsValid) this->value = detail::kObjectErrorText;
        }
    }

protected:
    // The target's record; null, with the failure logged, when it has none.
    CommonDefinitionDataPtr Definition() {
        CommonDefinitionDataPtr def;
        if (const char* failure = detail::ReadDefinition(this->target, def)) {
            if constexpr (kIsText) {
                this->value = detail::kObjectErrorText;
            } else {
                this->value = nullptr;
            }
            this->Log(platform::LogType::Error, failure);
        }
        return def;
    }
};

NYX_BLOCK_FAMILY(ObjectDataFamily, "nyxGame", nyxCommon::kGameModule)

NYX_BLOCK(ObjectDataFamily, Get_ObjectData_nyxBlock, DefinitionBlock<nyxCirqKit::String_Value>) {
public:
    nyxGameObjectIdentifyingType dataType = nyxGameObjectIdentifyingType::screenName;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kObjectMenu("Get Object Ident", BlockType::Variable, 0,
                                   "The text of an object's definition that Data Type selects.",
                                   &platform::TypeOf<std::string>()))
            .Field("dataType", &Self::dataType, FieldLabel("Data Type"))
            .Field("target", &Self::target, detail::ObjectTargetLabel());
    }
    BlockReturn Run(BlockReturn) override {
        const CommonDefinitionDataPtr def = Definition();
        if (!def) return BlockReturn::Error;
        if (const std::string* text = def->IdentifyingText(dataType)) value = *text;
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ObjectDataFamily, Get_ObjectDescr_nyxBlock, DefinitionBlock<nyxCirqKit::String_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kObjectMenu("Get Object Description", BlockType::Variable, 1,
                                   "The description of an object's definition.", &platform::TypeOf<std::string>()))
            .Field("target", &Self::target, detail::ObjectTargetLabel());
    }
    BlockReturn Run(BlockReturn) override {
        const CommonDefinitionDataPtr def = Definition();
        if (!def) return BlockReturn::Error;
        value = def->description;
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ObjectDataFamily, Get_ObjectImg_nyxBlock, DefinitionBlock<nyxCirqKit::AssetObject_Value>) {
public:
    enum class ImageNumber : int32_t { Image1 = 0, Image2 = 1, Image3 = 2 };
    ImageNumber imgNum = ImageNumber::Image1;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kObjectMenu("Get Object Image", BlockType::Variable, 2,
                                   "One of the images of an object's definition.",
                                   &platform::TypeOf<platform::Texture2D>()))
            .Field("imgNum", &Self::imgNum, FieldLabel("Image"))
            .Field("target", &Self::target, detail::ObjectTargetLabel());
    }
    BlockReturn Run(BlockReturn) override {
        const CommonDefinitionDataPtr def = Definition();
        if (!def) return BlockReturn::Error;
        value = detail::PictureAt(def->images, imgNum);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(ObjectDataFamily, Get_ObjectSprite_nyxBlock, DefinitionBlock<nyxCirqKit::AssetObject_Value>) {
public:
    enum class ImageNumber : int32_t { Image1 = 0, Image2 = 1, Image3 = 2 };
    ImageNumber imgNum = ImageNumber::Image1;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kObjectMenu("Get Object Sprite", BlockType::Variable, 3,
                                   "One of the sprites of an object's definition.",
                                   &platform::TypeOf<platform::Asset>()))
            .Field("imgNum", &Self::imgNum, FieldLabel("Sprite"))
            .Field("target", &Self::target, detail::ObjectTargetLabel());
    }
    BlockReturn Run(BlockReturn) override {
        const CommonDefinitionDataPtr def = Definition();
        if (!def) return BlockReturn::Error;
        value = detail::PictureAt(def->sprites, imgNum);
        return BlockReturn::OK;
    }
};

void registerObjectDataBlocks(platform::Registry& registry);

}  // namespace nyxGame
