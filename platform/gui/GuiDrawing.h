#pragma once
// What the controls share for drawing and pressing: text broken into lines,
// alignment, the style state that applies, backgrounds and content drawn into
// the draw list (repaint pass only), and the hover and press bookkeeping.
// Shared by the sources of the immediate-mode core only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Gui.h"
#include "platform/gui/GuiState.h"

namespace platform::gui::detail {

inline Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

inline ContextState& S() { return Ctx().state(); }

const GuiStyle& EmptyStyle();

// ---- text ----

std::vector<std::string> BreakLines(const RenderMetrics& m, std::string_view text, int fs, float width, bool wrap);
float AlignX(TextAnchor a);
float AlignY(TextAnchor a);

// ---- drawing (repaint pass only) ----

const GuiStyleState& PickState(const GuiStyle& st, bool hover, bool active, bool on, bool focused);
Color Disabled(const ContextState& s, Color c);
Color TextColor(const ContextState& s, const GuiStyleState& state);
void DrawBackground(ContextState& s, Rect local, const GuiStyle& st, const GuiStyleState& state);
void EmitLine(ContextState& s, Vector2 local, std::string_view text, int fs, float width, float lineH, Color c);
void DrawContent(ContextState& s, Rect local, const GuiContent& c, std::string_view text, const GuiStyle& st,
                 const GuiStyleState& state);
void DrawStyle(ContextState& s, Rect local, const GuiContent& c, const GuiStyle& st, bool hover, bool active, bool on,
               bool focused);

// ---- hover and press ----

inline bool IsRepaint(const ContextState& s) { return s.event.type == EventType::Repaint; }

inline void NoteHover(ContextState& s, uint32_t id, bool inside, const GuiContent& c) {
    if (!inside || s.passType == EventType::Layout) return;  // layout rectangles are placeholders
    s.hotNext = id;
    if (!c.tooltip.empty()) s.tooltip = c.tooltip;
}

inline bool Hovering(const ContextState& s, uint32_t id, bool inside) {
    return inside && s.enabled && (s.active == 0 || s.active == id);
}

// Ends the control's press and takes the release; false when it had no press.
inline bool Release(ContextState& s, uint32_t id) {
    if (s.active != id) return false;
    s.active = 0;
    s.event.Use();
    return true;
}

}  // namespace platform::gui::detail
