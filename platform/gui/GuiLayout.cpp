// The automatic layout: the layout pass records every laid-out control and
// group with its smallest and preferred size; at the end of that pass each
// tree is measured (widths first, then heights, since wrapped text needs its
// width) and placed. Later passes walk the same trees in call order and hand
// each control its rectangle.

#include <algorithm>
#include <cmath>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiState.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace platform::gui {

using detail::ContextState;
using detail::LayoutEntry;
using detail::LayoutRoot;
using detail::Resolve;

namespace {

// Far above the 1 that other entries use. Distribute compares it with the largest stretch found,
// so flexible spaces take all leftover room from ordinary stretching entries beside them.
constexpr float kFlexibleWeight = 10000;

ContextState& S() { return Ctx().state(); }

bool Measuring(const ContextState& s) { return s.passType == EventType::Layout; }

// The options of one direction: a fixed size, a minimum, a maximum and stretching.
struct SizeOptions {
    LayoutOption::Type fixed, min, max, expand;
};

// Options apply in the order given, so a later one adjusts what earlier ones left. The results are
// the smallest size, the preferred size, the limit for stretching and the stretch weight.
void ApplySizeOptions(const LayoutEntry& e, const SizeOptions& types, float& min, float& max, float& cap,
                      float& stretch) {
    for (const LayoutOption& o : e.options) {
        if (o.type == types.fixed) {
            // The cap is fixed too, so an expand option that follows can set stretch again without
            // making the entry any larger.
            min = max = cap = o.value;
            stretch = 0;
        } else if (o.type == types.min) {
            // Raising the minimum pulls the preferred size along: 40 to 70 with a minimum of 100
            // becomes 100 to 100.
            min = o.value;
            max = std::max(max, o.value);
        } else if (o.type == types.max) {
            cap = o.value;
            // The maximum also lowers the minimum, so min stays at or below max: 50 to 80 with a
            // maximum of 40 becomes 40 to 40.
            max = std::min(max, o.value);
            min = std::min(min, o.value);
        } else if (o.type == types.expand) {
            stretch = o.value != 0 ? 1 : 0;
        }
    }
}

void ApplyWidthOptions(LayoutEntry& e) {
    using T = LayoutOption::Type;
    ApplySizeOptions(e, {T::Width, T::MinWidth, T::MaxWidth, T::ExpandWidth}, e.minW, e.maxW, e.capW, e.stretchW);
}

void ApplyHeightOptions(LayoutEntry& e) {
    using T = LayoutOption::Type;
    ApplySizeOptions(e, {T::Height, T::MinHeight, T::MaxHeight, T::ExpandHeight}, e.minH, e.maxH, e.capH, e.stretchH);
}

// One direction of the layout, so that widths and heights share the arithmetic.
struct Axis {
    // True for widths and left/right, false for heights and top/bottom.
    bool horizontal;
    float& Min(LayoutEntry& e) const { return horizontal ? e.minW : e.minH; }
    float& Max(LayoutEntry& e) const { return horizontal ? e.maxW : e.maxH; }
    float Cap(const LayoutEntry& e) const { return horizontal ? e.capW : e.capH; }
    float Stretch(const LayoutEntry& e) const { return horizontal ? e.stretchW : e.stretchH; }
    float Before(const LayoutEntry& e) const { return horizontal ? e.margin.left : e.margin.top; }
    float After(const LayoutEntry& e) const { return horizontal ? e.margin.right : e.margin.bottom; }
    float PadBefore(const LayoutEntry& e) const { return horizontal ? e.padding.left : e.padding.top; }
    float Pad(const LayoutEntry& e) const { return horizontal ? e.padding.horizontal() : e.padding.vertical(); }
    // Does a group stack its children along this axis?
    bool Stacks(const LayoutEntry& g) const { return horizontal != g.vertical; }
};

// Neighbouring margins overlap: the gap between two entries is the larger of the two.
float StackedMargins(const std::vector<std::unique_ptr<LayoutEntry>>& children, const Axis& ax) {
    if (children.empty()) return 0;
    float total = ax.Before(*children.front()) + ax.After(*children.back());
    for (std::size_t i = 1; i < children.size(); ++i) {
        total += std::max(ax.After(*children[i - 1]), ax.Before(*children[i]));
    }
    return total;
}

// Needs the children's sizes on this axis to be measured already. Along the stacking axis sizes
// add up; across it the largest child with its margins decides. Results are assigned afresh, so
// the same group can be measured again at another width.
void MeasureGroup(LayoutEntry& g, const Axis& ax) {
    float mn = 0, mx = 0, stretch = 0;
    if (ax.Stacks(g)) {
        for (auto& c : g.children) {
            mn += ax.Min(*c);
            mx += ax.Max(*c);
        }
        float m = StackedMargins(g.children, ax);
        mn += m;
        mx += m;
    } else {
        for (auto& c : g.children) {
            float m = ax.Before(*c) + ax.After(*c);
            mn = std::max(mn, ax.Min(*c) + m);
            mx = std::max(mx, ax.Max(*c) + m);
        }
    }
    for (auto& c : g.children) {
        // One stretching child makes the whole group stretch, but only with weight 1. A flexible
        // space inside a nested group thus gives that group no advantage over its stretching
        // neighbours.
        if (ax.Stretch(*c) > 0) stretch = 1;
    }
    ax.Min(g) = mn + ax.Pad(g);
    ax.Max(g) = mx + ax.Pad(g);
    // The group's own options come last because they override what the children asked for.
    // Resetting the cap first keeps a repeated measurement from starting at an old limit.
    if (ax.horizontal) {
        g.stretchW = stretch;
        g.capW = detail::kUnbounded;
        ApplyWidthOptions(g);
    } else {
        g.stretchH = stretch;
        g.capH = detail::kUnbounded;
        ApplyHeightOptions(g);
    }
}

// Sizes along a group's stacking axis: between smallest and preferred when
// room is short, leftover room shared equally by the stretching entries.
std::vector<float> Distribute(std::vector<std::unique_ptr<LayoutEntry>>& children, float room, const Axis& ax) {
    std::vector<float> sizes(children.size());
    float sumMin = 0, sumMax = 0, top = 0, weight = 0;
    for (auto& c : children) {
        sumMin += ax.Min(*c);
        sumMax += ax.Max(*c);
        top = std::max(top, ax.Stretch(*c));
    }
    // Only the strongest stretchers share: flexible spaces, when there are any.
    auto share = [&](const LayoutEntry& c) { return top > 0 && ax.Stretch(c) == top ? 1.0f : 0.0f; };
    for (auto& c : children) weight += share(*c);
    for (std::size_t i = 0; i < children.size(); ++i) {
        LayoutEntry& c = *children[i];
        if (room <= sumMin) {
            // Entries do not shrink below their minimum, so the group overflows instead.
            sizes[i] = ax.Min(c);
        } else if (room <= sumMax) {
            // Everyone gets the same fraction of the way from smallest to preferred. Minimums 20
            // and 40 with preferred sizes 60 and 80 in room 100 give t = 40 / 80, so 40 and 60.
            // The divisor is positive because room lies above sumMin and at most at sumMax.
            float t = (room - sumMin) / (sumMax - sumMin);
            sizes[i] = ax.Min(c) + t * (ax.Max(c) - ax.Min(c));
        } else {
            float extra = room - sumMax;
            float part = weight > 0 ? extra * share(c) / weight : 0;
            // Each share is limited by the entry's cap, and what a cap cuts off stays empty
            // instead of going to the others. With 60 left over and two equal stretchers, each
            // gets 30, or less if capped.
            sizes[i] = std::min(ax.Max(c) + part, std::max(ax.Max(c), ax.Cap(c)));
        }
    }
    return sizes;
}

// Touches one axis only, so the x and width set earlier survive while the heights are placed.
void SetRect(LayoutEntry& e, const Axis& ax, float pos, float size) {
    if (ax.horizontal) {
        e.rect.x = pos;
        e.rect.width = size;
    } else {
        e.rect.y = pos;
        e.rect.height = size;
    }
}

void Place(LayoutEntry& e, const Axis& ax, float pos, float size);

// Children are positioned in the same coordinates as pos, not relative to the group, so their
// rectangles can be handed out as they are.
void PlaceChildren(LayoutEntry& g, const Axis& ax, float pos, float size) {
    float room = size - ax.Pad(g);
    if (ax.Stacks(g)) {
        std::vector<float> sizes = Distribute(g.children, room - StackedMargins(g.children, ax), ax);
        float p = pos + ax.PadBefore(g);
        for (std::size_t i = 0; i < g.children.size(); ++i) {
            LayoutEntry& c = *g.children[i];
            // These gaps must match StackedMargins, which was subtracted from the room; otherwise
            // the last child would miss the far edge.
            p += i == 0 ? ax.Before(c) : std::max(ax.After(*g.children[i - 1]), ax.Before(c));
            Place(c, ax, p, sizes[i]);
            p += sizes[i];
        }
    } else {
        for (auto& cp : g.children) {
            LayoutEntry& c = *cp;
            float avail = room - ax.Before(c) - ax.After(c);
            float limit = ax.Stretch(c) > 0 ? ax.Cap(c) : ax.Max(c);
            // Across the stacking axis a child grows to its preferred size, or to its cap if it
            // stretches, but stays at least at its minimum. With 200 available, a preferred size
            // of 80 gives 80, or 200 when stretching without a cap.
            float s = std::max(ax.Min(c), std::min(avail, limit));
            Place(c, ax, pos + ax.PadBefore(g) + ax.Before(c), s);
        }
    }
}

void MeasureWidth(LayoutEntry& e);
void MeasureHeight(LayoutEntry& e);
void FinishScrollView(LayoutEntry& e);

// Works from the leaves up, since MeasureGroup reads the children's results.
void MeasureWidth(LayoutEntry& e) {
    switch (e.kind) {
    case LayoutEntry::Kind::Leaf: return;  // known since the control was recorded
    case LayoutEntry::Kind::ScrollView:
        MeasureWidth(*e.content);
        // Only a bar that is always shown counts here. Whether another one is needed depends on
        // the height, which is not known yet.
        e.maxW = e.content->maxW + (e.alwaysV ? e.barW : 0) + e.padding.horizontal();
        // A scroll view can be squeezed far below its content, down to twice the bar's thickness,
        // or to its preferred width if that is smaller.
        e.minW = std::min(e.maxW, 2 * e.barW);
        e.stretchW = 1;
        e.capW = detail::kUnbounded;
        ApplyWidthOptions(e);
        return;
    case LayoutEntry::Kind::Group:
        for (auto& c : e.children) MeasureWidth(*c);
        MeasureGroup(e, Axis{true});
        return;
    }
}

// The scroll view's content width for a visible width, and whether it overflows.
float ContentWidth(LayoutEntry& e, float visibleW) { return std::max(visibleW, e.content->minW); }

// Requires the widths to be placed first: wrapped leaves and scroll views read rect.width.
void MeasureHeight(LayoutEntry& e) {
    switch (e.kind) {
    case LayoutEntry::Kind::Leaf:
        if (e.wrap && e.wrapStyle) {
            // Replaces the height recorded from the unwrapped size with the height at the final
            // width. The options are then applied again, because this assignment overwrote their
            // effect.
            e.minH = e.maxH = Ctx().CalcHeight(*e.wrapStyle, e.wrapContent, e.rect.width);
            e.capH = detail::kUnbounded;
            ApplyHeightOptions(e);
        }
        return;
    case LayoutEntry::Kind::ScrollView: {
        float visW = std::max(0.0f, e.rect.width - (e.alwaysV ? e.barW : 0));
        float cw = ContentWidth(e, visW);
        // The content needs its own widths before it can be measured. It starts at 0 because a
        // scroll view's content has its own coordinates.
        Place(*e.content, Axis{true}, 0, cw);
        MeasureHeight(*e.content);
        bool hbar = e.alwaysH || e.content->minW > visW;
        // The view prefers to show the content's full smallest height, plus the horizontal bar if
        // one is expected.
        e.maxH = e.content->minH + (hbar ? e.barH : 0);
        e.minH = std::min(e.maxH, 2 * e.barH);
        e.stretchH = 1;
        e.capH = detail::kUnbounded;
        ApplyHeightOptions(e);
        return;
    }
    case LayoutEntry::Kind::Group:
        for (auto& c : e.children) MeasureHeight(*c);
        MeasureGroup(e, Axis{false});
        return;
    }
}

void Place(LayoutEntry& e, const Axis& ax, float pos, float size) {
    SetRect(e, ax, pos, size);
    if (e.kind == LayoutEntry::Kind::Group) {
        PlaceChildren(e, ax, pos, size);
    } else if (e.kind == LayoutEntry::Kind::ScrollView && !ax.horizontal) {
        FinishScrollView(e);
    }
}

// With the view's rectangle known: which bars it needs, and the content laid
// out in view coordinates at the width they leave.
void FinishScrollView(LayoutEntry& e) {
    LayoutEntry& c = *e.content;
    float W = e.rect.width, H = e.rect.height;
    bool vbar = e.alwaysV;
    float cw = 0, visH = H;
    // The bars depend on each other: a vertical bar narrows the content, which can make wrapped
    // text taller or call for a horizontal bar, which in turn takes height. In a view 200 wide
    // with a 12 wide bar, overflowing content is laid out at 200 first, then again at 188. The
    // loop stops once the choice holds, and after two rounds at the latest.
    for (int round = 0; round < 2; ++round) {
        float visW = std::max(0.0f, W - (vbar ? e.barW : 0));
        cw = ContentWidth(e, visW);
        Place(c, Axis{true}, 0, cw);
        MeasureHeight(c);
        bool hbar = e.alwaysH || cw > visW;
        visH = std::max(0.0f, H - (hbar ? e.barH : 0));
        bool needV = e.alwaysV || c.minH > visH;
        if (needV == vbar) break;
        vbar = needV;
    }
    // Content shorter than the view is stretched to the visible height, so flexible spaces inside
    // it have room to work.
    float ch = std::max(visH, c.minH);
    Place(c, Axis{false}, 0, ch);
    // BeginScrollView passes this on as the size of the scrollable content in later passes.
    e.viewSize = Vector2(cw, ch);
}

// The order is essential: all widths are measured and placed before any height is measured, since
// wrapped text and scroll views need their final width.
void ComputeRoot(LayoutRoot& r) {
    LayoutEntry& g = *r.group;
    MeasureWidth(g);
    // A fitting root grows to its content's minimum but does not shrink: an area 200 wide with
    // content needing 260 becomes 260.
    float w = r.fitContent ? std::max(r.area.width, g.minW) : r.area.width;
    Place(g, Axis{true}, r.area.x, w);
    MeasureHeight(g);
    float h = r.fitContent ? std::max(r.area.height, g.minH) : r.area.height;
    Place(g, Axis{false}, r.area.y, h);
    // Window reads the grown size back from here in the later passes.
    if (r.fitContent) {
        r.area.width = w;
        r.area.height = h;
    }
}

std::unique_ptr<LayoutEntry> NewGroup(bool vertical) {
    auto g = std::make_unique<LayoutEntry>();
    g->kind = LayoutEntry::Kind::Group;
    g->vertical = vertical;
    return g;
}

// The stack must not be empty; callers check this, or run inside a pass where the root is at the
// bottom.
LayoutEntry& Top(ContextState& s) { return *s.layoutStack.back(); }

// Blank entry used after a mismatch, so the calling control can carry on with a default rectangle.
// A scroll view also gets a content group, since BeginScrollView dereferences it.
LayoutEntry& Scratch(ContextState& s, LayoutEntry::Kind kind) {
    s.scratch = LayoutEntry();
    s.scratch.kind = kind;
    if (kind == LayoutEntry::Kind::ScrollView) s.scratch.content = NewGroup(true);
    return s.scratch;
}

// The next recorded entry of the current group in a pass after the layout pass.
LayoutEntry& Next(ContextState& s, LayoutEntry::Kind kind) {
    LayoutEntry& g = Top(s);
    if (g.cursor < g.children.size()) {
        // The cursor moves on even if the kind differs, so one wrong control does not shift all
        // that follow.
        LayoutEntry& e = *g.children[g.cursor++];
        if (e.kind == kind) return e;
        detail::ReportLayoutMismatch(s, "a pass called a different kind of control than the layout pass measured.");
        return Scratch(s, kind);
    }
    detail::ReportLayoutMismatch(s, "a pass called more controls than the layout pass measured.");
    return Scratch(s, kind);
}

// The reference stays valid while the list grows, because the list holds pointers and the entries
// themselves do not move.
LayoutEntry& AddEntry(ContextState& s, std::unique_ptr<LayoutEntry> e) {
    LayoutEntry& ref = *e;
    Top(s).children.push_back(std::move(e));
    return ref;
}

// The narrowest width at which no word has to be cut. LeafRect uses it as the minimum for wrapped
// text.
float LongestWordWidth(const ContextState& s, const GuiStyle& st, std::string_view text) {
    const RenderMetrics& m = s.Metrics();
    int fs = Ctx().FontSize(st);
    float widest = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t end = text.find_first_of(" \n", i);
        std::string_view word = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        widest = std::max(widest, m.TextWidth(word, fs));
        if (end == std::string_view::npos) break;
        i = end + 1;
    }
    return widest;
}

