#include "blocks/LanguageBlocks.h"

#include <string_view>

#include "foundation/Languages.h"
#include "foundation/Modules.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

BlockReturn SetLang_nyxBlock::Run(BlockReturn) {
    // The language service reports a missing table itself; the block goes on.
    nyxCommon::Languages::Instance().SetActiveLanguage(lang ? std::string_view(lang->name) : std::string_view());
    return BlockReturn::OK;
}

void registerLanguageBlocks(platform::Registry& r) {
    r.Class<LangNameData>("nyxCirqKit.LangNameData", nyxCommon::kCirqModule).Field("name", &LangNameData::name);
    nyxBlockAttribute menu("Common", "Misc", "Set Language", BlockType::Action);
    menu.Description = "Makes the named language active.";
    r.Class<SetLang_nyxBlock>("nyxCirqKit.SetLang_nyxBlock", nyxCommon::kCirqModule)
        .Attribute(menu)
        .Field("lang", &SetLang_nyxBlock::lang)
        .FieldAttribute(nyxBlockFieldAttribute("Set Language to"));
}

}  // namespace nyxCirqKit
