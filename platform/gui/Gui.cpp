// The controls of the immediate-mode core: labels, boxes, buttons, toggles,
// sliders, selection grids, groups, scroll views and windows.

#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gui/GuiDrawing.h"

namespace platform::gui {

using detail::AlignX;
using detail::ContextState;
using detail::DrawBackground;
using detail::DrawContent;
using detail::DrawStyle;
using detail::EmptyStyle;
using detail::Hovering;
using detail::IsRepaint;
using detail::NoteHover;
using detail::PickState;
using detail::Release;
using detail::Resolve;
using detail::S;

namespace {

// ---- sliders and scroll bars ----

// `size` is the visible part of a scroll bar, 0 for a slider with a fixed thumb.
float DoSlider(uint32_t id, Rect r, float value, float size, float start, float end, bool vertical,
               const GuiStyle& track, const GuiStyle& thumb) {
    // The value is clamped even outside a pass, so the caller gets one between the two ends either
    // way. `start` may be larger than `end`; the track then runs backwards.
    ContextState& s = S();
    float lo = std::min(start, end), hi = std::max(start, end);
    value = Clamp(value, lo, hi);
    if (!s.inPass) return value;

    Rect inner = track.padding.Remove(r);
    float trackLen = vertical ? inner.height : inner.width;
    float thumbLen;
    if (size > 0) {
        float minThumb = vertical ? thumb.fixedHeight : thumb.fixedWidth;
        if (minThumb <= 0) minThumb = 8;
        // The thumb takes the share of the track that the visible part takes of the whole. hi - lo
        // is how far the view can scroll, so hi - lo + size is the content's length. A track of
        // 100 with size 100 and a range of 0 to 300 gives 100 * 100 / 400 = 25.
        thumbLen = std::max(trackLen * size / (hi - lo + size), minThumb);
    } else {
        float fixed = vertical ? thumb.fixedHeight : thumb.fixedWidth;
        thumbLen = fixed > 0 ? fixed : (vertical ? inner.width : inner.height);
    }
    // A minimum or fixed length may exceed a short track; without this limit span would turn
    // negative.
    thumbLen = std::max(0.0f, std::min(thumbLen, trackLen));
    // How far the thumb's leading edge can travel. With a track of 100 and a thumb of 25 it is 75,
    // so the value 150 in 0 to 300 has t = 0.5 and puts the edge 37.5 along.
    float span = trackLen - thumbLen;
    float axisStart = vertical ? inner.y : inner.x;
    float t = end != start ? Clamp01((value - start) / (end - start)) : 0;
    Rect thumbRect = vertical ? Rect(inner.x, inner.y + t * span, inner.width, thumbLen)
                              : Rect(inner.x + t * span, inner.y, thumbLen, inner.height);
    // The inverse of thumbRect: it takes the position of the thumb's leading edge, not of the
    // pointer, so callers subtract sliderGrab first. A thumb that fills the track has no travel
    // and yields `start`.
    auto valueAt = [&](float pos) {
        float tt = span > 0 ? Clamp01((pos - axisStart) / span) : 0;
        return Clamp(start + tt * (end - start), lo, hi);
    };
    auto axis = [&](Vector2 p) { return vertical ? p.y : p.x; };

    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, GuiContent());
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
            float m = axis(s.MouseLocal());
            float thumbPos = vertical ? thumbRect.y : thumbRect.x;
            // Pressing the thumb keeps the value and remembers where it was grabbed, so the thumb
            // does not jump. Pressing the track beside it centres the thumb on the pointer as far
            // as the ends allow, and a drag then goes on from its middle.
            if (m >= thumbPos && m < thumbPos + thumbLen) {
                s.sliderGrab = m - thumbPos;
            } else {
                s.sliderGrab = thumbLen * 0.5f;
                float nv = valueAt(m - s.sliderGrab);
                if (nv != value) s.changed = true;
                value = nv;
            }
        }
        break;
    case EventType::MouseDrag:
        // Tests the held id and not `inside`, so a drag goes on when the pointer leaves the track.
        if (s.active == id) {
            float nv = valueAt(axis(s.MouseLocal()) - s.sliderGrab);
            if (nv != value) s.changed = true;
            value = nv;
            ev.Use();
        }
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    case EventType::Repaint: {
        bool hover = Hovering(s, id, inside);
        DrawStyle(s, r, GuiContent(), track, hover, s.active == id, false, false);
        bool onThumb = s.MouseInside(thumbRect);
        // Drawn after the track so that it lies on top. While held it keeps its hover look even if
        // the pointer has slipped off.
        DrawStyle(s, thumbRect, GuiContent(), thumb, Hovering(s, id, onThumb) || s.active == id, s.active == id,
                  false, false);
        break;
    }
    default: break;
    }
    return value;
}