// The layout pass records an entry and returns a placeholder; later passes ignore size and style
// and return the computed rectangle of the next entry in call order. Outside a pass the result is
// a default rectangle.
Rect LeafRect(ContextState& s, Vector2 size, const GuiStyle& st, const LayoutOptions& options,
              const GuiContent* wrapContent) {
    if (!s.inPass || s.layoutStack.empty()) return Rect();
    if (!Measuring(s)) return Next(s, LayoutEntry::Kind::Leaf).rect;
    auto e = std::make_unique<LayoutEntry>();
    e->minW = e->maxW = size.x;
    e->minH = e->maxH = size.y;
    // A fixed size in the style rules out stretching, though an expand option can still turn it on
    // below.
    e->stretchW = st.stretchWidth && st.fixedWidth <= 0 ? 1 : 0;
    e->stretchH = st.stretchHeight && st.fixedHeight <= 0 ? 1 : 0;
    e->margin = st.margin;
    e->options = options;
    if (wrapContent && st.wordWrap && st.fixedWidth <= 0 && !wrapContent->text.empty()) {
        e->wrap = true;
        e->wrapStyle = st;
        e->wrapContent = *wrapContent;
        float img = wrapContent->image ? s.Metrics().TextureSize(wrapContent->image).x : 0;
        // Wrapped text may shrink to its longest word plus image and padding. The one-line width
        // stays the preferred size, and MeasureHeight finds the height later.
        e->minW = std::min(size.x, LongestWordWidth(s, st, wrapContent->text) + img + st.padding.horizontal());
    }
    // Applied after the style's values so that the caller's options win.
    ApplyWidthOptions(*e);
    ApplyHeightOptions(*e);
    AddEntry(s, std::move(e));
    return Rect(0, 0, 1, 1);
}

