/*
 * Registers the language name type with its one field, then the language block family.
 */
#include "blocks/LanguageBlocks.h"

namespace nyxCirqKit {

void registerLanguageBlocks(platform::Registry& r) {
    r.Class<LangNameData>("nyxCirqKit.LangNameData", nyxCommon::kCirqModule).Field("name", &LangNameData::name);
    NYX_REGISTER_BLOCKS(LanguageFamily, r);
}

}  // namespace nyxCirqKit
