/*
 * Brings the block families together behind a single call, so that a program need not know them
 * one by one. A new family needs its header included here and its own call in the list below, or
 * its blocks stay unknown to the registry.
 */
#include "blocks/BlockTypes.h"

#include "blocks/CompareBlocks.h"
#include "blocks/ConversionBlocks.h"
#include "blocks/EngineServiceBlocks.h"
#include "blocks/FlowControlBlocks.h"
#include "blocks/LanguageBlocks.h"
#include "blocks/ListBlocks.h"
#include "blocks/MetaDataBlocks.h"
#include "blocks/NumberBlocks.h"
#include "blocks/ObjectPropertyBlocks.h"
#include "blocks/RawInputBlocks.h"
#include "blocks/SystemBlocks.h"
#include "blocks/TextBlocks.h"
#include "blocks/TransformBlocks.h"
#include "blocks/VariableBlocks.h"
#include "blocks/VectorBlocks.h"
#include "cirq/CirqTypes.h"

namespace nyxCirqKit {

void registerBlockTypes(platform::Registry& registry) {
    // Goes first because the block classes are built on these types; keep it ahead of the families
    // when adding or sorting lines.
    registerCirqTypes(registry);
    registerFlowControlBlocks(registry);
    registerCompareBlocks(registry);
    registerNumberBlocks(registry);
    registerVectorBlocks(registry);
    registerConversionBlocks(registry);
    registerVariableBlocks(registry);
    registerLanguageBlocks(registry);
    registerMetaDataBlocks(registry);
    registerListBlocks(registry);
    registerTextBlocks(registry);
    registerObjectPropertyBlocks(registry);
    registerSystemBlocks(registry);
    registerEngineServiceBlocks(registry);
    registerRawInputBlocks(registry);
    registerTransformBlocks(registry);
}

}  // namespace nyxCirqKit