// Pushes the group, making it the parent of the controls that follow, until the matching
// EndLayoutGroup.
void BeginLayoutGroup(bool vertical, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return;
    LayoutEntry* g;
    if (Measuring(s)) {
        auto e = NewGroup(vertical);
        if (style) {
            e->padding = style->padding;
            e->margin = style->margin;
        }
        e->options = options;
        g = &AddEntry(s, std::move(e));
    } else {
        g = &Next(s, LayoutEntry::Kind::Group);
        // Each pass hands out the children again from the first one.
        g->cursor = 0;
    }
    s.layoutStack.push_back(g);
    // The background is drawn on entering the group, so the children appear on top of it.
    if (style && s.event.type == EventType::Repaint) gui::Box(g->rect, GuiContent(), style);
}

void EndLayoutGroup() {
    ContextState& s = S();
    if (!s.inPass) return;
    // The bottom entry is the screen's root and must stay, or later controls would have no group.
    // The error is logged once, not at every surplus call.
    if (s.layoutStack.size() <= 1) {
        if (!s.unbalancedLogged) {
            s.unbalancedLogged = true;
            Log::Error("GUI layout: a layout group was ended more often than it was begun.");
        }
        return;
    }
    s.layoutStack.pop_back();
}

// The root recorded for this area or window; none when the passes disagree.
LayoutEntry* NextRoot(ContextState& s, std::size_t* index) {
    // Roots are matched by call order, not by window id. On a mismatch `index` is left untouched,
    // which lets Window detect the case.
    if (s.rootCursor < s.roots.size()) {
        *index = s.rootCursor;
        LayoutEntry* g = s.roots[s.rootCursor++].group.get();
        g->cursor = 0;
        return g;
    }
    detail::ReportLayoutMismatch(s, "a pass began more areas or windows than the layout pass measured.");
    return &Scratch(s, LayoutEntry::Kind::Group);
}

