#pragma once
// The OpenGL 3.3 core context every frame is drawn with: in an SDL window,
// or with no display at all through EGL on Mesa's software rasteriser. Only
// platform/render sees this header.

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class GlContext {
public:
    // A window of the given size with its context; none, with the reason.
    static std::unique_ptr<GlContext> OpenWindow(const std::string& title, int width, int height,
                                                 std::string& error);
    // A context without a display or surface; none, with the reason.
    static std::unique_ptr<GlContext> OpenOffscreen(std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Every renderer call makes its own context current first: tests keep
    // several renderers alive at once.
    bool MakeCurrent();
    SDL_Window* window() const { return window_; }
    // The window's size in pixels; zero off screen.
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    const std::string& rendererName() const { return rendererName_; }

private:
    GlContext() = default;
    bool ReadInfo(std::string& error);

    SDL_Window* window_ = nullptr;
    void* sdlContext_ = nullptr;
    bool videoInit_ = false;
    void* eglContext_ = nullptr;
    std::string rendererName_;
};

}  // namespace platform
