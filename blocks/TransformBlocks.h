#pragma once
// The blocks that read an object's place in the world.

#include <cstdint>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockRegistration.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"

namespace nyxCirqKit {

enum class nyxSpace : int32_t { Local = 0, World = 1 };

NYX_BLOCK_FAMILY(TransformFamily, "nyxCirqKit", nyxCommon::kCirqModule)

// Stored programs name this class for "Get Position": the class name and the
// menu name of the position and scale getters are crossed over, and kept so.
NYX_BLOCK(TransformFamily, GetScale_nyxBlock, Vector3_Value) {
public:
    nyxSpace sp = nyxSpace::World;
    WorldObject_Value* target = nullptr;

    static void Describe(BlockDescription<Self>& d);
    BlockReturn Run(BlockReturn) override;
};

void registerTransformBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
