/*
 * Hands the global object's input asset to nyxInput at creation and then lets it go.
 */
#include "services/InputHookup.h"

#include "platform/core/Component.h"
#include "services/InputDefinition.h"
#include "services/nyxInput.h"

namespace nyxGame {

InputHookup::InputHookup(platform::Component& host, platform::Ref<platform::Asset>& input)
    : inputAsset(input), host_(host) {}

void InputHookup::CreateInputBindings() {
    // An asset of another type arrives as null.
    nyxInput::Init(&host_, dynamic_cast<const InputDefAsset*>(inputAsset.Get()));
    nyxInput::Restore();
    inputAsset = nullptr;
}

}  // namespace nyxGame
