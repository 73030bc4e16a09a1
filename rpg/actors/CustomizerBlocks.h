#pragma once
// The customizer blocks (menu "Render" / "Customizer (nyxRPG)"): pick the
// object, material, texture or colour of a group of the SimpleCustomizer on
// the target object. The group is given by name or by index.

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "platform/core/Object.h"
#include "rpg/actors/SimpleCustomizer.h"

namespace platform {
class Registry;
}

namespace nyxGame {

#define NYX_CUSTOMIZE_BLOCK(Class)                                                                 \
    class Class : public nyxCirqKit::nyxBlock {                                                    \
        NYX_CLASS(Class, nyxCirqKit::nyxBlock)                                                     \
    public:                                                                                        \
        nyxCirqKit::Int_Value* idx = nullptr;                                                      \
        nyxCirqKit::nyxValue_Block* group = nullptr;                                               \
        nyxCirqKit::WorldObject_Value* target = nullptr; /* none: the program's own object */      \
        bool cacheTarget = false;                                                                  \
        platform::Ref<SimpleCustomizer> cust; /* kept between runs only while caching */           \
        void Created() override;                                                                   \
        nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;                    \
        bool HasField(const nyxCirqKit::nyxBlock* b) const override {                              \
            return b && (b == idx || b == group || b == target);                                   \
        }                                                                                          \
    };

NYX_CUSTOMIZE_BLOCK(Customize_ChangeCol_nyxBlock)
NYX_CUSTOMIZE_BLOCK(Customize_ChangeMat_nyxBlock)
NYX_CUSTOMIZE_BLOCK(Customize_ChangeObj_nyxBlock)
NYX_CUSTOMIZE_BLOCK(Customize_ChangeTex_nyxBlock)

#undef NYX_CUSTOMIZE_BLOCK

void registerCustomizerBlocks(platform::Registry& registry);

}  // namespace nyxGame