// Growing the list may move the LayoutRoot values, but the groups stay where they are on the heap,
// so pointers to them on the layout stack remain valid.
std::size_t AddRoot(ContextState& s, Rect area, bool fit, const RectOffset& padding, const LayoutOptions& options) {
    LayoutRoot r;
    r.group = NewGroup(true);
    r.group->padding = padding;
    r.group->options = options;
    r.area = area;
    r.fitContent = fit;
    s.roots.push_back(std::move(r));
    s.rootCursor = s.roots.size();
    return s.roots.size() - 1;
}

}  // namespace

namespace detail {

// Destroys all recorded entries, so pointers in the layout stack become invalid until
// ResetLayoutForPass fills it again. The screen's root takes index 0.
void ResetLayoutForFrame(ContextState& s) {
    s.roots.clear();
    LayoutRoot screen;
    screen.group = NewGroup(true);
    screen.area = Rect(0, 0, s.screen.x, s.screen.y);
    s.roots.push_back(std::move(screen));
}

void ResetLayoutForPass(ContextState& s) {
    if (s.roots.empty()) ResetLayoutForFrame(s);
    s.roots.front().group->cursor = 0;
    s.layoutStack.assign(1, s.roots.front().group.get());
    // Index 0 is the screen, so areas and windows begin at 1.
    s.rootCursor = 1;
}

// Belongs after the layout pass, when all entries are recorded, and before any pass that asks for
// rectangles.
void ComputeLayout(ContextState& s) {
    for (LayoutRoot& r : s.roots) ComputeRoot(r);
}

void ReportLayoutMismatch(ContextState& s, const char* what) {
    // Logs only the first mismatch while the flag is set, as one wrong call tends to cause more.
    if (s.layoutMismatchLogged) return;
    s.layoutMismatchLogged = true;
    Log::Error(std::string("GUI layout: ") + what + " Every pass of a frame must call the same controls.");
}

}  // namespace detail

