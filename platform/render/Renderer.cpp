#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>
#include <system_error>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 400;
// A rendered text run unused for this many frames is dropped.
constexpr uint64_t kTextCacheFrames = 300;
constexpr std::size_t kTextCacheLimit = 4096;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Edges are rounded on their own so that neighbouring rectangles meet.
SDL_Rect ToPixels(Rect r) {
    int x0 = static_cast<int>(std::lround(r.x));
    int y0 = static_cast<int>(std::lround(r.y));
    int x1 = static_cast<int>(std::lround(r.x + r.width));
    int y1 = static_cast<int>(std::lround(r.y + r.height));
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

std::string SdlError() { return SDL_GetError(); }

}  // namespace

std::array<uint8_t, 4> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::optional<Image> ReadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Could not read the image [" + path + "]: " + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Could not read the image [" + path + "]: " + SdlError());
        return std::nullopt;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + img.width * 4, img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * img.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

struct Renderer::Impl {
    RendererSettings settings;
    bool videoInit = false;
    bool ttfInit = false;
    SDL_Window* window = nullptr;
    SDL_Surface* stub = nullptr;  // the off-screen renderer's own surface; frames go to `target`
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    int width = 0;
    int height = 0;

    mutable std::map<int, TTF_Font*> fonts;
    mutable bool fontFailed = false;

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> textCache;
    std::string textKey;  // kept between lookups so that a hit allocates nothing
    uint64_t frame = 0;
    std::vector<std::size_t> drawOrder;  // kept between frames for the same reason

    struct TextureEntry {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
    };
    std::unordered_map<uint32_t, TextureEntry> textures;
    uint32_t nextTexture = 1;

