#pragma once

namespace platform {
class Registry;
}

namespace nyxCommon {

// The framework foundation's one registration function: adds the modules in
// load order, then the foundation's classes. Safe to call more than once.
void registerFoundationTypes(platform::Registry& registry);

}  // namespace nyxCommon
