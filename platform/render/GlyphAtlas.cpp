/*
 * Turns UTF-8 text into textured quads. Layout looks a run up by size and text; on a miss Measure
 * walks the code points, leaves glyph pointers and pen positions in pens_, and Raster draws glyphs
 * not yet in the atlas into space found by Place. Metrics are cached apart from pixels, so
 * measuring text touches no texture. Finished runs store texture names and coordinates, which is
 * why Reset drops runs and pages together. Evict belongs after drawing, since it can invalidate
 * both.
 */
#include "platform/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 400;
constexpr int kPageSize = 1024;
constexpr std::size_t kMaxPages = 8;
// A run unused for this many frames is dropped.
constexpr uint64_t kRunFrames = 300;
constexpr std::size_t kRunLimit = 4096;
constexpr int kPad = 1;

// One code point from UTF-8; invalid bytes read as U+FFFD, one byte each.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    // Needs i < s.size(); every path moves i on, so a caller's loop ends. E2 82 AC gives 0x2000 |
    // 0x80 | 0x2C = U+20AC, while E2 82 at the end of the text gives U+FFFD twice.
    const auto b0 = static_cast<unsigned char>(s[i]);
    auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    auto bits = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[k]) & 0x3F); };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Lead bytes C0 and C1 could only encode values below 0x80, which have a one-byte form, so
    // they count as invalid.
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(i + 1)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(i + 1);
        i += 2;
        return cp;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(i + 1) << 6) | bits(i + 2);
        // Refuses overlong forms and the surrogate range; falling through consumes just the lead
        // byte.
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            i += 3;
            return cp;
        }
    }
    if ((b0 & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        char32_t cp = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(i + 1) << 12) | (bits(i + 2) << 6) | bits(i + 3);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            i += 4;
            return cp;
        }
    }
    ++i;
    return 0xFFFD;
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Could not start the font system: ") + TTF_GetError());
        return;
    }
    ttfInit_ = true;
    Font(14);  // reports a missing font at start rather than at the first text
}

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfInit_) TTF_Quit();
}