// A press only makes the control active; the click is reported once, on the release, if Release
// accepts the id and the pointer is inside. Sliding off before letting go cancels the click.
bool DoButton(uint32_t id, Rect r, const GuiContent& c, const GuiStyle& st, bool on) {
    ContextState& s = S();
    if (!s.inPass) return false;
    bool inside = s.MouseInside(r);
    NoteHover(s, id, inside, c);
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        if (Release(s, id) && inside) {
            s.changed = true;
            return true;
        }
        break;
    case EventType::Repaint:
        DrawStyle(s, r, c, st, Hovering(s, id, inside), s.active == id, on, s.keyboard == id);
        break;
    default: break;
    }
    return false;
}

// Labels and boxes: drawn, never pressed.
void DoPlain(ContextState& s, Rect position, const GuiContent& content, const GuiStyle& st) {
    if (!s.inPass) return;
    // Not tied to Repaint: any event in a pass can set the tooltip, and a later label or box under
    // the pointer replaces it.
    if (!content.tooltip.empty() && s.MouseInside(position)) s.tooltip = content.tooltip;
    if (IsRepaint(s)) DrawStyle(s, position, content, st, false, false, false, false);
}

}  // namespace

void Label(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    DoPlain(s, position, content, Resolve(style, s.Skin().label));
}

void Box(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    DoPlain(s, position, content, Resolve(style, s.Skin().box));
}

bool Button(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    // Taken before DoButton can return early, so the id is requested in and out of a pass. The
    // press and the release arrive as separate events and are matched through `active`, so the
    // control has to get the same id each time.
    uint32_t id = Ctx().GetControlId("Button");
    return DoButton(id, position, content, st, false);
}

bool RepeatButton(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    uint32_t id = Ctx().GetControlId("RepeatButton");
    if (!s.inPass) return false;
    bool inside = s.MouseInside(position);
    NoteHover(s, id, inside, content);
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            s.active = id;
            ev.Use();
            // Unlike Button this reports the press itself, then true again on each Repaint while
            // it is held with the pointer inside. The release reports nothing.
            return true;
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    case EventType::Repaint:
        DrawStyle(s, position, content, st, Hovering(s, id, inside), s.active == id, false, false);
        return s.active == id && inside;
    default: break;
    }
    return false;
}

bool Toggle(Rect position, bool value, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().toggle);
    uint32_t id = Ctx().GetControlId("Toggle");
    // The flipped value exists only in the result; a caller that does not store it passes the old
    // one in again next time.
    return DoButton(id, position, content, st, value) ? !value : value;
}

float HorizontalSlider(Rect position, float value, float leftValue, float rightValue, const GuiStyle* slider,
                       const GuiStyle* thumb) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("Slider");
    // Size 0 selects the thumb of fixed length rather than the proportional one of a scroll bar.
    return DoSlider(id, position, value, 0, leftValue, rightValue, false, Resolve(slider, s.Skin().horizontalSlider),
                    Resolve(thumb, s.Skin().horizontalSliderThumb));
}

float VerticalSlider(Rect position, float value, float topValue, float bottomValue, const GuiStyle* slider,
                     const GuiStyle* thumb) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("Slider");
    // topValue may be the larger one. With 10 at the top and 0 at the bottom, 7.5 gives t = (7.5 -
    // 10) / (0 - 10) = 0.25, a quarter of the way down.
    return DoSlider(id, position, value, 0, topValue, bottomValue, true, Resolve(slider, s.Skin().verticalSlider),
                    Resolve(thumb, s.Skin().verticalSliderThumb));
}

