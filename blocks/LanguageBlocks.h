#pragma once
// The block that switches the game's active language at run time.

#include <memory>
#include <string>

#include "cirq/nyxBlock.h"

namespace platform {
class Registry;
}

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

class SetLang_nyxBlock : public nyxBlock {
    NYX_CLASS(SetLang_nyxBlock, nyxBlock)
public:
    std::shared_ptr<LangNameData> lang = std::make_shared<LangNameData>();
    BlockReturn Run(BlockReturn previous) override;
};

void registerLanguageBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
