/*
 * Turns a draw list into textured triangles and draws them over the bound framebuffer. Draw sorts
 * the commands by depth, AddCommand turns each into pixel rectangles, and AddQuad appends six
 * vertices and extends or starts a batch; the vertices are then uploaded at once and drawn batch
 * by batch. The current clip travels from AddCommand to AddQuad in members. Init must succeed
 * before Draw, and a GL context must be current for both and for destruction.
 */
#include "platform/render/DrawListPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "platform/render/GlProgram.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GpuTextures.h"

namespace platform {

namespace {

// Positions arrive in pixels from the top-left corner, y down, and are flipped into clip space: on
// a 1280x720 screen (0, 0) becomes (-1, 1) and (1280, 720) becomes (1, -1).
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

// Edges are rounded on their own so that neighbouring rectangles meet.
Rect ToPixels(Rect r) {
    // A rectangle from 0.4 to 10.6 becomes 0 to 11, and a neighbour starting at 10.6 also starts
    // at 11. Rounding the width 10.2 by itself would give 10 and leave a gap.
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

DrawListPass::~DrawListPass() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (sampler_) glDeleteSamplers(1, &sampler_);
}

bool DrawListPass::Init(std::string& error) {
    program_ = BuildProgram(kVertex, kFragment, "", error);
    if (!program_) return false;
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    glUseProgram(program_);
    // Unit 0 is where Draw binds the textures and the sampler. The program must be in use for this
    // call to reach it.
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The attribute pointers below record the buffer bound at this moment in the vertex array, so
    // the buffer has to be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    // The screens sample every texture texel for texel, whatever the scene uses it for.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void DrawListPass::AddQuad(Rect r, Rect uv, const uint8_t rgba[4], GLuint texture) {
    if (r.width <= 0 || r.height <= 0) return;
    // Only the last batch is compared, since joining an earlier one would change the painting
    // order. The clip rectangle counts only while clipping is on.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().clipped != clipped_ ||
        (clipped_ && !std::equal(clip_, clip_ + 4, batches_.back().clip))) {
        Batch b;
        b.texture = texture;
        b.clipped = clipped_;
        std::copy(clip_, clip_ + 4, b.clip);
        // The start is an index into the vertex list, not a byte offset, as glDrawArrays expects.
        b.first = static_cast<GLint>(vertices_.size());
        batches_.push_back(b);
    }
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    auto v = [&](float x, float y, float u, float t) {
        vertices_.push_back(Vertex{x, y, u, t, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    };
    v(x0, y0, u0, v0);
    v(x1, y0, u1, v0);
    v(x1, y1, u1, v1);
    v(x0, y0, u0, v0);
    v(x1, y1, u1, v1);
    v(x0, y1, u0, v1);
    batches_.back().count += 6;
}

void DrawListPass::AddCommand(const DrawCommand& cmd, GlyphAtlas& atlas, const TextureStore& textures,
                              uint64_t frame) {
    // AddQuad reads the clip from these members, so they are set before any quad is added.
    clipped_ = cmd.clipped;
    if (cmd.clipped) {
        const Rect c = ToPixels(cmd.clip);
        if (c.width <= 0 || c.height <= 0) return;
        clip_[0] = static_cast<int>(c.x);
        // The scissor counts from the bottom: on a screen 720 high, a clip at y 100 with height 50
        // starts at 720 - 150 = 570.
        clip_[1] = height_ - static_cast<int>(c.y + c.height);
        clip_[2] = static_cast<int>(c.width);
        clip_[3] = static_cast<int>(c.height);
    }
    const uint8_t rgba[4] = {ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b), ToByte(cmd.color.a)};
    switch (cmd.kind) {
    case DrawKind::FillRect:
        AddQuad(ToPixels(cmd.rect), atlas.whiteUv(), rgba, atlas.whitePage());
        break;
    case DrawKind::RectOutline: {
        const Rect r = ToPixels(cmd.rect);
        float t = std::max(1.0f, std::round(cmd.thickness));
        // The cap is half the shorter side, rounded up, so a rectangle one pixel wide still gets
        // (1 + 1) / 2 = 1 and not 0.
        t = std::min({t, std::floor((r.width + 1) / 2), std::floor((r.height + 1) / 2)});
        // The left and right strips run between the top and bottom ones, which own the corners.
        // When no height remains for them, AddQuad drops them.
        const Rect sides[4] = {{r.x, r.y, r.width, t},
                               {r.x, r.y + r.height - t, r.width, t},
                               {r.x, r.y + t, t, r.height - 2 * t},
                               {r.x + r.width - t, r.y + t, t, r.height - 2 * t}};
        for (const Rect& s : sides) AddQuad(s, atlas.whiteUv(), rgba, atlas.whitePage());
        break;
    }
    case DrawKind::TexturedQuad: {
        const GpuTexture* tex = textures.Find(cmd.texture);
        if (!tex) return;
        const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
        // The source is snapped to whole texels and kept at least one wide and high, then divided
        // back to texture coordinates. On a texture 32 wide, a width of 0.01 from x 0 rounds to 0
        // texels and is raised to 1.
        Rect src = ToPixels(Rect(cmd.uv.x * w, cmd.uv.y * h, cmd.uv.width * w, cmd.uv.height * h));
        src.width = std::max(src.width, 1.0f);
        src.height = std::max(src.height, 1.0f);
        AddQuad(ToPixels(cmd.rect), Rect(src.x / w, src.y / h, src.width / w, src.height / h), rgba, tex->id);
        break;
    }
    case DrawKind::Text: {
        const GlyphAtlas::Run* run = atlas.Layout(cmd.text, cmd.fontSize, frame);
        if (!run) return;
        // Rounding the origin once moves the run as a whole and leaves the spacing between its
        // glyphs as laid out.
        const float x = std::round(cmd.rect.x), y = std::round(cmd.rect.y);
        for (const GlyphAtlas::Quad& q : run->quads) {
            // Each glyph names its own atlas page, so a run that spans pages is split into several
            // batches.
            AddQuad(Rect(x + q.rect.x, y + q.rect.y, q.rect.width, q.rect.height), q.uv, rgba, q.page);
        }
        break;
    }
    }
}

void DrawListPass::Draw(const DrawList& list, int width, int height, GlyphAtlas& atlas,
                        const TextureStore& textures, uint64_t frame) {
    const auto& cmds = list.commands();
    if (cmds.empty()) return;
    // AddCommand needs the height to flip clips, so it is set before the commands are played.
    height_ = height;
    vertices_.clear();
    batches_.clear();
    order_.resize(cmds.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    // Indices are sorted because the list is const. Depths 5, 1, 5 give the order 0, 2, 1: the
    // stable sort keeps the two equal ones as listed.
    std::stable_sort(order_.begin(), order_.end(),
                     [&](std::size_t a, std::size_t b) { return cmds[a].depth > cmds[b].depth; });
    for (std::size_t i : order_) AddCommand(cmds[i], atlas, textures, frame);
    if (vertices_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // At least doubling keeps reallocations rare: with 1000 bytes held, a need of 1200
        // allocates 2000. The storage must exist before glBufferSubData fills it.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLoc_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, sampler_);
    for (const Batch& b : batches_) {
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glDisable(GL_SCISSOR_TEST);
    // A bound sampler overrides the texture's own filtering and wrapping, so leaving it on unit 0
    // would change how later draws sample there. The scissor test is switched off above for a like
    // reason: it would also cut later clears.
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

}  // namespace platform