TTF_Font* GlyphAtlas::Font(int size) const {
    size = std::clamp(size, kMinFontSize, kMaxFontSize);
    // The cache comes before the failure flag: sizes already open go on working after another size
    // fails, but no new size is tried.
    if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
    if (fontFailed_ || !ttfInit_) return nullptr;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), size);
    if (!f) {
        // Logged once: without the font every run falls back to fixed metrics and draws no text.
        fontFailed_ = true;
        Log::Error("Could not open the font [" + fontPath_ + "]: " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    fonts_.emplace(size, f);
    return f;
}

GlyphAtlas::Glyph* GlyphAtlas::GlyphOf(int size, char32_t cp) const {
    size = std::clamp(size, kMinFontSize, kMaxFontSize);
    // Size in the high half, code point in the low: size 14 with 'A' gives 0x0000000E00000041. The
    // size is clamped first, so out-of-range sizes share the entries of the nearest limit.
    const uint64_t key = (static_cast<uint64_t>(size) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    Glyph g;
    int minY = 0, maxY = 0;
    // A glyph without metrics is cached with zero advance and extents, so it takes no width and
    // isn't queried again.
    if (TTF_GlyphMetrics32(font, cp, &g.minX, &g.maxX, &minY, &maxY, &g.advance) != 0) g = Glyph{};
    g.cp = cp;
    // The pointer stays good as the map grows, because unordered_map doesn't move its elements on
    // a rehash; pens_ and Layout depend on that.
    return &glyphs_.emplace(key, g).first->second;
}

// The width covers ink as well as advances. One glyph with minX -2, maxX 7 and advance 8 gives
// left -2, right 8, xstart 2 and width 10. Each call overwrites pens_, so Layout must use it
// before anything else measures. Without a font no glyph is found and the width is 0.
float GlyphAtlas::Measure(std::string_view text, int size, int& xstart) const {
    pens_.clear();
    int pen = 0, left = 0, right = 0;
    for (std::size_t i = 0; i < text.size();) {
        Glyph* g = GlyphOf(size, NextCodePoint(text, i));
        if (!g) continue;
        pens_.emplace_back(g, pen);
        left = std::min(left, pen + g->minX);
        right = std::max(right, pen + g->maxX);
        pen += g->advance;
    }
    right = std::max(right, pen);
    xstart = -left;
    return static_cast<float>(right - left);
}

float GlyphAtlas::TextWidth(std::string_view text, int size) const {
    int xstart = 0;
    return Measure(text, size, xstart);
}

float GlyphAtlas::LineHeight(int size) const {
    TTF_Font* f = Font(size);
    // The larger of the two keeps lines from overlapping when a font's line skip is smaller than
    // its height.
    return f ? static_cast<float>(std::max(TTF_FontHeight(f), TTF_FontLineSkip(f))) : 0.0f;
}

// Leaves the new texture bound. Adding to pages_ may move the existing entries, so a Page
// reference or pointer taken earlier must not be used afterwards.
GlyphAtlas::Page& GlyphAtlas::NewPage() {
    Page p;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    std::vector<uint8_t> zero(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
    // The page's first texels are white: the fills' texel.
    for (int y = 0; y < 2; ++y) zero[static_cast<std::size_t>(y) * kPageSize] = zero[static_cast<std::size_t>(y) * kPageSize + 1] = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kPageSize, kPageSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    // Coverage reads as white with that alpha, so text and fills share the quad shader.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The first shelf starts at x = 3, past the two white texels and one texel of padding.
    p.shelfX = 2 + kPad;
    pages_.push_back(p);
    return pages_.back();
}

GLuint GlyphAtlas::whitePage() {
    if (pages_.empty()) NewPage();
    return pages_.front().texture;
}

Rect GlyphAtlas::whiteUv() const {
    const float c = 1.0f / kPageSize;
    // The centre of texel (0, 0) with no extent, so a whole fill samples that one white texel.
    return Rect(c * 0.5f, c * 0.5f, 0, 0);
}

// Fills shelves from left to right in the last page; earlier pages aren't searched again. On a new
// page a 12x20 glyph lands at (3, 1) and leaves shelfX 16 and shelfHeight 21; the next shelf then
// has shelfY 22 and its glyphs start at y = 23.
bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
    if (pages_.empty()) NewPage();
    Page* p = &pages_.back();
    if (p->shelfX + w + kPad > kPageSize) {
        p->shelfY += p->shelfHeight + kPad;
        p->shelfX = kPad;
        p->shelfHeight = 0;
    }
    // Not enough height left: go on in a new page, whose own shelf values are used from here.
    if (p->shelfY + h + kPad > kPageSize) p = &NewPage();
    x = p->shelfX;
    y = p->shelfY + kPad;
    p->shelfX += w + kPad;
    p->shelfHeight = std::max(p->shelfHeight, h + kPad);
    page = p;
    return true;
}

bool GlyphAtlas::Raster(TTF_Font* font, Glyph& g) {
    // Set before anything can fail, so a glyph that can't be drawn isn't retried for each run. Its
    // empty ink rectangle makes Layout skip it.
    g.rastered = true;
    g.ink = Rect();
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, g.cp, SDL_Color{255, 255, 255, 255});
    if (!s) return false;
    // In this format alpha is the top byte of each 32-bit pixel, whatever the machine's byte
    // order, which the shift by 24 relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (!argb) return false;
    SDL_LockSurface(argb);
    auto alpha = [&](int x, int y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
        return static_cast<uint8_t>(row[x] >> 24);
    };
    // An inverted box: x1 stays -1 when no pixel has coverage, as for a space, and such a glyph
    // takes no atlas room.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alpha(x, y) == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    bool placed = true;
    if (x1 >= 0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        Page* page = nullptr;
        int px = 0, py = 0;
        placed = Place(w, h, page, px, py);
        if (placed) {
            std::vector<uint8_t> cover(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) cover[static_cast<std::size_t>(y * w + x)] = alpha(x0 + x, y0 + y);
            }
            glBindTexture(GL_TEXTURE_2D, page->texture);
            // Rows are w bytes with no padding. With GL's default alignment of 4, a glyph 7 wide
            // would be read as 8 bytes a row and come out sheared.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w, h, GL_RED, GL_UNSIGNED_BYTE, cover.data());
            // The glyph's surface puts the pen right of any left overhang.
            const int origin = std::max(0, -g.minX);
            g.ink = Rect(static_cast<float>(x0 - origin), static_cast<float>(y0), static_cast<float>(w),
                         static_cast<float>(h));
            const float inv = 1.0f / kPageSize;
            g.uv = Rect(static_cast<float>(px) * inv, static_cast<float>(py) * inv, static_cast<float>(w) * inv,
                        static_cast<float>(h) * inv);
            g.page = page->texture;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return placed;
}

const GlyphAtlas::Run* GlyphAtlas::Layout(std::string_view text, int size, uint64_t frame) {
    key_ = FormatInt(size);
    // The separator keeps size 1 with text "2a" apart from size 12 with text "a".
    key_.push_back('\x1f');
    key_ += text;
    if (auto it = runs_.find(key_); it != runs_.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    TTF_Font* font = Font(size);
    if (!font) return nullptr;
    int xstart = 0;
    Measure(text, size, xstart);
    Run run;
    run.lastUsed = frame;
    for (const auto& [g, pen] : pens_) {
        // First use, or first use since Reset. Raster changes the cached glyph itself, so other
        // runs of this size share the result.
        if (!g->rastered) Raster(font, *g);
        if (g->ink.width <= 0) continue;
        Quad q;
        // xstart shifts the run so that its leftmost extent falls at 0: a first glyph with ink at
        // -2 and xstart 2 starts at x = 0.
        q.rect = Rect(static_cast<float>(xstart + pen) + g->ink.x, g->ink.y, g->ink.width, g->ink.height);
        q.uv = g->uv;
        q.page = g->page;
        run.quads.push_back(q);
    }
    return &runs_.emplace(key_, std::move(run)).first->second;
}

// A run last used in frame 100 survives frame 400 and goes in frame 401. Above the run limit all
// runs go, even those just drawn, so pointers from Layout must not be kept across this call.
void GlyphAtlas::Evict(uint64_t frame) {
    const bool full = runs_.size() > kRunLimit;
    for (auto it = runs_.begin(); it != runs_.end();) {
        if (full || it->second.lastUsed + kRunFrames < frame) {
            it = runs_.erase(it);
        } else {
            ++it;
        }
    }
    // Checked here and not in Place, so a frame may exceed the page limit without losing textures
    // its quads still name.
    if (pages_.size() > kMaxPages) Reset();
}

void GlyphAtlas::Reset() {
    runs_.clear();
    // The metrics stay valid and are kept; just the pixels must be drawn again, into new pages.
    for (auto& [key, g] : glyphs_) g.rastered = false;
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    pages_.clear();
}

}  // namespace platform
