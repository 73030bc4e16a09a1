#pragma once
// The screen system in a headless engine: a gui service of a chosen size, a
// global object without its start-up, and the screen manager object "IMMUI"
// whose scripted component records the element events and "On Screen Shown"
// it runs. Screens are built in code from small element helpers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cirq/CommonEvents.h"
#include "cirq/nyxCirq.h"
#include "cirq/nyxState.h"
#include "platform/gui/GuiService.h"
#include "services/EventHandler_ImmUIScreens.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/ImmUIBox.h"
#include "services/ImmUIButton.h"
#include "services/ImmUIEdit.h"
#include "services/ImmUILabel.h"
#include "services/ImmUIToggle.h"
#include "tests/services/ServicesTestUtil.h"

namespace servicestest {

using namespace nyxGame;

// Appends "<tag>:" and the texts of the watched temporary variables of its
// event, "|"-separated, to a shared list.
class WatchBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(WatchBlock, nyxCirqKit::nyxBlock)
public:
    std::string tag;
    std::vector<std::string> watch;
    static std::vector<std::string>* sink;
    // When set, what it returns is appended too (state seen while the event runs).
    static std::function<std::string()> extra;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn) override {
        std::string entry = tag + ":";
        for (std::size_t i = 0; i < watch.size(); ++i) {
            if (i) entry += "|";
            entry += owningEvent->GetTempVarValue(watch[i]).ToText();
        }
        if (extra) entry += extra();
        if (sink) sink->push_back(entry);
        return nyxCirqKit::BlockReturn::OK;
    }
};

inline std::vector<std::string>* WatchBlock::sink = nullptr;
inline std::function<std::string()> WatchBlock::extra;

struct ScreenWorldOptions {
    int width = 800;
    int height = 600;
    bool render = false;
    // An "On Screen Shown" event on the manager's program (its handler makes
    // the scripted component keep the manager's object on).
    bool screenShownEvent = true;
};

class ScreenFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterServicesTestTypes();
        platform::Registry::Instance().Class<WatchBlock>("ServicesTest.WatchBlock", "ServicesTest");
        WatchBlock::sink = &runs;
        WatchBlock::extra = nullptr;
    }
    void TearDown() override {
        WatchBlock::sink = nullptr;
        WatchBlock::extra = nullptr;
        EngineFixture::TearDown();
    }

    // The gui service, the global object and the manager, started by one frame.
    void StartWorld(ScreenWorldOptions o = {}) {
        platform::GuiServiceSettings gs;
        gs.width = o.width;
        gs.height = o.height;
        gs.render = o.render;
        gs.fixedTextMetrics = true;
        gs.clearColor = sceneClear;
        gui = &engine->AddService<platform::GuiService>(gs);

        global = engine->CreateObject("Global")->AddComponent<BareGameGlobal>();

        auto state = std::make_shared<nyxCirqKit::nyxState>("Main");
        for (const char* name : {"OnStart", "OnOption", "OnPick"}) {
            state->AddEvent(WatchEvent<nyxCirqKit::CustomEvent>(name, nyxCirqKit::EventIdent::Custom, name,
                                                                 {"param1", "param2", "param3"}),
                            nullptr);
        }
        if (o.screenShownEvent) {
            state->AddEvent(WatchEvent<OnScreenShownEvent>("Shown", kScreenShownIdent, "shown",
                                                           {"screenName", "screenType"}),
                            nullptr);
        }
        ui = engine->CreateObject("IMMUI");
        ui->SetParent(&global->gameObject(), false);
        auto cirq = std::make_unique<nyxCirqKit::nyxCirq>();
        cirq->states = {state};
        ui->Attach(std::move(cirq), true);
        manager = ui->AddComponent<GUIManager>();
        global->uiManager = manager;
        Frames(1);
    }

    template <class E>
    std::shared_ptr<nyxCirqKit::nyxEvent> WatchEvent(const std::string& name, const std::string& ident,
                                                    const std::string& tag, std::vector<std::string> watch) {
        auto e = std::make_shared<E>();
        e->name = name;
        e->uniqueIdent = ident;
        auto* b = e->template AddBlock<WatchBlock>();
        b->tag = tag;
        b->watch = std::move(watch);
        e->firstBlock = b;
        return e;
    }

    // A custom screen definition: its instance is added to the manager.
    std::shared_ptr<GUIScreen> Screen(const std::string& name, int id = 0) {
        auto s = std::make_shared<GUIScreen>();
        s->name = name;
        s->id = id;
        return s;
    }
    std::shared_ptr<GUIScreen> AddCustom(const GUIScreen& def) {
        auto s = GUIScreen::CreateInstance(def);
        manager->AddCustomScreen(s);
        return s;
    }
    std::shared_ptr<GUIScreen> AddLoad(const GUIScreen& def) {
        auto s = GUIScreen::CreateInstance(def);
        manager->AddLoadScreen(s);
        return s;
    }

    template <class T> static std::shared_ptr<T> Element(const std::string& name, UIAnchor anchor, int x, int y, int w, int h) {
        auto e = std::make_shared<T>();
        e->name = name;
        e->anchor = anchor;
        e->offsetX = x;
        e->offsetY = y;
        e->width = w;
        e->height = h;
        return e;
    }
    static std::shared_ptr<ImmUIButton> Button(const std::string& name, int x, int y, int w, int h,
                                               const std::string& eventName = {}) {
        auto b = Element<ImmUIButton>(name, UIAnchor::UpperLeft, x, y, w, h);
        b->label = name;
        b->eventName = eventName;
        return b;
    }

    // Presses and releases the left button at a point; the passes run in the next frame.
    void Click(platform::Vector2 p) {
        gui->QueueEvent(platform::gui::Event::MouseDown(p));
        gui->QueueEvent(platform::gui::Event::MouseUp(p));
        Frames(1);
    }
    static platform::Vector2 Centre(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

    // Leaves the start-up's simple load display behind.
    void EndStartupLoad() { manager->HideLoadScreen(true); }

    platform::Color sceneClear{0.1f, 0.1f, 0.1f, 1};
    platform::GuiService* gui = nullptr;
    BareGameGlobal* global = nullptr;
    platform::SceneObject* ui = nullptr;
    GUIManager* manager = nullptr;
    std::vector<std::string> runs;
};

}  // namespace servicestest
