/*
 * Settles a texture's path when the asset loads, then creates the renderer handle on the first
 * request that finds a renderer. The handle and the failure flag decide whether handle() tries
 * again, and both setters reset that state.
 */
#include "platform/render/Texture2D.h"

#include <filesystem>

#include "platform/content/Content.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Renderer.h"

namespace platform {

namespace {
Renderer* CurrentRenderer() {
    Engine* engine = Engine::Current();
    GuiService* gui = engine ? engine->GetService<GuiService>() : nullptr;
    return gui ? gui->renderer() : nullptr;
}
}  // namespace

void Texture2D::OnLoaded() {
    std::filesystem::path p(file);
    if (!file.empty() && p.is_relative()) {
        Engine* engine = Engine::Current();
        const Content* content = engine ? engine->GetService<Content>() : nullptr;
        if (content && !content->dir().empty()) p = std::filesystem::path(content->dir()) / p;
    }
    path_ = p.string();
}

TextureHandle Texture2D::handle() {
    // A failed attempt is remembered, so a bad file is not read again on each call.
    if (handle_ || failed_) return handle_;
    // path_ stays empty until OnLoaded has run; file is then used as given.
    const std::string& path = path_.empty() ? file : path_;
    if (path.empty() && !pixels_) return handle_;
    Renderer* renderer = CurrentRenderer();
    // Not marked as a failure, so a later call can still succeed.
    if (!renderer) return handle_;
    handle_ = pixels_ ? renderer->CreateTexture(*pixels_) : renderer->LoadTexture(path);
    failed_ = !handle_;
    return handle_;
}

void Texture2D::SetHandle(TextureHandle h) {
    handle_ = h;
    failed_ = false;
}

void Texture2D::SetPixels(std::shared_ptr<const Image> pixels) {
    pixels_ = std::move(pixels);
    // Clearing the handle makes the next handle() call upload the new pixels, which take
    // precedence over the file.
    handle_ = {};
    failed_ = false;
}

Vector2 Texture2D::size() {
    TextureHandle h = handle();
    Renderer* renderer = CurrentRenderer();
    return h && renderer ? renderer->TextureSize(h) : Vector2(0, 0);
}

}  // namespace platform
