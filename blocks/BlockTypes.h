#pragma once

namespace platform {
class Registry;
}

namespace nyxCirqKit {
// Registers the block library (module nyxCirq, namespace nyxCirqKit) after the
// runtime's own types. Call once at start (again is harmless).
void registerBlockTypes(platform::Registry& registry);
}  // namespace nyxCirqKit
