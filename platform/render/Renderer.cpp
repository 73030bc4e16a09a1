/*
 * Owns the GL context, the framebuffer a frame is drawn into and the passes that fill it, and
 * carries a frame from clearing to the window or to a picture in memory. Create builds these in a
 * fixed order, context, target, shaders, atlas, and hands out a renderer only when all of it
 * exists, so later calls use them without checking. Draw clears the framebuffer, lets the scene
 * pass fill it and lays the draw list over the result. Present and ReadPixels take that
 * framebuffer as the last Draw left it. Calls that issue GL work make the context current first.
 */
#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/render/DrawListPass.h"
#include "platform/render/GlContext.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GpuTextures.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

struct Renderer::Impl {
    // Declared first so that it goes last: every GL object below dies while it is current.
    std::unique_ptr<GlContext> gl;
    RendererSettings settings;
    TextureStore textures;
    std::unique_ptr<GlyphAtlas> atlas;
    DrawListPass list;
    SceneRenderer scene;
    // Zero means not created yet: MakeTarget generates the names once, and the destructor skips
    // those still zero.
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0;
    int height = 0;
    uint64_t frame = 0;
    RenderStats stats;

    // This body runs before the members are destroyed, so the context made current here also
    // serves their destructors. The pointer is null when Create gave up before it had a context.
    ~Impl() {
        if (gl) gl->MakeCurrent();
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }

    // The first call generates the names; later calls give the same names new storage, so the
    // framebuffer name handed to the scene pass does not change on a resize. The new size is
    // recorded only once the framebuffer is complete.
    bool MakeTarget(int w, int h) {
        if (!fbo) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Could not create a frame of " + FormatInt(w) + " x " + FormatInt(h) + ".");
            return false;
        }
        width = w;
        height = h;
        glViewport(0, 0, w, h);
        // New storage has undefined contents, so a Present or ReadPixels before the first Draw
        // would otherwise show garbage instead of opaque black.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return true;
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    // Zero or negative sizes become 1, which keeps the storage non-empty and the aspect ratio free
    // of division by zero.
    const int w = std::max(1, settings.width);
    const int h = std::max(1, settings.height);
    std::string error;
    impl->gl = settings.window ? GlContext::OpenWindow(settings.title, w, h, error) : GlContext::OpenOffscreen(error);
    if (!impl->gl) {
        Log::Error(std::string(settings.window ? "Could not open a window to draw in: " : "Could not draw off screen: ") +
                   error + "; nothing will be drawn.");
        return nullptr;
    }
    if (!impl->MakeTarget(w, h)) return nullptr;
    if (!impl->list.Init(error) || !impl->scene.Init(error)) {
        Log::Error("Could not build the renderer's shaders: " + error + "; nothing will be drawn.");
        return nullptr;
    }
    impl->atlas = std::make_unique<GlyphAtlas>(settings.fontPath);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
bool Renderer::hasWindow() const { return impl_->gl->window() != nullptr; }
bool Renderer::fontLoaded() const { return impl_->atlas->Font(14) != nullptr; }
std::string Renderer::deviceName() const { return impl_->gl->rendererName(); }
const RenderStats& Renderer::stats() const { return impl_->stats; }

// An unchanged size returns early and keeps the pixels; a real change leaves a black frame until
// the next Draw.
bool Renderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == impl_->width && height == impl_->height) return true;
    if (SDL_Window* win = impl_->gl->window()) SDL_SetWindowSize(win, width, height);
    impl_->gl->MakeCurrent();
    return impl_->MakeTarget(width, height);
}

bool Renderer::SetFullScreen(bool fullScreen) {
    SDL_Window* win = impl_->gl->window();
    if (!win) return true;
    if (SDL_SetWindowFullscreen(win, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Could not switch the window " + std::string(fullScreen ? "to" : "out of") +
                   " full screen: " + SDL_GetError());
        return false;
    }
    // The frame may have been resized while the window was full screen, so the window takes the
    // current frame size again.
    if (!fullScreen) SDL_SetWindowSize(win, impl_->width, impl_->height);
    return true;
}

void Renderer::SetCursor(bool visible, bool locked, bool confined) {
    SDL_Window* win = impl_->gl->window();
    if (!win) return;
    // Locking wins over visibility: visible and locked together still hide the cursor.
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(win, locked || confined ? SDL_TRUE : SDL_FALSE);
}

