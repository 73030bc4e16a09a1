#pragma once
// The SDL side of the input service: polls SDL's events and turns keys, the
// mouse, touches, joysticks, game controllers and window events into the
// service's own events.
// Shared by the input service's sources only.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"

namespace platform {

struct Input::Backend {
    struct Stick {
        SDL_Joystick* handle = nullptr;
        // Set for a device SDL knows as a game controller: read through its mapping.
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        int number = 0;  // 1 and up, in the order they were connected
        std::vector<bool> buttons;
    };

    explicit Backend(Input& in) : input(in) {}
    ~Backend();
    static std::unique_ptr<Backend> Open(Input& in);
    static int32_t MapKey(SDL_Keycode k);
    static int MouseButton(Uint8 b);
    Stick* FindStick(SDL_JoystickID id);
    void Key(int32_t code, bool down, bool repeat = false);
    void StickButton(Stick& s, int button, bool down);
    void AddStick(int deviceIndex);
    void CloseStick(Stick& s);
    void RemoveStick(SDL_JoystickID id);
    void StickAxis(const Stick& s, int axis, float value);
    int32_t FingerId(SDL_FingerID finger);
    void Poll();

    Input& input;
    bool joysticks = false;
    bool controllers = false;
    bool minimised = false;
    std::vector<Stick> sticks;
    std::unordered_map<SDL_FingerID, int32_t> fingers;
    int32_t nextFinger = 0;
};

}  // namespace platform
