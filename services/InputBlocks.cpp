/*
 * Gives the input blocks their name lookup and field label, and registers their name data and the
 * block family.
 */
#include "services/InputBlocks.h"

namespace nyxGame {

namespace detail {

const std::string& InputNameOf(const InputName& name) {
    // A static string, so that the returned reference stays valid when there is no name object.
    static const std::string none;
    return name ? name->name : none;
}

int32_t LookUpInput(nyxCirqKit::nyxBlock& block, const InputName& name, const char* undefined) {
    const int32_t idx = nyxInput::GetInputIdx(InputNameOf(name));
    // The error is only logged; the caller still receives -1 and must handle it.
    if (idx == -1) block.Log(platform::LogType::Error, undefined + InputNameOf(name));
    return idx;
}

nyxCirqKit::nyxBlockFieldAttribute InputNameLabel(const char* label, const char* description) {
    return FieldLabel(label, "Input Name - String", description, "-none-");
}

}  // namespace detail

void registerInputBlocks(platform::Registry& r) {
    r.Class<InputDefNameTextData>("nyxGame.InputDefNameTextData", nyxCommon::kGameModule)
        .Field("name", &InputDefNameTextData::name)
        .CloneByCopy();
    NYX_REGISTER_BLOCKS(InputFamily, r);
}

}  // namespace nyxGame