// Serves both Render overloads; a null engine leaves out the scene. When the context cannot be
// made current, the frame number and the statistics stay those of the previous frame.
void Renderer::Draw(Engine* engine, const DrawList& list, Color clear) {
    Impl& m = *impl_;
    if (!m.gl->MakeCurrent()) return;
    ++m.frame;
    m.stats = RenderStats{};
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.width, m.height);
    // The scissor test and the depth mask also limit glClear, so state left by earlier drawing
    // could keep part of the old frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (engine) m.scene.Render(*engine, m.fbo, m.width, m.height, m.textures, m.frame, m.stats);
    // The scene pass may bind its shadow framebuffer, so the target is bound again before the list
    // is drawn.
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    m.list.Draw(list, m.width, m.height, *m.atlas, m.textures, m.frame);
    m.atlas->Evict(m.frame);
}

void Renderer::Render(const DrawList& list, Color clear) { Draw(nullptr, list, clear); }

void Renderer::Render(Engine& engine, const DrawList& list, Color clear) { Draw(&engine, list, clear); }

void Renderer::Present() {
    Impl& m = *impl_;
    if (!m.gl->window() || !m.gl->MakeCurrent()) return;
    int dw = 0, dh = 0;
    m.gl->DrawableSize(dw, dh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test too, so a leftover rectangle would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Equal sizes copy pixel for pixel; otherwise the frame is stretched over the whole drawable.
    // A 1280 x 720 frame on a 1920 x 1080 drawable grows by 1.5 both ways.
    const bool same = dw == m.width && dh == m.height;
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    m.gl->Swap();
}

void Renderer::Finish() {
    if (impl_->gl->MakeCurrent()) glFinish();
}

std::optional<Image> Renderer::ReadPixels() const {
    Impl& m = *impl_;
    if (!m.gl->MakeCurrent()) {
        Log::Error("Could not read the frame: its drawing context is gone.");
        return std::nullopt;
    }
    Image img;
    img.width = m.width;
    img.height = m.height;
    const std::size_t row = static_cast<std::size_t>(m.width) * 4;
    std::vector<uint8_t> upside(row * static_cast<std::size_t>(m.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
    // Rows are written without padding, which is what the row size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, upside.data());
    // The framebuffer's first row is the bottom one; pictures go top down.
    img.rgba.resize(upside.size());
    // With a height of 3, output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < m.height; ++y) {
        std::copy_n(upside.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(m.height - 1 - y)),
                    row, img.rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    }
    return img;
}

bool Renderer::SavePng(const std::string& path) const {
    std::optional<Image> img = ReadPixels();
    return img && WritePng(*img, path);
}

TextureHandle Renderer::LoadTexture(const std::string& path) {
    std::string error;
    std::optional<Image> img = ReadImageFile(path, error);
    if (!img) {
        Log::Error("Could not load the texture [" + path + "]: " + error);
        return {};
    }
    return CreateTexture(*img);
}

TextureHandle Renderer::CreateTexture(const Image& image) {
    if (!impl_->gl->MakeCurrent()) return {};
    return impl_->textures.Add(image);
}

void Renderer::UnloadTexture(TextureHandle texture) {
    if (!impl_->gl->MakeCurrent()) return;
    impl_->textures.Remove(texture);
}

// Without a usable font the fixed metrics answer, so layouts still get sizes. Empty text returns
// before the atlas is asked for a font.
float Renderer::TextWidth(std::string_view text, int fontSize) const {
    if (text.empty()) return 0;
    if (!impl_->atlas->Font(fontSize)) return FixedMetrics().TextWidth(text, fontSize);
    return impl_->atlas->TextWidth(text, fontSize);
}

float Renderer::LineHeight(int fontSize) const {
    if (!impl_->atlas->Font(fontSize)) return FixedMetrics().LineHeight(fontSize);
    return impl_->atlas->LineHeight(fontSize);
}

Vector2 Renderer::TextureSize(TextureHandle texture) const {
    const GpuTexture* t = impl_->textures.Find(texture);
    // A handle the store does not know measures 0 x 0.
    return t ? Vector2(static_cast<float>(t->width), static_cast<float>(t->height)) : Vector2(0, 0);
}

std::size_t Renderer::cachedTextCount() const { return impl_->atlas->cachedRuns(); }

}  // namespace platform