int SelectionGrid(Rect position, int selected, const std::vector<GuiContent>& contents, int xCount,
                  const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().button);
    uint32_t id = Ctx().GetControlId("SelectionGrid");
    if (!s.inPass || contents.empty()) return selected;
    if (xCount <= 0) {
        Log::Error("GUI: a selection grid needs at least one cell per row.");
        return selected;
    }
    int count = static_cast<int>(contents.size());
    // With fewer contents than xCount the cells stretch to fill the row: 2 contents with xCount 4
    // make 2 columns.
    int cols = std::min(xCount, count);
    int rows = (count + xCount - 1) / xCount;
    float gapX = std::max(st.margin.left, st.margin.right);
    float gapY = std::max(st.margin.top, st.margin.bottom);
    // Gaps lie only between cells. Five contents with xCount 3 make 3 columns and 2 rows; a width
    // of 320 with a gap of 10 leaves (320 - 20) / 3 = 100 for each cell.
    float cellW = (position.width - gapX * static_cast<float>(cols - 1)) / static_cast<float>(cols);
    float cellH = (position.height - gapY * static_cast<float>(rows - 1)) / static_cast<float>(rows);
    auto cellRect = [&](int i) {
        int cx = i % xCount, cy = i / xCount;
        return Rect(position.x + static_cast<float>(cx) * (cellW + gapX), position.y + static_cast<float>(cy) * (cellH + gapY),
                    cellW, cellH);
    };
    // Gives -1 over a gap or the unfilled end of the last row, so a press there does not make the
    // grid active.
    auto cellAt = [&]() {
        for (int i = 0; i < count; ++i) {
            if (s.MouseInside(cellRect(i))) return i;
        }
        return -1;
    };
    bool inside = s.MouseInside(position);
    NoteHover(s, id, inside, GuiContent());
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && inside) {
            int cell = cellAt();
            if (cell >= 0) {
                s.active = id;
                s.gridPressed = cell;
                ev.Use();
            }
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) ev.Use();
        break;
    case EventType::MouseUp:
        if (Release(s, id)) {
            int cell = cellAt();
            // The release has to be over the cell that was pressed. Picking the selected cell
            // again returns it without setting `changed`.
            if (cell >= 0 && cell == s.gridPressed) {
                if (cell != selected) s.changed = true;
                selected = cell;
            }
            s.gridPressed = -1;
        }
        break;
    case EventType::Repaint:
        for (int i = 0; i < count; ++i) {
            Rect cr = cellRect(i);
            bool over = s.MouseInside(cr);
            if (over && !contents[static_cast<std::size_t>(i)].tooltip.empty()) {
                s.tooltip = contents[static_cast<std::size_t>(i)].tooltip;
            }
            bool pressed = s.active == id && s.gridPressed == i;
            // `selected` may lie outside the list, such as -1 for no choice; then no cell is drawn
            // as on.
            DrawStyle(s, cr, contents[static_cast<std::size_t>(i)], st, Hovering(s, id, over), pressed, i == selected,
                      false);
        }
        break;
    default: break;
    }
    return selected;
}

int Toolbar(Rect position, int selected, const std::vector<GuiContent>& contents, const GuiStyle* style) {
    // A single row with as many cells as contents. An empty list gives `selected` back unchanged.
    return SelectionGrid(position, selected, contents, static_cast<int>(std::max<std::size_t>(contents.size(), 1)),
                         style);
}

void BeginGroup(Rect position, const GuiContent& content, const GuiStyle* style) {
    ContextState& s = S();
    if (!s.inPass) return;
    // Drawn before PushGroup, while `position` is still in the coordinates of the surrounding
    // group. Without a style, content alone is drawn with the empty one.
    if (IsRepaint(s) && (style || !content.text.empty() || content.image)) {
        DrawStyle(s, position, content, style ? *style : EmptyStyle(), false, false, false, false);
    }
    s.PushGroup(position);
}

void EndGroup() {
    ContextState& s = S();
    // The same test as in BeginGroup, so outside a pass nothing is pushed and nothing popped.
    if (!s.inPass) return;
    s.PopGroup();
}

