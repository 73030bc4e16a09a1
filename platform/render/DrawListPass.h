#pragma once
// Plays the screens' draw list back over the frame: every command becomes
// quads in one vertex buffer, and neighbouring commands that share a texture
// and a clip go out as one draw. Fills use the atlas's white texel, so fills
// and text batch together. Only platform/render sees this header.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/DrawList.h"

namespace platform {

class GlyphAtlas;
class TextureStore;

class DrawListPass {
public:
    DrawListPass() = default;
    ~DrawListPass();
    DrawListPass(const DrawListPass&) = delete;
    DrawListPass& operator=(const DrawListPass&) = delete;

    bool Init(std::string& error);
    // Into the bound framebuffer of that size: higher depths first, equal
    // depths in list order.
    void Draw(const DrawList& list, int width, int height, GlyphAtlas& atlas, const TextureStore& textures,
              uint64_t frame);

private:
    struct Vertex {
        float x, y, u, v;
        uint8_t rgba[4];
    };
    struct Batch {
        GLuint texture = 0;
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};  // GL scissor: x, y from the bottom, width, height
        GLint first = 0;
        GLsizei count = 0;
    };

    void AddQuad(Rect r, Rect uv, const uint8_t rgba[4], GLuint texture);
    void AddCommand(const DrawCommand& cmd, GlyphAtlas& atlas, const TextureStore& textures, uint64_t frame);

    GLuint program_ = 0;
    GLint screenLoc_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLuint sampler_ = 0;
    std::size_t capacity_ = 0;
    int height_ = 0;
    bool clipped_ = false;
    int clip_[4] = {0, 0, 0, 0};
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::size_t> order_;
};

}  // namespace platform
