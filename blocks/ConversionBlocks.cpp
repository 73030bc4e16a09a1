/*
 * Answers layer names with numbers and numbers with names from the table of the running engine,
 * and registers the whole family of conversion blocks. Both Run methods evaluate their field
 * first, then fetch the table afresh through Layers, and leave the answer in `value`.
 */
#include "blocks/ConversionBlocks.h"

namespace nyxCirqKit {

namespace {
const platform::LayerNames* Layers() {
    const platform::Engine* engine = platform::Engine::Current();
    return engine ? &engine->layerNames() : nullptr;
}
}  // namespace

BlockReturn AsLayer_nyxBlock::Run(BlockReturn) {
    try {
        const std::string name = val->RunAndGetString();
        const platform::LayerNames* layers = Layers();
        // With no running engine the answer is -1, and the run still reports OK.
        value = layers ? layers->NameToLayer(name) : -1;
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        Log(platform::LogType::Error, std::string("Conversion failed: ") + e.what());
        return BlockReturn::Error;
    }
}

BlockReturn AsLayerName_nyxBlock::Run(BlockReturn) {
    try {
        const int32_t layer = val->RunAndGetInt();
        const platform::LayerNames* layers = Layers();
        value = layers ? layers->LayerToName(layer) : std::string();
        return BlockReturn::OK;
    } catch (const std::exception& e) {
        Log(platform::LogType::Error, std::string("Conversion failed: ") + e.what());
        return BlockReturn::Error;
    }
}

void registerConversionBlocks(platform::Registry& r) { NYX_REGISTER_BLOCKS(ConversionFamily, r); }

}  // namespace nyxCirqKit