Vector2 BeginScrollView(Rect position, Vector2 scroll, Rect view, bool alwaysH, bool alwaysV) {
    ContextState& s = S();
    GuiSkin& skin = s.Skin();
    uint32_t id = Ctx().GetControlId("ScrollView");
    if (!s.inPass) return scroll;
    // Wheel steps left by EndScrollView are applied once and erased; the clamping below then keeps
    // the result in range.
    if (auto it = s.pendingScroll.find(id); it != s.pendingScroll.end()) {
        scroll = scroll + it->second;
        s.pendingScroll.erase(it);
    }
    const GuiStyle& hs = Resolve(nullptr, skin.horizontalScrollbar);
    const GuiStyle& vs = Resolve(nullptr, skin.verticalScrollbar);
    float barH = hs.fixedHeight > 0 ? hs.fixedHeight : 12;
    float barW = vs.fixedWidth > 0 ? vs.fixedWidth : 12;
    bool hbar = alwaysH || view.width > position.width;
    bool vbar = alwaysV || view.height > position.height - (hbar ? barH : 0);
    // Showing one bar can make the other necessary. In a 100 x 100 position with bars of 12, a 95
    // x 150 view fits in width at first, but the vertical bar leaves only 88, so the horizontal
    // bar appears too. The scroll ranges are then 7 and 62.
    if (vbar && !hbar) hbar = view.width > position.width - barW;
    Rect clip(position.x, position.y, position.width - (vbar ? barW : 0), position.height - (hbar ? barH : 0));
    clip.width = std::max(0.0f, clip.width);
    clip.height = std::max(0.0f, clip.height);
    float maxX = std::max(0.0f, view.width - clip.width);
    float maxY = std::max(0.0f, view.height - clip.height);
    scroll.x = Clamp(scroll.x, 0, maxX);
    scroll.y = Clamp(scroll.y, 0, maxY);

    if (IsRepaint(s)) DrawStyle(s, position, GuiContent(), Resolve(nullptr, skin.scrollView), false, false, false, false);
    // Both ids are requested even if a bar is hidden, so the requests do not depend on which bars
    // show.
    uint32_t hid = Ctx().GetControlId("HorizontalScrollbar");
    uint32_t vid = Ctx().GetControlId("VerticalScrollbar");
    if (hbar) {
        Rect bar(position.x, position.yMax() - barH, clip.width, barH);
        // The bars run before PushGroup: they use the outer coordinates, do not move with the
        // content, and a drag shifts the content in the same pass. The clip's width passed as the
        // size makes the thumb proportional.
        scroll.x = DoSlider(hid, bar, scroll.x, clip.width, 0, maxX, false, hs,
                            Resolve(nullptr, skin.horizontalScrollbarThumb));
    }
    if (vbar) {
        Rect bar(position.xMax() - barW, position.y, barW, clip.height);
        scroll.y = DoSlider(vid, bar, scroll.y, clip.height, 0, maxY, true, vs,
                            Resolve(nullptr, skin.verticalScrollbarThumb));
    }
    // Kept for EndScrollView, which needs the outer rect and the bars shown to handle the wheel.
    s.scrolls.push_back({id, position, view, hbar, vbar});
    s.PushGroup(clip);
    // Inside, content positions are view coordinates shifted by the scrolling.
    s.groups.back().offset = s.groups.back().offset - scroll - Vector2(view.x, view.y);
    // The caller has to store this and pass it in next time, or the scrolling is lost.
    return scroll;
}

void EndScrollView() {
    ContextState& s = S();
    if (!s.inPass) return;
    if (s.scrolls.empty()) {
        s.PopGroup();  // reports the imbalance
        return;
    }
    // Popped before the wheel is tested, because f.position is in the coordinates outside the
    // view.
    s.PopGroup();
    detail::ScrollFrame f = s.scrolls.back();
    s.scrolls.pop_back();
    Event& ev = s.event;
    // Inner views had their chance first; the wheel over this view scrolls it in the next pass.
    if (ev.type == EventType::ScrollWheel && s.MouseInside(f.position) && (f.hbar || f.vbar)) {
        Vector2 step = ev.delta * 20.0f;
        // Without a vertical bar the wheel's vertical motion scrolls sideways: a delta of (0, 3)
        // becomes the step (0, 60) and then (60, 0).
        if (!f.vbar) step = Vector2(step.x + step.y, 0);
        if (!f.hbar) step.x = 0;
        // Added to what is waiting, so several wheel events before the next BeginScrollView add
        // up.
        s.pendingScroll[f.id] = s.pendingScroll[f.id] + step;
        ev.Use();
    }
}

