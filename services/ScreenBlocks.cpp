/*
 * Supplies the steps the screen blocks share and registers the blocks with their field data. A run
 * goes from the global object to its manager, then by name to the screen and to the element. A
 * step that fails logs on the block and returns null with `ret` set, so the caller can return
 * `ret` as it stands; a step that succeeds leaves `ret` alone. Being too early counts as OK with a
 * warning, while a wrong name counts as Error.
 */
#include "services/ScreenBlocks.h"

#include "cirq/BlockRegistration.h"
#include "platform/core/Registry.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace screenblocks {

using platform::LogType;

void EnsureGlobal() { GameGlobal::Create(); }

GUIManager* Manager() {
    GameGlobal* g = GameGlobal::Instance.Get();
    return g ? g->uiManager.Get() : nullptr;
}

GUIManager* ReadyManager() {
    GUIManager* m = Manager();
    return m && m->screensSystemReady ? m : nullptr;
}

GUIManager* ReadyManagerOrWarn(nyxBlock& b, BlockReturn& ret) {
    GUIManager* m = ReadyManager();
    if (!m) {
        b.Log(LogType::Warning, kNotReady);
        ret = BlockReturn::OK;
    }
    return m;
}

const std::string& NameOf(const ScreenName& s) {
    // An empty string that outlives the call, because the result is a reference and a null field
    // has no name to refer to.
    static const std::string none;
    return s ? s->name : none;
}

// With both names missing this logs one line, where CheckBothNames logs two.
bool CheckNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName) {
    if (NameOf(screen).empty()) {
        b.Log(LogType::Error, "Screen name must be set.");
        return false;
    }
    if (eleName.empty()) {
        b.Log(LogType::Error, "Element name must be set.");
        return false;
    }
    return true;
}

bool CheckBothNames(nyxBlock& b, const ScreenName& screen, const std::string& eleName) {
    bool ok = true;
    if (NameOf(screen).empty()) {
        b.Log(LogType::Error, "Screen name must be set.");
        ok = false;
    }
    if (eleName.empty()) {
        b.Log(LogType::Error, "Element name must be set.");
        ok = false;
    }
    return ok;
}

std::shared_ptr<GUIScreen> FindScreen(nyxBlock& b, const GUIManager& m, const ScreenName& screen, BlockReturn& ret) {
    auto s = m.GetScreen(NameOf(screen));
    if (!s) {
        b.Log(LogType::Error, "The screen [" + NameOf(screen) + "] was not found.");
        ret = BlockReturn::Error;
    }
    return s;
}

std::shared_ptr<ImmUIElement> FindElement(nyxBlock& b, GUIScreen& s, const std::string& eleName, BlockReturn& ret) {
    auto e = s.GetElement(eleName);
    if (!e) {
        b.Log(LogType::Error, "The element [" + eleName + "] was not found.");
        ret = BlockReturn::Error;
    }
    return e;
}

void WrongKind(nyxBlock& b, const char* message, BlockReturn& ret) {
    // The fallback serves callers that pass no message of their own, as TargetElement does by
    // default.
    b.Log(LogType::Error, message ? message : "The element is not of the needed type.");
    ret = BlockReturn::Error;
}

}  // namespace screenblocks

nyxCirqKit::nyxBlockFieldAttribute ScreenNameLabel(const char* name) {
    return FieldLabel(name, "Screen Name - String", "Name of the custom screen.", "-invalid-");
}

nyxCirqKit::nyxBlockFieldAttribute ElementNameLabel(const char* name) {
    return FieldLabel(name, "Element Name - String", "Name of the element on the screen.");
}

void registerScreenBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    r.Class<ScreenDefNameTextData>("nyxGame.ScreenDefNameTextData", M)
        .Field("name", &ScreenDefNameTextData::name)
        .CloneByCopy();
    // The numbers must match the enumerators in ScreenBlockShapes.h, so a new state has to be
    // added in both places.
    r.Enum<nyxEnabledState>("nyxGame.nyxEnabledState", M, {{"Enabled", 0}, {"Disabled", 1}});
    r.Enum<nyxVisibleState>("nyxGame.nyxVisibleState", M, {{"Visible", 0}, {"Hidden", 1}});
    NYX_REGISTER_BLOCKS(ScreenFamily, r);
}

}  // namespace nyxGame
