#pragma once
// The global object's hook into input: at start-up the named input bindings
// go on the global object and take the definitions of its input asset over;
// the asset is let go then.

#include "platform/core/Object.h"

namespace platform {
class Asset;
class Component;
}  // namespace platform

namespace nyxGame {

class InputHookup {
public:
    // The asset field is the global object's authored one: what is let go
    // here is let go there.
    InputHookup(platform::Component& host, platform::Ref<platform::Asset>& inputAsset);

    platform::Ref<platform::Asset>& inputAsset;

    // The creation step.
    void CreateInputBindings();

private:
    platform::Component& host_;
};

}  // namespace nyxGame
