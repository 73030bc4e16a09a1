#pragma once
// The block that switches the game's active language at run time.

#include <memory>
#include <string>
#include <string_view>

#include "cirq/BlockDefinition.h"
#include "foundation/Languages.h"
#include "foundation/Modules.h"

namespace nyxCirqKit {

// The stored picker value of a language; empty means the default table.
class LangNameData : public platform::Reflected {
    NYX_CLASS(LangNameData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? std::string("Default") : name; }
    std::shared_ptr<LangNameData> Copy() const {
        auto c = std::make_shared<LangNameData>();
        c->name = name;
        return c;
    }
};

NYX_BLOCK_FAMILY(LanguageFamily, "nyxCirqKit", nyxCommon::kCirqModule)

NYX_BLOCK(LanguageFamily, SetLang_nyxBlock, nyxBlock) {
public:
    std::shared_ptr<LangNameData> lang = std::make_shared<LangNameData>();

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(BlockMenu("Common", "Misc", "Set Language", BlockType::Action, 0, "Makes the named language active."))
            .Field("lang", &Self::lang, nyxBlockFieldAttribute("Set Language to"));
    }
    BlockReturn Run(BlockReturn) override {
        // The language service reports a missing table itself; the block goes on.
        nyxCommon::Languages::Instance().SetActiveLanguage(lang ? std::string_view(lang->name) : std::string_view());
        return BlockReturn::OK;
    }
};

void registerLanguageBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
