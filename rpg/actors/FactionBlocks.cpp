/*
 * Registers the faction picker's data class and the blocks of FactionFamily, and holds the
 * conversion error message the typed readers share.
 */
#include "rpg/actors/FactionBlocks.h"

#include "platform/core/Registry.h"

namespace nyxGame {

namespace detail {

void LogNotConverted(nyxCirqKit::nyxBlock& b, const std::string& varName, const nyxCirqKit::nyxVar& v) {
    const char* typeName = nyxCirqKit::VariableTypeName(v.type);
    // A null type name is replaced, since building a std::string from a null pointer is undefined.
    b.Log(platform::LogType::Error, "The variable value can't be converted [" + varName + "] [" +
                                        std::string(typeName ? typeName : "") + "]");
}

}  // namespace detail

void registerFactionBlocks(platform::Registry& r) {
    auto picker = r.Class<FactionFieldData>("nyxGame.FactionFieldData", nyxCommon::kRpgModule)
                      .Field("id", &FactionFieldData::id)
                      .Field("cachedName", &FactionFieldData::cachedName);
    // The cast relies on this hook being set on FactionFieldData's own class entry.
    picker.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const FactionFieldData&>(src).Copy();
    };
    NYX_REGISTER_BLOCKS(FactionFamily, r);
}

}  // namespace nyxGame
