#pragma once
// A picture the interface draws: an engine asset read from a PNG file. The
// pixels live in the gui service's renderer, so the file is read on first
// use, once a renderer exists; without one (rendering off) the texture has
// no handle and draws nothing.

#include <string>

#include "platform/gui/DrawList.h"
#include "platform/core/Engine.h"

namespace platform {

class Texture2D final : public Asset {
    NYX_CLASS(Texture2D, Asset)
public:
    // The PNG file; relative to the content folder for a texture listed in content.
    std::string file;

    // The renderer's handle, reading the file on the first call that finds a
    // renderer. A file that cannot be read is logged once and stays none.
    TextureHandle handle();
    // A texture made in code (a renderer texture already loaded).
    void SetHandle(TextureHandle h);
    // Pixel size; zero without a handle.
    Vector2 size();

    void OnLoaded() override;

private:
    std::string path_;
    TextureHandle handle_;
    bool failed_ = false;
};

}  // namespace platform