namespace layout {

Rect GetRect(Vector2 size, const GuiStyle& style, const LayoutOptions& options) {
    return LeafRect(S(), size, style, options, nullptr);
}

// The pattern of the controls below: resolve the style, reserve a rectangle, then call the plain
// control with that same style, so that measuring and drawing agree. Passing the content lets the
// height follow the wrapped text.
void Label(const GuiContent& content, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().label);
    Rect r = LeafRect(s, Ctx().CalcSize(st, content), st, options, &content);
    gui::Label(r, content, &st);
}

void Box(const GuiContent& content, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().box);
    Rect r = LeafRect(s, Ctx().CalcSize(st, content), st, options, &content);
    gui::Box(r, content, &st);
}

// The plain control runs in the layout pass too, with the placeholder rectangle, so its result
// comes from the same call in every pass.
bool Button(const GuiContent& content, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    Rect r = LeafRect(s, Ctx().CalcSize(st, content), st, options, &content);
    return gui::Button(r, content, &st);
}

bool RepeatButton(const GuiContent& content, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    Rect r = LeafRect(s, Ctx().CalcSize(st, content), st, options, &content);
    return gui::RepeatButton(r, content, &st);
}

bool Toggle(bool value, const GuiContent& content, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().toggle);
    Rect r = LeafRect(s, Ctx().CalcSize(st, content), st, options, &content);
    return gui::Toggle(r, value, content, &st);
}

