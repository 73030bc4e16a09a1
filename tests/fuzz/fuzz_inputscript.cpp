// Input timelines and axis configurations from arbitrary text: the readers
// never crash or throw, and whatever they accept plays through the input
// service for a few frames without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    platform::InputScript script;
    std::vector<platform::AxisConfig> axes;
    bool haveScript = platform::ReadInputScript(text, "fuzz.json", script, errors);
    bool haveAxes = platform::ReadAxesConfig(text, "fuzz.json", axes, errors);
    if (!haveScript && !haveAxes) return 0;
    if (!haveScript && !script.events.empty()) std::abort();  // a rejected text leaves nothing behind

    platform::EngineConfig config;
    config.frameTime = 0.25;
    platform::Engine engine(config);
    auto& input = engine.AddService<platform::Input>(engine);
    input.SetAxes(axes);
    input.SetScript(script);
    for (int frame = 0; frame < 6; ++frame) {
        engine.Step();
        for (const auto& a : axes) {
            (void)input.GetAxis(a.name);
            (void)input.GetAxisRaw(a.name);
            (void)input.GetButton(a.name);
            (void)input.GetButtonDown(a.name);
        }
        for (const auto& t : input.touches()) (void)t;
    }
    return 0;
}