Rect Window(int id, Rect clientRect, const WindowFunction& contents, const GuiContent& title, const GuiStyle* style) {
    ContextState& s = S();
    const GuiStyle& st = Resolve(style, s.Skin().window);
    if (!s.inPass) return clientRect;
    Context& ctx = Ctx();
    // Both pushes are undone by the two PopId calls at the end, so controls after the window are
    // back in the outer id scope.
    ctx.PushId("window");
    ctx.PushId(id);
    if (IsRepaint(s)) {
        const GuiStyleState& state = PickState(st, false, false, false, false);
        DrawBackground(s, clientRect, st, state);
        // A copy of the style fits the title into the strip formed by the top padding. The
        // vertical padding goes to zero, since it would use up that strip, and only the horizontal
        // part of the alignment is kept.
        GuiStyle titleStyle = st;
        titleStyle.padding = RectOffset(st.padding.left, st.padding.right, 0, 0);
        titleStyle.alignment = AlignX(st.alignment) == 0.5f   ? TextAnchor::MiddleCenter
                               : AlignX(st.alignment) == 1.0f ? TextAnchor::MiddleRight
                                                              : TextAnchor::MiddleLeft;
        titleStyle.wordWrap = false;
        Rect titleRect(clientRect.x, clientRect.y, clientRect.width, st.padding.top);
        DrawContent(s, titleRect, title, title.text, titleStyle, state);
    }
    s.windows.push_back({id, clientRect});
    // Positions inside the contents count from the window's top left corner. The group keeps
    // clientRect for this whole call, even if the contents drag the window.
    s.PushGroup(clientRect);
    if (contents) contents(id);
    s.PopGroup();
    // DragWindow moves the rect in the frame on the stack, not the caller's. The window moves only
    // when the caller passes this result in on the next call.
    Rect result = s.windows.empty() ? clientRect : s.windows.back().rect;
    if (!s.windows.empty()) s.windows.pop_back();
    ctx.PopId();
    ctx.PopId();
    return result;
}

void DragWindow(Rect area) {
    ContextState& s = S();
    uint32_t id = Ctx().GetControlId("DragWindow");
    if (!s.inPass || s.windows.empty()) return;
    detail::WindowFrame& w = s.windows.back();
    Event& ev = s.event;
    switch (ev.type) {
    case EventType::MouseDown:
        if (s.enabled && s.MouseInside(area)) {
            s.active = id;
            s.dragGrab = s.MouseLocal();
            ev.Use();
        }
        break;
    case EventType::MouseDrag:
        if (s.active == id) {
            // The pointer is local to the window, so the window's position is added to get outer
            // coordinates. For a window at (100, 50) grabbed at (10, 5), a pointer now at local
            // (30, 5) is at (130, 55) outside; less the grab, the window goes to (120, 50).
            Vector2 inParent = s.MouseLocal() + Vector2(w.rect.x, w.rect.y);
            Vector2 p = inParent - s.dragGrab;
            w.rect.x = p.x;
            w.rect.y = p.y;
            ev.Use();
        }
        break;
    case EventType::MouseUp:
        Release(s, id);
        break;
    default: break;
    }
}

void DragWindow() {
    ContextState& s = S();
    // Covers the whole window, so call it after the window's other controls: it uses a press that
    // reaches it, and controls that run earlier get theirs first. Outside a window the area is
    // empty and the call below returns without effect.
    Rect area = s.windows.empty() ? Rect() : Rect(0, 0, s.windows.back().rect.width, s.windows.back().rect.height);
    DragWindow(area);
}

}  // namespace platform::gui