std::string TextField(const std::string& text, int maxLength, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().textField);
    Rect r = LeafRect(s, Ctx().CalcSize(st, GuiContent(text)), st, options, nullptr);
    return gui::TextField(r, text, maxLength, &st);
}

// No wrap content is passed, so the height stays the one CalcSize gives and is not recomputed for
// the final width.
std::string TextArea(const std::string& text, int maxLength, const GuiStyle* style, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().textArea);
    Rect r = LeafRect(s, Ctx().CalcSize(st, GuiContent(text)), st, options, nullptr);
    return gui::TextArea(r, text, maxLength, &st);
}

std::string PasswordField(const std::string& password, char32_t maskChar, int maxLength, const GuiStyle* style,
                          const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().textField);
    std::string mask = CodePointToUtf8(maskChar ? maskChar : U'*');
    std::string shown;
    for (char16_t u : ToUtf16(password)) {
        // Measures the masked text, not the password. Low surrogates are skipped, so a character
        // stored as two UTF-16 units still counts as one mask.
        if (u < 0xDC00 || u > 0xDFFF) shown += mask;  // one mask per character
    }
    Rect r = LeafRect(s, Ctx().CalcSize(st, GuiContent(shown)), st, options, nullptr);
    return gui::PasswordField(r, password, maskChar, maxLength, &st);
}

