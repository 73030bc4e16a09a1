#pragma once
// Working state of a gui::Context, shared by the sources of the immediate-mode
// core (Gui*.cpp) only.

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/Gui.h"

namespace platform::gui::detail {

inline constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// One measured thing of the automatic layout: a control, a group or a scroll view.
struct LayoutEntry {
    enum class Kind { Leaf, Group, ScrollView };
    Kind kind = Kind::Leaf;
    Rect rect;
    float minW = 0, maxW = 0, minH = 0, maxH = 0;
    float capW = kUnbounded, capH = kUnbounded;  // hard limits from MaxWidth / MaxHeight
    // Leftover room goes to the stretching entries of the highest weight, so
    // flexible spaces take it before stretching controls do.
    float stretchW = 0, stretchH = 0;
    RectOffset margin;
    LayoutOptions options;

    // A word-wrapped text learns its height once its width is known.
    bool wrap = false;
    std::optional<GuiStyle> wrapStyle;
    GuiContent wrapContent;

    // Groups.
    bool vertical = true;
    RectOffset padding;
    std::vector<std::unique_ptr<LayoutEntry>> children;
    std::size_t cursor = 0;

    // Scroll views: the content is laid out on its own, in view coordinates.
    std::unique_ptr<LayoutEntry> content;
    bool alwaysH = false, alwaysV = false;
    float barW = 0, barH = 0;
    Vector2 viewSize;
};

// A layout tree with a fixed place: the screen, an area or a window.
struct LayoutRoot {
    std::unique_ptr<LayoutEntry> group;
    Rect area;
    bool fitContent = false;  // windows grow to their contents
};

struct IdScope {
    uint32_t seed = 0;
    uint32_t counter = 0;
};

struct GroupFrame {
    Vector2 offset;       // the group's corner in gui coordinates
    bool clipped = false;
    Rect clip;            // screen pixels
};

struct WindowFrame {
    int id = 0;
    Rect rect;            // in the coordinates the window was called in
};

struct ScrollFrame {
    uint32_t id = 0;
    Rect position;
    Rect view;
    bool hbar = false, vbar = false;
};

// The text control with keyboard focus.
struct EditState {
    uint32_t id = 0;
    std::size_t caret = 0;  // UTF-16 units
    float scrollX = 0, scrollY = 0;
};

struct ContextState {
    FixedMetrics fixedMetrics;
    const RenderMetrics* metrics = nullptr;
    Vector2 screen{1280, 720};
    Vector2 pointer;

    bool inPass = false;
    Event event;
    EventType passType = EventType::Ignore;  // the event's type before any control used it
    DrawList draw;

    std::vector<IdScope> ids;
    uint32_t hot = 0, hotNext = 0, active = 0, keyboard = 0;
    bool focusClaimed = false;

    std::unique_ptr<GuiSkin> defaultSkin;
    Ref<GuiSkin> skin;
    Color color = Color::White();
    Color backgroundColor = Color::White();
    Color contentColor = Color::White();
    bool enabled = true;
    bool changed = false;
    int depth = 0;
    GuiMatrix matrix;
    std::string tooltip;

    std::vector<GroupFrame> groups;
    std::vector<WindowFrame> windows;
    std::vector<ScrollFrame> scrolls;
    std::map<uint32_t, Vector2> pendingScroll;
    Vector2 dragGrab;
    float sliderGrab = 0;
    int gridPressed = -1;
    EditState edit;

    std::vector<LayoutRoot> roots;
    std::size_t rootCursor = 0;
    std::vector<LayoutEntry*> layoutStack;
    LayoutEntry scratch;  // handed out when a pass asks for more than the layout pass measured
    // Each kind of misuse is reported once per frame, not once per pass.
    bool layoutMismatchLogged = false;
    bool unbalancedLogged = false;

    const RenderMetrics& Metrics() const { return metrics ? *metrics : fixedMetrics; }
    GuiSkin& Skin() const { return skin ? *skin.Get() : *defaultSkin; }
    const GroupFrame& Group() const { return groups.back(); }
    // The pointer in the coordinates of the current group.
    Vector2 MouseLocal() const;
    // On the rectangle (current group's coordinates) and inside the clip.
    bool MouseInside(Rect local) const;
    Rect ToScreen(Rect local) const;
    Vector2 ToScreen(Vector2 local) const;
    void PushGroup(Rect local);
    void PopGroup();
};

// Layout internals used by both sources.
void ComputeLayout(ContextState& s);
void ResetLayoutForFrame(ContextState& s);
void ResetLayoutForPass(ContextState& s);
void ReportLayoutMismatch(ContextState& s, const char* what);

// The style given, else the skin's, else an empty one.
const GuiStyle& Resolve(const GuiStyle* given, const std::shared_ptr<GuiStyle>& fallback);

}  // namespace platform::gui::detail
