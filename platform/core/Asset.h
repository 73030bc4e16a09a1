#pragma once
// An asset: a settings object, a clip, a skin, a texture... Owned by the
// engine's asset store (Engine::AddAsset), found by name, and held by
// everyone else through a Ref.

#include <functional>
#include <string>

#include "platform/core/Object.h"

namespace platform {

class Asset : public Object {
    NYX_CLASS(Asset, Object)
public:
    // Called once when the asset is added to the store.
    virtual void OnLoaded() {}
    // After content has filled the fields, before OnLoaded: checks what the
    // fields say together, reports each problem with where it lies
    // ("fields.layers[0].name") and skips what cannot be used.
    using ContentReport = std::function<void(const std::string& where, const std::string& what)>;
    virtual void CheckContent(const ContentReport& /*report*/) {}
};

}  // namespace platform
