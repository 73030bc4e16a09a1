#pragma once
// A picture the interface and the scene draw: an engine asset read from a
// PNG file, or made from pixels in memory (a texture of a glTF file). The
// pixels live in the gui service's renderer, so they are uploaded on first
// use, once a renderer exists; without one (rendering off) the texture has
// no handle and draws nothing.

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/gui/DrawList.h"
#include "platform/render/Image.h"

namespace platform {

class Texture2D final : public Asset {
    NYX_CLASS(Texture2D, Asset)
public:
    // The PNG file; relative to the content folder for a texture listed in content.
    std::string file;

    // The renderer's handle, reading the file (or uploading the pixels) on the
    // first call that finds a renderer. A file that cannot be read is logged
    // once and stays none.
    TextureHandle handle();
    // A texture made in code (a renderer texture already loaded).
    void SetHandle(TextureHandle h);
    // Pixels to upload in place of a file.
    void SetPixels(std::shared_ptr<const Image> pixels);
    const Image* pixels() const { return pixels_.get(); }
    // Pixel size; zero without a handle.
    Vector2 size();

    void OnLoaded() override;

private:
    std::string path_;
    std::shared_ptr<const Image> pixels_;
    TextureHandle handle_;
    bool failed_ = false;
};

}  // namespace platform
