#pragma once

namespace platform {
class Registry;
}

namespace nyxCirqKit {
// Registers the visual-scripting runtime's classes (module nyxCirq, namespace
// nyxCirqKit) after the foundation's. Call once at start (again is harmless).
void registerCirqTypes(platform::Registry& registry);
}  // namespace nyxCirqKit
