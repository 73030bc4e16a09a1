// Screen files from arbitrary bytes: reading a screens asset's content never
// crashes or reads past what it was given, and every screen it yields can be
// instanced, laid out (finite frames) and drawn through every pass.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/content/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiService.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "services/CustomScreensAsset.h"
#include "services/GUIScreen.h"
#include "services/ImmUIElement.h"
#include "services/LangScreenAsset.h"
#include "services/LoadScreensAsset.h"
#include "services/ServicesTypes.h"
#include "services/SplashScreenAsset.h"

namespace {

// Parses each input as JSON, reads it into one of four asset classes and puts the screens found
// there through instancing, measuring and drawing. TheWorld supplies one engine and GUI service
// shared by all inputs, ReadInto fills the chosen asset, and Exercise aborts when an element's
// frame is not finite. Text that does not parse is dropped without counting as a failure.
struct World {
    World() {
        platform::Log::SetConsole(false);
        nyxGame::registerServicesTypes(platform::Registry::Instance());
        engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Fuzz", 0);
        platform::GuiServiceSettings gs;
        gs.width = 640;
        gs.height = 480;
        gs.render = false;
        gs.fixedTextMetrics = true;
        gui = &engine->AddService<platform::GuiService>(gs);
        engine->AddAsset<platform::gui::GuiSkin>("Skin");
    }
    std::unique_ptr<platform::Engine> engine;
    platform::GuiService* gui = nullptr;
};

World& TheWorld() {
    // Built on the first call and kept for the life of the process, so types are registered once
    // and later inputs reuse the same engine.
    static World world;
    return world;
}

void Exercise(World& w, const nyxGame::GUIScreen& def) {
    std::shared_ptr<nyxGame::GUIScreen> s = nyxGame::GUIScreen::CreateInstance(def);
    s->Init();
    for (const auto& e : s->uiElements()) {
        const platform::Rect r = nyxGame::GUIScreen::GetElementFrame(*e);
        // Catches NaN as well as infinity in any of the four parts.
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
            std::abort();
        }
    }
    platform::gui::Context& ctx = w.gui->context();
    // Layout runs before the passes that follow it, and the press comes before its release. Both
    // fall on (320, 240), the centre of the 640 by 480 view.
    for (platform::gui::EventType t : {platform::gui::EventType::Layout, platform::gui::EventType::MouseDown,
                                       platform::gui::EventType::MouseUp, platform::gui::EventType::Repaint}) {
        platform::gui::Event ev;
        ev.type = t;
        ev.mousePosition = platform::Vector2(320, 240);
        ctx.BeginPass(ev);
        s->DrawElements();
        ctx.EndPass();
    }
    s->OnVisibleChange(true);
    s->OnVisibleChange(false);
}

template <class A> void ReadInto(World& w, const platform::Json& fields) {
    A asset;
    platform::ContentReader reader(*w.engine, "fuzz.json");
    reader.ReadFields(fields, asset, "fields");
    // Splash entries wrap their screen, so both pointers are checked; the language asset has a
    // single screen, and the other two classes share the plain list below.
    if constexpr (std::is_same_v<A, nyxGame::SplashScreenAsset>) {
        for (const auto& d : asset.screens) {
            if (d && d->screen) Exercise(w, *d->screen);
        }
    } else if constexpr (std::is_same_v<A, nyxGame::LangScreenAsset>) {
        if (asset.screenData) Exercise(w, *asset.screenData);
    } else {
        for (const auto& s : asset.screens) {
            if (s) Exercise(w, *s);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    World& w = TheWorld();
    // Must come before data[0] is read; with no bytes, size - 1 below would also wrap to a huge
    // length.
    if (size == 0) return 0;
    // The first byte picks the asset class; the rest is the file.
    const uint8_t which = data[0] % 4;
    // A leading byte of 6 gives 6 % 4 = 2, a splash asset, and the text starts at the second byte.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    platform::Json j;
    std::string error;
    if (!platform::ParseJson(text, "fuzz.json", j, error)) return 0;
    // Accepts a whole asset file or just its bare fields; a non-object value is passed on as it
    // is.
    const platform::Json fields = j.is_object() && j.contains("fields") ? j["fields"] : j;
    switch (which) {
        case 0: ReadInto<nyxGame::CustomScreensAsset>(w, fields); break;
        case 1: ReadInto<nyxGame::LoadScreensAsset>(w, fields); break;
        case 2: ReadInto<nyxGame::SplashScreenAsset>(w, fields); break;
        default: ReadInto<nyxGame::LangScreenAsset>(w, fields); break;
    }
    return 0;
}
