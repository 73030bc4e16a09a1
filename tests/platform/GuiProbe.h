#pragma once
// A component whose DrawImmediate runs a test's function, and a fixture that
// puts it in a headless engine driven by the gui service.

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiService.h"
#include "tests/support/EngineFixture.h"

namespace platformtest {

class GuiProbe : public platform::Component {
    NYX_CLASS(GuiProbe, platform::Component)
public:
    std::function<void()> draw;
    void DrawImmediate() override {
        if (draw) draw();
    }
};

class GuiFixture : public testsupport::EngineFixture {
protected:
    static platform::GuiServiceSettings Headless(int width = 400, int height = 300) {
        platform::GuiServiceSettings s;
        s.width = width;
        s.height = height;
        s.render = false;
        return s;
    }
    // Font-free unless a test asks for the renderer: positions are round numbers.
    platform::GuiService& Start(platform::GuiServiceSettings settings = Headless()) {
        service = &engine->AddService<platform::GuiService>(settings);
        return *service;
    }
    void OnGui(std::function<void()> fn) {
        platform::SceneObject* o = engine->CreateObject("UI");
        o->AddComponent<GuiProbe>()->draw = std::move(fn);
    }
    void Queue(const platform::gui::Event& e) { service->QueueEvent(e); }
    void Click(platform::Vector2 p) {
        Queue(platform::gui::Event::MouseDown(p));
        Queue(platform::gui::Event::MouseUp(p));
    }
    void Type(std::u32string text) {
        for (char32_t c : text) {
            int code = c < 128 ? static_cast<int>(c) : 0;
            Queue(platform::gui::Event::KeyDown(code, c));
        }
    }
    void Key(int code) { Queue(platform::gui::Event::KeyDown(code)); }
    platform::gui::EventType Pass() const { return platform::gui::Ctx().event().type; }

    platform::GuiService* service = nullptr;
};

}  // namespace platformtest
