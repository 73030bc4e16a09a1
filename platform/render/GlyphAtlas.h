#pragma once
// Text from one TrueType font: every glyph of every size is rasterised once
// into shared atlas pages; a text run is laid out once into glyph quads and
// kept while it stays on screen. Measuring and drawing use the same metrics,
// so what the interface measures is what it gets. Only platform/render sees
// this header.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class GlyphAtlas {
public:
    struct Quad {
        Rect rect;  // pixels, relative to the run's top left
        Rect uv;    // normalised in its page
        GLuint page = 0;
    };
    struct Run {
        std::vector<Quad> quads;
        uint64_t lastUsed = 0;
    };

    explicit GlyphAtlas(std::string fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The font at that size; none (said once in the log) when the font does not load.
    TTF_Font* Font(int size) const;

    float TextWidth(std::string_view text, int size) const;
    float LineHeight(int size) const;
    // The laid-out run, made on first use; none without a font.
    const Run* Layout(std::string_view text, int size, uint64_t frame);
    // Drops runs unused for a while, and starts the atlas over when it grew
    // too large; called once a frame is drawn.
    void Evict(uint64_t frame);
    std::size_t cachedRuns() const { return runs_.size(); }

    // A white texel for fills, in the first page: fills and text share one texture.
    GLuint whitePage();
    Rect whiteUv() const;

private:
    struct Glyph {
        char32_t cp = 0;
        int minX = 0, maxX = 0, advance = 0;
        bool rastered = false;
        Rect ink;  // relative to the pen on the line's top
        Rect uv;
        GLuint page = 0;
    };
    struct Page {
        GLuint texture = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };

    Glyph* GlyphOf(int size, char32_t cp) const;
    bool Raster(TTF_Font* font, Glyph& g);
    bool Place(int w, int h, Page*& page, int& x, int& y);
    Page& NewPage();
    void Reset();
    // Pen positions, the run's width and its left overhang.
    float Measure(std::string_view text, int size, int& xstart) const;

    std::string fontPath_;
    bool ttfInit_ = false;
    mutable bool fontFailed_ = false;
    mutable std::unordered_map<int, TTF_Font*> fonts_;
    mutable std::unordered_map<uint64_t, Glyph> glyphs_;
    mutable std::vector<std::pair<Glyph*, int>> pens_;
    std::vector<Page> pages_;
    std::unordered_map<std::string, Run> runs_;
    std::string key_;  // kept between lookups so that a hit allocates nothing
};

}  // namespace platform
