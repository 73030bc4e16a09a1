#include "foundation/FoundationTypes.h"

#include "foundation/Modules.h"
#include "foundation/UniqueID.h"
#include "foundation/nyxMetaData.h"
#include "platform/Registry.h"

namespace nyxCommon {

void registerFoundationTypes(platform::Registry& registry) {
    registerFrameworkModules(registry);

    registry.Class<UniqueID>("nyxCommon.UniqueID", kCommonModule).Field("savedIdent", &UniqueID::savedIdent);

    registry.Enum<nyxMetaData::DataType>("nyxCommon.nyxMetaData.DataType", kCommonModule,
                                         {{"Bool", 0}, {"Int", 1}, {"Float", 2}, {"String", 3}, {"Rect", 4},
                                          {"Color", 5}, {"Vector2", 6}, {"Vector3", 7}, {"WorldObject", 8},
                                          {"AssetObject", 9}});
    registry.Class<nyxMetaData>("nyxCommon.nyxMetaData", kCommonModule)
        .Field("dataType", &nyxMetaData::dataType)
        .Field("name", &nyxMetaData::name)
        .Field("boolValue", &nyxMetaData::boolValue)
        .Field("intValue", &nyxMetaData::intValue)
        .Field("floatValue", &nyxMetaData::floatValue)
        .Field("stringValue", &nyxMetaData::stringValue)
        .Field("rectValue", &nyxMetaData::rectValue)
        .Field("colorValue", &nyxMetaData::colorValue)
        .Field("vect2Value", &nyxMetaData::vect2Value)
        .Field("vect3Value", &nyxMetaData::vect3Value)
        .Field("goValue", &nyxMetaData::goValue)
        .Field("uObjValue", &nyxMetaData::uObjValue);
    platform::TypeInfo& metaDataInterface = platform::TypeOf<nyxMetaDataInterface>();
    metaDataInterface.isInterface = true;
    registry.Builtin(metaDataInterface, "nyxCommon.nyxMetaDataInterface", kCommonModule);
}

}  // namespace nyxCommon
