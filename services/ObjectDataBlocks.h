#pragma once
// The object-data blocks (menu "Object" / "nyxGame"): read the texts and
// pictures of the definition record held in the public field `def` of any
// object. The field is read by name, so any class that carries one works.

#include <cstdint>

#include "cirq/ValueHolders.h"
#include "services/CommonDefinitionData.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class Get_ObjectData_nyxBlock : public nyxCirqKit::String_Value {
    NYX_CLASS(Get_ObjectData_nyxBlock, nyxCirqKit::String_Value)
public:
    nyxGameObjectIdentifyingType dataType = nyxGameObjectIdentifyingType::screenName;
    nyxCirqKit::nyxValue_Block* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class Get_ObjectDescr_nyxBlock : public nyxCirqKit::String_Value {
    NYX_CLASS(Get_ObjectDescr_nyxBlock, nyxCirqKit::String_Value)
public:
    nyxCirqKit::nyxValue_Block* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class Get_ObjectImg_nyxBlock : public nyxCirqKit::AssetObject_Value {
    NYX_CLASS(Get_ObjectImg_nyxBlock, nyxCirqKit::AssetObject_Value)
public:
    enum class ImageNumber : int32_t { Image1 = 0, Image2 = 1, Image3 = 2 };
    ImageNumber imgNum = ImageNumber::Image1;
    nyxCirqKit::nyxValue_Block* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class Get_ObjectSprite_nyxBlock : public nyxCirqKit::AssetObject_Value {
    NYX_CLASS(Get_ObjectSprite_nyxBlock, nyxCirqKit::AssetObject_Value)
public:
    enum class ImageNumber : int32_t { Image1 = 0, Image2 = 1, Image3 = 2 };
    ImageNumber imgNum = ImageNumber::Image1;
    nyxCirqKit::nyxValue_Block* target = nullptr;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

void registerObjectDataBlocks(platform::Registry& registry);

}  // namespace nyxGame
