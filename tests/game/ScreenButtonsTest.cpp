// Every button of every screen of the game's content answers a click on the
// centre of the box it draws. The box is found in what the interface drew
// (the frame's draw list, in picture pixels from the top left); the click goes
// through the input script as a player's script would give it (pixels from
// the bottom left, y up). The language screen is reached as a player does,
// the others are shown in the lantern hall.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Languages.h"
#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "services/Bootstrap.h"
#include "services/GUIManager.h"
#include "services/GUIScreen.h"
#include "services/GameServices.h"
#include "services/ImmUIButton.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

using namespace platform;
using nyxGame::GUIManager;
using nyxGame::GUIScreen;
using nyxGame::ImmUIButton;

murkhall::GameOptions Options() { return gametest::FreshHeadlessOptions("murkhall-buttons-data"); }

void Play(Engine& engine, const std::string& events) {
    InputScript script;
    std::vector<std::string> errors;
    ASSERT_TRUE(ReadInputScript("{\"events\": [" + events + "]}", "clicks.json", script, errors))
        << ::testing::PrintToString(errors);
    engine.GetService<Input>()->SetScript(std::move(script));
}

std::vector<std::shared_ptr<ImmUIButton>> Buttons(GUIScreen& screen) {
    std::vector<std::shared_ptr<ImmUIButton>> out;
    for (const auto& e : screen.uiElements()) {
        if (auto b = std::dynamic_pointer_cast<ImmUIButton>(e)) out.push_back(b);
    }
    return out;
}

// The box drawn around the button's caption in the last frame: the last
// filled or textured rectangle before the caption that holds it.
std::optional<Rect> DrawnBox(murkhall::Game& game, const ImmUIButton& button) {
    const std::vector<DrawCommand>& commands = game.gui().context().drawList().commands();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& text = commands[i];
        if (text.kind != DrawKind::Text || text.text != button.content.text) continue;
        const Vector2 middle(text.rect.x + text.rect.width / 2, text.rect.y + text.rect.height / 2);
        for (std::size_t j = i; j-- > 0;) {
            const DrawCommand& box = commands[j];
            if ((box.kind == DrawKind::FillRect || box.kind == DrawKind::TexturedQuad) && box.rect.Contains(middle)) {
                return box.rect;
            }
        }
    }
    return std::nullopt;
}

// Clicks the drawn centre of the button in the next frames; true when its
// callback ran.
bool ClickDrawnCentre(murkhall::Game& game, const std::shared_ptr<ImmUIButton>& button, std::string& where) {
    const std::optional<Rect> box = DrawnBox(game, *button);
    if (!box) {
        where = "no box drawn for [" + button->content.text + "]";
        return false;
    }
    bool fired = false;
    const nyxCommon::GeneralCallback original = button->onEvent;
    button->onEvent = nyxCommon::GeneralCallback(&fired, "Recorded", [&fired, original](const Variant& sender,
                                                                                        const nyxCommon::CallbackArgs& args) {
        fired = true;
        if (original) original(sender, args);
    });
    const float x = box->x + box->width / 2;
    const float y = static_cast<float>(game.gui().height()) - (box->y + box->height / 2);
    where = "[" + button->content.text + "] drawn centre " + FormatDouble(x) + ", " +
            FormatDouble(box->y + box->height / 2) + " (script y " + FormatDouble(y) + ")";
    const std::string at = ", \"x\": " + FormatDouble(x) + ", \"y\": " + FormatDouble(y) + "}";
    const int64_t next = static_cast<int64_t>(game.engine().time().frameCount) + 1;
    const std::string down = FormatInt(next), up = FormatInt(next + 1);
    Play(game.engine(), "{\"frame\": " + down + ", \"type\": \"pointerMove\"" + at + ", {\"frame\": " + down +
                            ", \"type\": \"buttonDown\", \"button\": 0" + at + ", {\"frame\": " + up +
                            ", \"type\": \"buttonUp\", \"button\": 0" + at);
    game.Run(3);
    if (button->onEvent.operation() == "Recorded") button->onEvent = original;
    return fired;
}

}  // namespace

TEST(ScreenButtonsTest, EveryButtonAnswersAClickOnItsDrawnCentre) {
    LogCapture log(false);
    int clicked = 0;

    // The language screen, once per button: each click leaves it.
    for (std::size_t index = 0;; ++index) {
        murkhall::Game game(Options());
        std::string error;
        ASSERT_TRUE(game.Start(error)) << error;
        Play(game.engine(), R"({"frame": 5, "type": "keyDown", "key": "space"},
                                {"frame": 6, "type": "keyUp", "key": "space"})");
        auto* bootstrap = game.engine().FindObjectOfType<nyxGame::Bootstrap>();
        ASSERT_NE(bootstrap, nullptr);
        GUIManager* manager = GUIManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        for (int i = 0; i < 120 && !(bootstrap->langScr && manager->IsVisible(bootstrap->langScr.get())); ++i) {
            game.Run(1);
        }
        ASSERT_TRUE(bootstrap->langScr && manager->IsVisible(bootstrap->langScr.get()));
        game.Run(1);  // drawn once while showing
        const auto buttons = Buttons(*bootstrap->langScr);
        ASSERT_FALSE(buttons.empty());
        if (index >= buttons.size()) break;
        std::string where;
        EXPECT_TRUE(ClickDrawnCentre(game, buttons[index], where)) << where;
        const std::vector<std::string>* languages = nyxCommon::Languages::Instance().DefinedLanguages();
        ASSERT_NE(languages, nullptr);
        ASSERT_LT(index, languages->size());
        EXPECT_EQ(nyxGame::GameServices::Active()->languages.selectedLang, (*languages)[index]) << where;
        ++clicked;
    }

    // Every other screen of the content, shown alone over the hall.
    murkhall::Game game(Options());
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    Play(game.engine(), R"({"frame": 5, "type": "keyDown", "key": "space"},
                            {"frame": 6, "type": "keyUp", "key": "space"},
                            {"frame": 20, "type": "buttonDown", "button": 0, "x": 530, "y": 340},
                            {"frame": 21, "type": "buttonUp", "button": 0, "x": 530, "y": 340})");
    game.Run(60);
    ASSERT_EQ(game.engine().activeScene()->name, "01-lantern-hall");
    GUIManager* manager = GUIManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    std::vector<std::shared_ptr<GUIScreen>> screens = manager->customScreens();
    screens.insert(screens.end(), manager->loadScreens().begin(), manager->loadScreens().end());
    EXPECT_FALSE(screens.empty());
    for (const std::shared_ptr<GUIScreen>& screen : screens) {
        for (const std::shared_ptr<ImmUIButton>& button : Buttons(*screen)) {
            manager->Show(screen, true);
            game.Run(1);
            std::string where;
            EXPECT_TRUE(ClickDrawnCentre(game, button, where)) << screen->name << ": " << where;
            ++clicked;
        }
    }
    EXPECT_GE(clicked, 2) << "the two language buttons at least";
}
