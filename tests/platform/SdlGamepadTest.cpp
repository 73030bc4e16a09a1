// A game controller through the SDL backend: SDL's mapping, not the
// device's own numbering, decides which axis and button the input service
// sees. The pad is one of SDL's virtual devices, so no hardware is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

class SdlGamepadTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();
        input = &engine->AddService<Input>(*engine, InputSettings{InputBackend::Sdl});
    }
    void TearDown() override {
        if (pad) SDL_JoystickClose(pad);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        EngineFixture::TearDown();
    }

    Input* input = nullptr;
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_F(SdlGamepadTest, AControllerReadsThroughItsMappingAsTheFirstJoystick) {
    // Two raw axes that the mapping makes the right stick, and raw buttons
    // 0 and 1 that it makes b and start.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 2;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_RIGHTX) | (1u << SDL_CONTROLLER_AXIS_RIGHTY);
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_B) | (1u << SDL_CONTROLLER_BUTTON_START);
    desc.name = "Test Pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "this SDL has no virtual joysticks: " << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr);
    engine->Run(1);  // the backend hears of the pad

    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(pad, 1, -16384);
    SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED);
    engine->Run(1);
    EXPECT_NEAR(input->GetJoystickAxis(1, SDL_CONTROLLER_AXIS_RIGHTX), 1.0f, 1e-3f);
    EXPECT_NEAR(input->GetJoystickAxis(1, SDL_CONTROLLER_AXIS_RIGHTY), -0.5f, 1e-3f);
    EXPECT_EQ(input->GetJoystickAxis(1, 0), 0.0f) << "the raw axis numbers are not used";
    EXPECT_EQ(input->GetJoystickAxis(1, 1), 0.0f);
    const int32_t start = static_cast<int32_t>(KeyCode::JoystickButton0) + SDL_CONTROLLER_BUTTON_START;
    EXPECT_TRUE(input->GetKeyDown(start));
    EXPECT_TRUE(input->GetKey(static_cast<int32_t>(KeyCode::Joystick1Button0) + SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(input->GetKey(static_cast<int32_t>(KeyCode::JoystickButton0) + 1)) << "raw button 1 is start";

    // Unplugged: its axes rest and its buttons are let go.
    SDL_JoystickClose(pad);
    pad = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    engine->Run(1);
    EXPECT_EQ(input->GetJoystickAxis(1, SDL_CONTROLLER_AXIS_RIGHTX), 0.0f);
    EXPECT_TRUE(input->GetKeyUp(start));
}

}  // namespace