float HorizontalSlider(float value, float leftValue, float rightValue, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(nullptr, s.Skin().horizontalSlider);
    Rect r = LeafRect(s, Ctx().CalcSize(st, GuiContent()), st, options, nullptr);
    return gui::HorizontalSlider(r, value, leftValue, rightValue, &st);
}

float VerticalSlider(float value, float topValue, float bottomValue, const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(nullptr, s.Skin().verticalSlider);
    Rect r = LeafRect(s, Ctx().CalcSize(st, GuiContent()), st, options, nullptr);
    return gui::VerticalSlider(r, value, topValue, bottomValue, &st);
}

// All cells share the size of the widest and the tallest content, and the whole grid takes a
// single layout entry.
int SelectionGrid(int selected, const std::vector<GuiContent>& contents, int xCount, const GuiStyle* style,
                  const LayoutOptions& options) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    Vector2 cell;
    for (const auto& c : contents) {
        Vector2 sz = Ctx().CalcSize(st, c);
        cell = Vector2(std::max(cell.x, sz.x), std::max(cell.y, sz.y));
    }
    int count = static_cast<int>(contents.size());
    int cols = std::max(1, std::min(xCount, count));
    // Rounds up: 7 contents in 3 columns need (7 + 2) / 3 = 3 rows. An empty list or an xCount of
    // 0 or less still counts as one row and one column.
    int rows = xCount > 0 ? std::max(1, (count + xCount - 1) / xCount) : 1;
    float gapX = std::max(st.margin.left, st.margin.right);
    float gapY = std::max(st.margin.top, st.margin.bottom);
    // Gaps lie only between cells: three columns of 40 with a gap of 4 are 128 wide.
    Vector2 size(cell.x * static_cast<float>(cols) + gapX * static_cast<float>(cols - 1),
                 cell.y * static_cast<float>(rows) + gapY * static_cast<float>(rows - 1));
    Rect r = LeafRect(s, size, st, options, nullptr);
    return gui::SelectionGrid(r, selected, contents, xCount, &st);
}

int Toolbar(int selected, const std::vector<GuiContent>& contents, const GuiStyle* style,
            const LayoutOptions& options) {
    // One column per content makes a single row; the minimum of 1 keeps the column count positive
    // for an empty list.
    return SelectionGrid(selected, contents, static_cast<int>(std::max<std::size_t>(contents.size(), 1)), style,
                         options);
}

void BeginHorizontal(const GuiStyle* style, const LayoutOptions& options) { BeginLayoutGroup(false, style, options); }
void EndHorizontal() { EndLayoutGroup(); }
void BeginVertical(const GuiStyle* style, const LayoutOptions& options) { BeginLayoutGroup(true, style, options); }
void EndVertical() { EndLayoutGroup(); }

// An area is a root of its own, so it takes no room in the surrounding group. Its layout starts at
// 0,0, and the position in screenRect goes only to gui::BeginGroup.
void BeginArea(Rect screenRect, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return;
    LayoutEntry* g;
    if (Measuring(s)) {
        std::size_t i = AddRoot(s, Rect(0, 0, screenRect.width, screenRect.height), false,
                                style ? style->padding : RectOffset(), {});
        g = s.roots[i].group.get();
    } else {
        std::size_t ignored = 0;
        g = NextRoot(s, &ignored);
    }
    s.layoutStack.push_back(g);
    gui::BeginGroup(screenRect, content, style);
}

