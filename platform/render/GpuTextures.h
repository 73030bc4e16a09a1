#pragma once
// The renderer's textures by handle: pictures loaded from files, made from
// pixels in memory, and the glyph atlas pages. Only platform/render sees this.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/gui/DrawList.h"
#include "platform/render/Image.h"

namespace platform {

struct GpuTexture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
};

class TextureStore {
public:
    TextureStore() = default;
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;
    ~TextureStore();

    // Uploads with a full mipmap chain, so that the same texture serves the
    // screens (sampled nearest) and the scene (sampled smooth).
    TextureHandle Add(const Image& image);
    void Remove(TextureHandle handle);
    const GpuTexture* Find(TextureHandle handle) const;

private:
    std::unordered_map<uint32_t, GpuTexture> textures_;
    uint32_t next_ = 1;
};

// A texture of the given pixels (RGBA rows top to bottom; row 0 at t = 0).
GLuint UploadTexture(const Image& image, bool mipmaps);

}  // namespace platform
