#pragma once
// The remembered instance of a game-data settings asset: the first of its
// class in the global settings, else a default one made once. A default
// asset belongs to the running engine and is forgotten with it.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "services/GameGlobal.h"

namespace nyxGame {

template <class T> T* RememberedSettingsAsset(platform::Ref<T>& remembered, const char* defaultName) {
    if (remembered) return remembered.Get();
    if (T* listed = GameGlobal::Asset<T>()) {
        remembered = listed;
    } else if (platform::Engine* engine = platform::Engine::Current()) {
        remembered = engine->AddAsset<T>(std::string(defaultName) + " (default)");
    } else {
        // Without an engine there is no store to own it: one per process.
        static std::unique_ptr<T> fallback = std::make_unique<T>();
        return fallback.get();
    }
    return remembered.Get();
}

}  // namespace nyxGame
