#include "services/ObjectDataBlocks.h"

#include <type_traits>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "foundation/nyxReflectionUtil.h"
#include "platform/core/Registry.h"

namespace nyxGame {

namespace {

using nyxCirqKit::BlockReturn;
using platform::LogType;

constexpr const char* kTargetNotSet = "The Target must be set";
constexpr const char* kTargetNull = "The specified object was null.";
constexpr const char* kNoDefinition = "Could not find Common Definition Data on target.";
constexpr const char* kErrorText = "-error-";

enum class Lookup { Found, NoObject, NoDefinition };

// The record in the target's field `def`, read by name.
Lookup ReadDefinition(nyxCirqKit::nyxValue_Block* target, CommonDefinitionDataPtr& out) {
    out = nullptr;
    if (!target) return Lookup::NoObject;
    platform::Variant obj = target->RunAndGetValue();
    if (obj.IsNone()) return Lookup::NoObject;
    const platform::Reflected* r = obj.AsReflected();
    if (!r) return Lookup::NoDefinition;
    out = nyxCommon::nyxReflectionUtil::GetFieldValue(r, "def").AsPlain<CommonDefinitionData>();
    return out ? Lookup::Found : Lookup::NoDefinition;
}

// Created of every object-data block; the text blocks show "-error-".
template <class Block> void CreatedWithTarget(Block& b, bool isText) {
    b.blockIsValid = b.target != nullptr;
    if (b.blockIsValid) return;
    if constexpr (std::is_same_v<decltype(b.value), std::string>) {
        if (isText) b.value = kErrorText;
    }
    b.Log(LogType::Error, kTargetNotSet);
}

// Reports a failed lookup; false when the block should go on.
template <class Block> bool Failed(Block& b, Lookup result) {
    if (result == Lookup::Found) return false;
    if constexpr (std::is_same_v<decltype(b.value), std::string>) {
        b.value = kErrorText;
    } else {
        b.value = nullptr;
    }
    b.Log(LogType::Error, result == Lookup::NoObject ? kTargetNull : kNoDefinition);
    return true;
}

template <class Array, class Num> platform::Object* PictureAt(const Array& pictures, Num num) {
    const auto i = static_cast<std::size_t>(static_cast<int32_t>(num));
    if (static_cast<int32_t>(num) < 0 || i >= pictures.size()) return nullptr;
    return pictures[i].Get();
}

}  // namespace

void Get_ObjectData_nyxBlock::Created() { CreatedWithTarget(*this, true); }

BlockReturn Get_ObjectData_nyxBlock::Run(BlockReturn) {
    CommonDefinitionDataPtr def;
    if (Failed(*this, ReadDefinition(target, def))) return BlockReturn::Error;
    if (const std::string* text = def->IdentifyingText(dataType)) value = *text;
    return BlockReturn::OK;
}

void Get_ObjectDescr_nyxBlock::Created() { CreatedWithTarget(*this, true); }

BlockReturn Get_ObjectDescr_nyxBlock::Run(BlockReturn) {
    CommonDefinitionDataPtr def;
    if (Failed(*this, ReadDefinition(target, def))) return BlockReturn::Error;
    value = def->description;
    return BlockReturn::OK;
}

void Get_ObjectImg_nyxBlock::Created() { CreatedWithTarget(*this, false); }

BlockReturn Get_ObjectImg_nyxBlock::Run(BlockReturn) {
    CommonDefinitionDataPtr def;
    if (Failed(*this, ReadDefinition(target, def))) return BlockReturn::Error;
    value = PictureAt(def->images, imgNum);
    return BlockReturn::OK;
}

void Get_ObjectSprite_nyxBlock::Created() { CreatedWithTarget(*this, false); }

BlockReturn Get_ObjectSprite_nyxBlock::Run(BlockReturn) {
    CommonDefinitionDataPtr def;
    if (Failed(*this, ReadDefinition(target, def))) return BlockReturn::Error;
    value = PictureAt(def->sprites, imgNum);
    return BlockReturn::OK;
}

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Attr{"Object", "nyxGame"};

nyxCirqKit::nyxBlockFieldAttribute TargetLabel() { return FieldLabel("from", "", "", "-invalid-"); }

}  // namespace

void registerObjectDataBlocks(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;
    const std::initializer_list<platform::EnumMember> images = {{"Image1", 0}, {"Image2", 1}, {"Image3", 2}};

    r.Class<Get_ObjectData_nyxBlock>("nyxGame.Get_ObjectData_nyxBlock", M)
        .Attribute(Attr("Get Object Ident", BlockType::Variable, 0, "", &TypeOf<std::string>()))
        .Field("dataType", &Get_ObjectData_nyxBlock::dataType)
        .FieldAttribute(FieldLabel("Data Type"))
        .Field("target", &Get_ObjectData_nyxBlock::target)
        .FieldAttribute(TargetLabel());
    r.Class<Get_ObjectDescr_nyxBlock>("nyxGame.Get_ObjectDescr_nyxBlock", M)
        .Attribute(Attr("Get Object Description", BlockType::Variable, 1, "", &TypeOf<std::string>()))
        .Field("target", &Get_ObjectDescr_nyxBlock::target)
        .FieldAttribute(TargetLabel());
    r.Enum<Get_ObjectImg_nyxBlock::ImageNumber>("nyxGame.Get_ObjectImg_nyxBlock.ImageNumber", M, images);
    r.Class<Get_ObjectImg_nyxBlock>("nyxGame.Get_ObjectImg_nyxBlock", M)
        .Attribute(Attr("Get Object Image", BlockType::Variable, 2, "", &TypeOf<platform::Texture2D>()))
        .Field("imgNum", &Get_ObjectImg_nyxBlock::imgNum)
        .FieldAttribute(FieldLabel("Image"))
        .Field("target", &Get_ObjectImg_nyxBlock::target)
        .FieldAttribute(TargetLabel());
    r.Enum<Get_ObjectSprite_nyxBlock::ImageNumber>("nyxGame.Get_ObjectSprite_nyxBlock.ImageNumber", M, images);
    r.Class<Get_ObjectSprite_nyxBlock>("nyxGame.Get_ObjectSprite_nyxBlock", M)
        .Attribute(Attr("Get Object Sprite", BlockType::Variable, 3, "", &TypeOf<platform::Asset>()))
        .Field("imgNum", &Get_ObjectSprite_nyxBlock::imgNum)
        .FieldAttribute(FieldLabel("Sprite"))
        .Field("target", &Get_ObjectSprite_nyxBlock::target)
        .FieldAttribute(TargetLabel());
}

}  // namespace nyxGame
