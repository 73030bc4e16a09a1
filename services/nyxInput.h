#pragma once
// Named input bindings. Game code never asks for a key: it looks a
// definition up once by its ident ("category/name") and then asks by index
// each frame whether the button is held, went down or up, or what the axis
// reads. All state is static; the component only clears the pointer flag
// after every frame and keeps the service alive on the global object.
//
// Indexes come from GetInputIdx. Any index that names no definition, -1 or
// one past the table alike, answers false, 0 or none.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "services/InputDefinition.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class nyxInput : public platform::Component {
    NYX_CLASS(nyxInput, platform::Component)
public:
    static constexpr float mouseAxisButtonDetect = 0.2f;
    static constexpr float gamepadAxisButtonDetect = 0.2f;

    // Set by the screen system while it drew over or held the pointer; seen
    // by the frame steps of the next frame and cleared in its late step.
    static bool MouseInputHandled;

    // Names of the engine axes, indexed by InputBind::MouseAxis and
    // InputBind::GamepadAxis; the engine's input configuration must define them.
    static const std::array<std::string, 3> MouseAxisString;
    static const std::array<std::string, 10> GamepadAxisString;

    // The configuration error has been logged in this run.
    static bool hasShownInputConfigError;

    // Takes the active definitions of the asset over, restarting the table
    // at index 0, and puts the component on parentObject (a new kept object
    // "nyxInput" when none) unless one exists already.
    static void Init(platform::SceneObject* parentObject, const InputDefAsset* asset);
    // The global object's form: the component goes on the global object.
    static void Init(platform::Component* global, const InputDefAsset* asset);
    // There are no stored bindings.
    static void Save() {}
    static void Restore() {}

    // Adds a copy of an active, named definition at the next free entry.
    static int32_t DefineButton(const InputDefinition* def);
    // Index of the first definition with that ident, or -1.
    static int32_t GetInputIdx(std::string_view ident);
    // The run-time definition, for reading or changing it; none when idx names none.
    static InputDefinition* GetDefinition(int32_t idx);
    static bool IsActive(int32_t idx);

    static bool GetButton(int32_t idx);
    static bool GetButtonDown(int32_t idx);
    static bool GetButtonUp(int32_t idx);
    static float GetAxis(int32_t idx);
    // The first axis when it reads anything, else the second.
    static float GetAxis(int32_t idx1, int32_t idx2);

    // Two definitions of the same type that share a binding.
    static bool SimilarBinds(int32_t idx1, int32_t idx2);

    static bool IsMouseButton(int32_t keyCode) { return keyCode >= 323 && keyCode < 330; }
    static bool IsMouseButton(platform::KeyCode keyCode) { return IsMouseButton(static_cast<int32_t>(keyCode)); }
    static bool MouseAxisAsButton_Held(InputBind::MouseAxis axis, bool positive);
    static bool GamepadAxisAsButton_Held(InputBind::GamepadAxis axis, bool positive);

    // Logs the configuration error once per run.
    static void ShowConfigError();

    void OnCreated() override;
    void LateFrameStep() override;

private:
    enum class Edge { Down, Up };
    static InputDefinition* Find(int32_t idx);
    static bool ButtonEdge(int32_t idx, Edge edge);
    static std::optional<float> ReadMouseAxis(InputBind::MouseAxis axis);
    static std::optional<float> ReadGamepadAxis(InputBind::GamepadAxis axis);

    static int32_t nextIndex;
    static std::vector<std::shared_ptr<InputDefinition>> inputs;
};

}  // namespace nyxGame