    ~Impl() {
        for (auto& [k, e] : textCache) SDL_DestroyTexture(e.texture);
        for (auto& [k, e] : textures) SDL_DestroyTexture(e.texture);
        if (target) SDL_DestroyTexture(target);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (stub) SDL_FreeSurface(stub);
        for (auto& [size, f] : fonts) TTF_CloseFont(f);
        if (ttfInit) TTF_Quit();
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    TTF_Font* Font(int size) const {
        size = std::clamp(size, kMinFontSize, kMaxFontSize);
        if (auto it = fonts.find(size); it != fonts.end()) return it->second;
        if (fontFailed || !ttfInit) return nullptr;
        TTF_Font* f = TTF_OpenFont(settings.fontPath.c_str(), size);
        if (!f) {
            // Logged once: without the font every run falls back to fixed metrics and draws no text.
            fontFailed = true;
            Log::Error("Could not open the font [" + settings.fontPath + "]: " + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
        fonts.emplace(size, f);
        return f;
    }

    bool MakeTarget(int w, int h) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) {
            Log::Error("Could not create a frame of " + FormatInt(w) + " x " + FormatInt(h) + ": " + SdlError());
            return false;
        }
        if (target) SDL_DestroyTexture(target);
        target = t;
        width = w;
        height = h;
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        return true;
    }

    const TextEntry* Text(const std::string& text, int size) {
        std::string& key = textKey;
        key = FormatInt(size);
        key.push_back('\x1f');
        key += text;
        if (auto it = textCache.find(key); it != textCache.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* font = Font(size);
        if (!font) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        int w = s->w, h = s->h;
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        auto [it, added] = textCache.emplace(key, TextEntry{t, w, h, frame});
        return &it->second;
    }

    void EvictText() {
        bool full = textCache.size() > kTextCacheLimit;
        for (auto it = textCache.begin(); it != textCache.end();) {
            if (full || it->second.lastUsed + kTextCacheFrames < frame) {
                SDL_DestroyTexture(it->second.texture);
                it = textCache.erase(it);
            } else {
                ++it;
            }
        }
    }

    void SetColor(Color c) { SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

    void Draw(const DrawCommand& cmd) {
        if (cmd.clipped) {
            SDL_Rect clip = ToPixels(cmd.clip);
            if (clip.w <= 0 || clip.h <= 0) return;
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, nullptr);
        }
        switch (cmd.kind) {
        case DrawKind::FillRect: {
            SDL_Rect r = ToPixels(cmd.rect);
            SetColor(cmd.color);
            SDL_RenderFillRect(renderer, &r);
            break;
        }
        case DrawKind::RectOutline: {
            SDL_Rect r = ToPixels(cmd.rect);
            int t = std::max(1, static_cast<int>(std::lround(cmd.thickness)));
            t = std::min({t, (r.w + 1) / 2, (r.h + 1) / 2});
            SetColor(cmd.color);
            SDL_Rect sides[4] = {{r.x, r.y, r.w, t},
                                 {r.x, r.y + r.h - t, r.w, t},
                                 {r.x, r.y + t, t, r.h - 2 * t},
                                 {r.x + r.w - t, r.y + t, t, r.h - 2 * t}};
            for (const SDL_Rect& s : sides) {
                if (s.w > 0 && s.h > 0) SDL_RenderFillRect(renderer, &s);
            }
            break;
        }
        case DrawKind::TexturedQuad: {
            auto it = textures.find(cmd.texture.id);
            if (it == textures.end()) return;
            const TextureEntry& e = it->second;
            SDL_Rect src = ToPixels(Rect(cmd.uv.x * static_cast<float>(e.w), cmd.uv.y * static_cast<float>(e.h),
                                         cmd.uv.width * static_cast<float>(e.w),
                                         cmd.uv.height * static_cast<float>(e.h)));
            src.w = std::max(src.w, 1);
            src.h = std::max(src.h, 1);
            SDL_Rect dst = ToPixels(cmd.rect);
            SDL_SetTextureColorMod(e.texture, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
            SDL_SetTextureAlphaMod(e.texture, ToByte(cmd.color.a));
            SDL_RenderCopy(renderer, e.texture, &src, &dst);
            break;
        }
        case DrawKind::Text: {
            const TextEntry* e = Text(cmd.text, cmd.fontSize);
            if (!e) return;
            SDL_Rect dst{static_cast<int>(std::lround(cmd.rect.x)), static_cast<int>(std::lround(cmd.rect.y)), e->w,
                         e->h};
            SDL_SetTextureColorMod(e->texture, ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b));
            SDL_SetTextureAlphaMod(e->texture, ToByte(cmd.color.a));
            SDL_RenderCopy(renderer, e->texture, nullptr, &dst);
            break;
        }
        }
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    int w = std::max(1, settings.width);
    int h = std::max(1, settings.height);

    if (settings.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("Could not start the video system: " + SdlError());
            return nullptr;
        }
        impl->videoInit = true;
        impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_SHOWN);
        if (!impl->window) {
            Log::Error("Could not open a window: " + SdlError());
            return nullptr;
        }
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_TARGETTEXTURE);
    } else {
        // The software renderer needs no display; frames go to a target texture
        // so that a resize keeps the renderer and its textures.
        impl->stub = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!impl->stub) {
            Log::Error("Could not create an off-screen surface: " + SdlError());
            return nullptr;
        }
        impl->renderer = SDL_CreateSoftwareRenderer(impl->stub);
    }
    if (!impl->renderer) {
        Log::Error("Could not create a renderer: " + SdlError());
        return nullptr;
    }
    if (!impl->MakeTarget(w, h)) return nullptr;

    if (TTF_Init() != 0) {
        Log::Error(std::string("Could not start the font system: ") + TTF_GetError());
    } else {
        impl->ttfInit = true;
        impl->Font(14);  // reports a missing font at start rather than at the first text
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
bool Renderer::hasWindow() const { return impl_->window != nullptr; }
bool Renderer::fontLoaded() const { return impl_->Font(14) != nullptr; }

bool Renderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == impl_->width && height == impl_->height) return true;
    if (impl_->window) SDL_SetWindowSize(impl_->window, width, height);
    return impl_->MakeTarget(width, height);
}

