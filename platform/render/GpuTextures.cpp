/*
 * Uploads RGBA images as GL textures and hands them out by number. Add checks the pixels before
 * UploadTexture reads them, Find resolves a handle, and Remove or the destructor deletes the
 * texture.
 */
#include "platform/render/GpuTextures.h"

namespace platform {

// Needs width * height * 4 bytes in the image, which isn't checked here. Leaves the new texture
// bound.
GLuint UploadTexture(const Image& image, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // This filter reads the base level alone; the mipmaps count once sampling uses a mipmap
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

TextureStore::~TextureStore() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
}

TextureHandle TextureStore::Add(const Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return {};
    }
    GpuTexture t{UploadTexture(image, true), image.width, image.height};
    // Removed ids aren't handed out again until the counter wraps, so a stale handle finds
    // nothing.
    const uint32_t id = next_++;
    textures_.emplace(id, t);
    return TextureHandle{id};
}

void TextureStore::Remove(TextureHandle handle) {
    auto it = textures_.find(handle.id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
}

const GpuTexture* TextureStore::Find(TextureHandle handle) const {
    auto it = textures_.find(handle.id);
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace platform