void EndArea() {
    ContextState& s = S();
    if (!s.inPass) return;
    // Undoes BeginArea in reverse order: the drawing group first, then the layout group.
    gui::EndGroup();
    EndLayoutGroup();
}

Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal, bool alwaysShowVertical,
                        const LayoutOptions& options) {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return scrollPosition;
    GuiSkin& skin = s.Skin();
    LayoutEntry* e;
    if (Measuring(s)) {
        auto entry = std::make_unique<LayoutEntry>();
        entry->kind = LayoutEntry::Kind::ScrollView;
        entry->content = NewGroup(true);
        entry->alwaysH = alwaysShowHorizontal;
        entry->alwaysV = alwaysShowVertical;
        const GuiStyle& hs = Resolve(nullptr, skin.horizontalScrollbar);
        const GuiStyle& vs = Resolve(nullptr, skin.verticalScrollbar);
        // A thickness of 12 applies when the skin's scrollbar style fixes none.
        entry->barH = hs.fixedHeight > 0 ? hs.fixedHeight : 12;
        entry->barW = vs.fixedWidth > 0 ? vs.fixedWidth : 12;
        entry->margin = Resolve(nullptr, skin.scrollView).margin;
        entry->options = options;
        e = &AddEntry(s, std::move(entry));
    } else {
        e = &Next(s, LayoutEntry::Kind::ScrollView);
    }
    e->content->cursor = 0;
    // The content group goes on the stack, not the view itself, so the controls that follow become
    // part of the scrolled content.
    s.layoutStack.push_back(e->content.get());
    // The view and content sizes are not computed yet. The plain view is still begun, so that
    // EndScrollView has something to end, and the scroll position is returned unchanged.
    if (Measuring(s)) {
        gui::BeginScrollView(Rect(0, 0, 1, 1), scrollPosition, Rect(0, 0, 1, 1), alwaysShowHorizontal,
                             alwaysShowVertical);
        return scrollPosition;
    }
    return gui::BeginScrollView(e->rect, scrollPosition, Rect(0, 0, e->viewSize.x, e->viewSize.y),
                                alwaysShowHorizontal, alwaysShowVertical);
}

void EndScrollView() {
    ContextState& s = S();
    if (!s.inPass) return;
    EndLayoutGroup();
    gui::EndScrollView();
}

// Lays out the contents in a root that can grow beyond screenRect. The position comes from the
// caller; only width and height come from the layout.
Rect Window(int id, Rect screenRect, const WindowFunction& contents, const GuiContent& title, const GuiStyle* style,
            const LayoutOptions& options) {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return screenRect;
    const GuiStyle& st = Resolve(style, s.Skin().window);
    LayoutEntry* g;
    Rect drawRect = screenRect;
    if (Measuring(s)) {
        std::size_t i = AddRoot(s, Rect(0, 0, screenRect.width, screenRect.height), true, st.padding, options);
        g = s.roots[i].group.get();
    } else {
        // Starts out of range, so if NextRoot finds no root the caller's size is kept.
        std::size_t index = s.roots.size();
        g = NextRoot(s, &index);
        if (index < s.roots.size()) {
            drawRect.width = s.roots[index].area.width;
            drawRect.height = s.roots[index].area.height;
        }
    }
    auto inside = [&](int wid) {
        ContextState& cs = S();
        g->cursor = 0;
        cs.layoutStack.push_back(g);
        if (contents) contents(wid);
        // The contents must end every group they begin, because g is popped only when it is back
        // on top.
        if (!cs.layoutStack.empty() && cs.layoutStack.back() == g) cs.layoutStack.pop_back();
    };
    return gui::Window(id, drawRect, inside, title, &st);
}

// Stretches only along the direction of the current group, so it does not widen a column or
// heighten a row.
void FlexibleSpace() {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return;
    if (!Measuring(s)) {
        // Still takes its entry in later passes, or the following controls would get the wrong
        // rectangles.
        Next(s, LayoutEntry::Kind::Leaf);
        return;
    }
    auto e = std::make_unique<LayoutEntry>();
    if (Top(s).vertical) {
        e->stretchH = kFlexibleWeight;
    } else {
        e->stretchW = kFlexibleWeight;
    }
    AddEntry(s, std::move(e));
}

void Space(float pixels) {
    ContextState& s = S();
    if (!s.inPass || s.layoutStack.empty()) return;
    if (!Measuring(s)) {
        Next(s, LayoutEntry::Kind::Leaf);
        return;
    }
    auto e = std::make_unique<LayoutEntry>();
    // The same call is a height in a vertical group and a width in a horizontal one.
    if (Top(s).vertical) {
        e->minH = e->maxH = pixels;
    } else {
        e->minW = e->maxW = pixels;
    }
    AddEntry(s, std::move(e));
}

}  // namespace layout

}  // namespace platform::gui