bool Renderer::SetFullScreen(bool fullScreen) {
    if (!impl_->window) return true;
    if (SDL_SetWindowFullscreen(impl_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Error("Could not switch the window " + std::string(fullScreen ? "to" : "out of") +
                   " full screen: " + SdlError());
        return false;
    }
    if (!fullScreen) SDL_SetWindowSize(impl_->window, impl_->width, impl_->height);
    return true;
}

void Renderer::SetCursor(bool visible, bool locked, bool confined) {
    if (!impl_->window) return;
    SDL_ShowCursor(visible && !locked ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(impl_->window, locked || confined ? SDL_TRUE : SDL_FALSE);
}

void Renderer::Render(const DrawList& list, Color clear) {
    Impl& m = *impl_;
    ++m.frame;
    SDL_SetRenderTarget(m.renderer, m.target);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    m.SetColor(clear);
    SDL_RenderClear(m.renderer);
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);

    const auto& cmds = list.commands();
    std::vector<std::size_t>& order = m.drawOrder;
    order.resize(cmds.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return cmds[a].depth > cmds[b].depth; });
    for (std::size_t i : order) m.Draw(cmds[i]);
    SDL_RenderSetClipRect(m.renderer, nullptr);
    m.EvictText();
}

void Renderer::Present() {
    Impl& m = *impl_;
    if (!m.window) return;
    SDL_SetRenderTarget(m.renderer, nullptr);
    SDL_RenderCopy(m.renderer, m.target, nullptr, nullptr);
    SDL_RenderPresent(m.renderer);
    SDL_SetRenderTarget(m.renderer, m.target);
}

std::optional<Image> Renderer::ReadPixels() const {
    Impl& m = *impl_;
    Image img;
    img.width = m.width;
    img.height = m.height;
    img.rgba.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height) * 4);
    SDL_SetRenderTarget(m.renderer, m.target);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), m.width * 4) != 0) {
        Log::Error("Could not read the frame: " + SdlError());
        return std::nullopt;
    }
    return img;
}

bool Renderer::SavePng(const std::string& path) const {
    std::optional<Image> img = ReadPixels();
    if (!img) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img->rgba.data(), img->width, img->height, 32, img->width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Could not save the frame to [" + path + "]: " + SdlError());
        return false;
    }
    // Written beside the old file and renamed over it, so a failed save leaves the old one whole.
    std::string temp = path + ".tmp";
    int rc = IMG_SavePNG(s, temp.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Could not save the frame to [" + path + "]: " + IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Error("Could not save the frame to [" + path + "]: " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

TextureHandle Renderer::LoadTexture(const std::string& path) {
    Impl& m = *impl_;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("Could not load the texture [" + path + "]: " + IMG_GetError());
        return {};
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(m.renderer, s);
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!t) {
        Log::Error("Could not load the texture [" + path + "]: " + SdlError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    uint32_t id = m.nextTexture++;
    m.textures.emplace(id, Impl::TextureEntry{t, w, h});
    return TextureHandle{id};
}

void Renderer::UnloadTexture(TextureHandle texture) {
    auto it = impl_->textures.find(texture.id);
    if (it == impl_->textures.end()) return;
    SDL_DestroyTexture(it->second.texture);
    impl_->textures.erase(it);
}

float Renderer::TextWidth(std::string_view text, int fontSize) const {
    if (text.empty()) return 0;
    TTF_Font* f = impl_->Font(fontSize);
    if (!f) return FixedMetrics().TextWidth(text, fontSize);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return FixedMetrics().TextWidth(text, fontSize);
    return static_cast<float>(w);
}

float Renderer::LineHeight(int fontSize) const {
    TTF_Font* f = impl_->Font(fontSize);
    if (!f) return FixedMetrics().LineHeight(fontSize);
    return static_cast<float>(std::max(TTF_FontHeight(f), TTF_FontLineSkip(f)));
}

Vector2 Renderer::TextureSize(TextureHandle texture) const {
    auto it = impl_->textures.find(texture.id);
    if (it == impl_->textures.end()) return {0, 0};
    return {static_cast<float>(it->second.w), static_cast<float>(it->second.h)};
}

std::size_t Renderer::cachedTextCount() const { return impl_->textCache.size(); }

}  // namespace platform
