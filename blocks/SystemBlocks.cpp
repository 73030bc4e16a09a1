#include "blocks/SystemBlocks.h"

#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace nyxCirqKit {

namespace systemblocks {

nyxBlockFieldAttribute LevelLabel(const char* after) {
    nyxBlockFieldAttribute f = FieldLabel("Load Level:", "Scene", "The name of the scene to load.");
    f.CustomValueStyle = "nyxCirq_BoldLabel";
    f.ShowAfterField = after;
    return f;
}

}  // namespace systemblocks

BlockReturn EventReturnGet_nyxBlock::Run(BlockReturn) {
    nyxCirq* c = systemblocks::CirqOf(*this, target);
    if (!c) return BlockReturn::Error;
    nyxEvent* e = owningEvent;
    // Found by name in every run: a state's events are few, and a rebuilt
    // program replaces them.
    if (eventName) e = c->GetEvent(eventName->RunAndReadString());
    if (!e) {
        Log(platform::LogType::Error, "The Event is invalid.");
        return BlockReturn::Error;
    }
    value = e->returnValue;
    return BlockReturn::OK;
}

// The loader reports a scene it does not know; the block goes on.
BlockReturn LoadLevel_nyxBlock::Run(BlockReturn) {
    nyxCommon::nyxUtil::LoadLevel(level->name);
    return BlockReturn::OK;
}

BlockReturn LoadLevelAdd_nyxBlock::Run(BlockReturn) {
    nyxCommon::nyxUtil::LoadLevelAdditive(level->name);
    return BlockReturn::OK;
}

BlockReturn IsLoadingScene_nyxBlock::Run(BlockReturn) {
    value = nyxCommon::nyxUtil::isLoadingLevel();
    return BlockReturn::OK;
}

BlockReturn App_Exit_nyxBlock::Run(BlockReturn) {
    if (platform::Engine* engine = platform::Engine::Current()) engine->Quit();
    return BlockReturn::Exit;
}

void registerSystemBlocks(platform::Registry& r) {
    r.Class<SceneNameTextData>("nyxCirqKit.SceneNameTextData", nyxCommon::kCirqModule)
        .Field("name", &SceneNameTextData::name);
    NYX_REGISTER_BLOCKS(SystemFamily, r);
}

}  // namespace nyxCirqKit
