#pragma once
// Our immediate-mode interface core. Each frame the engine's DrawImmediate
// steps run once per pass: a layout pass, one pass per queued input event,
// then the repaint pass. Code calls the same controls in the same order in
// every pass; the layout pass measures, the input passes react (a control
// that takes an event marks it used), and only the repaint pass draws.
//
// Fixed-rect controls live in `gui`, automatically laid out ones in
// `gui::layout`. Both work on the context of the running pass (`Ctx()`);
// outside a pass they do nothing and hand their value back unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/DrawList.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace platform::gui {

enum class EventType { MouseDown, MouseUp, MouseDrag, KeyDown, KeyUp, ScrollWheel, Repaint, Layout, Used, Ignore };

// The keys the controls react to, by the input system's key-code table
// (printable keys are their lower-case ASCII codes).
namespace Key {
inline constexpr int None = 0;
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Delete = 127;
inline constexpr int KeypadEnter = 271;
inline constexpr int UpArrow = 273;
inline constexpr int DownArrow = 274;
inline constexpr int RightArrow = 275;
inline constexpr int LeftArrow = 276;
inline constexpr int Home = 278;
inline constexpr int End = 279;
}  // namespace Key

struct Event {
    EventType type = EventType::Ignore;
    Vector2 mousePosition;   // screen pixels, origin top left; the pointer's place in every pass
    Vector2 delta;           // drag movement, or scroll amount (lines; y > 0 scrolls down)
    int button = 0;          // 0 left, 1 right, 2 middle
    int clickCount = 1;
    int keyCode = Key::None;
    char32_t character = 0;  // the typed character of a key press, 0 for none
    bool shift = false;
    bool control = false;
    bool alt = false;

    // Marks the event as taken; later controls of the pass see Used.
    void Use() { type = EventType::Used; }
    bool isMouse() const;
    bool isKey() const;

    static Event MouseDown(Vector2 position, int button = 0);
    static Event MouseUp(Vector2 position, int button = 0);
    static Event MouseDrag(Vector2 position, Vector2 delta, int button = 0);
    static Event ScrollWheel(Vector2 position, Vector2 delta);
    static Event KeyDown(int keyCode, char32_t character = 0);
    static Event KeyUp(int keyCode);
};

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr RectOffset() = default;
    constexpr RectOffset(float l, float r, float t, float b) : left(l), right(r), top(t), bottom(b) {}
    constexpr float horizontal() const { return left + right; }
    constexpr float vertical() const { return top + bottom; }
    // The rectangle shrunk (Remove) or grown (Add) by the offsets.
    constexpr Rect Remove(Rect r) const {
        return {r.x + left, r.y + top, r.width - left - right, r.height - top - bottom};
    }
    constexpr Rect Add(Rect r) const { return {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom}; }
    friend constexpr bool operator==(const RectOffset&, const RectOffset&) = default;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextClipping { Overflow, Clip };

// What a control shows: a text, an image, or both (image left of the text).
struct GuiContent {
    std::string text;
    TextureHandle image;
    std::string tooltip;
    GuiContent() = default;
    GuiContent(std::string t) : text(std::move(t)) {}
    GuiContent(const char* t) : text(t ? t : "") {}
    explicit GuiContent(TextureHandle img) : image(img) {}
    GuiContent(std::string t, TextureHandle img, std::string tip = {})
        : text(std::move(t)), image(img), tooltip(std::move(tip)) {}
};

struct GuiStyleState {
    Color background = Color::Clear();
    TextureHandle backgroundTexture;   // drawn stretched, with the style's border kept unscaled
    Color textColor = Color::Black();
    Color borderColor = Color::Clear();  // outline of a colour background, `border` pixels wide
};

class GuiStyle {
public:
    GuiStyle() = default;
    explicit GuiStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    // The on states are used by toggles (and grids) that are switched on.
    GuiStyleState normal, hover, active, focused;
    GuiStyleState onNormal, onHover, onActive, onFocused;
    int fontSize = 0;  // 0: the skin's font size
    TextAnchor alignment = TextAnchor::UpperLeft;
    RectOffset padding;
    RectOffset margin;
    RectOffset border;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;
    float fixedWidth = 0;   // 0: sized by content
    float fixedHeight = 0;
    bool stretchWidth = true;
    bool stretchHeight = false;

    // Measured with the running context's metrics.
    Vector2 CalcSize(const GuiContent& content) const;
    float CalcHeight(const GuiContent& content, float width) const;
};

// A set of styles; screens and blocks pass skins around as engine objects.
class GuiSkin : public Asset {
    NYX_CLASS(GuiSkin, Asset)
public:
    // Every style starts with the built-in look.
    GuiSkin();

    int fontSize = 14;
    Color cursorColor = Color::White();
    std::shared_ptr<GuiStyle> box, button, toggle, label, textField, textArea, window;
    std::shared_ptr<GuiStyle> horizontalSlider, horizontalSliderThumb, verticalSlider, verticalSliderThumb;
    std::shared_ptr<GuiStyle> horizontalScrollbar, horizontalScrollbarThumb, verticalScrollbar, verticalScrollbarThumb;
    std::shared_ptr<GuiStyle> scrollView;
    std::vector<std::shared_ptr<GuiStyle>> customStyles;

    // A built-in style by its lower-case name ("box", "button", "toggle",
    // "label", "textfield", "textarea", "window", "horizontalslider", ...)
    // or a custom style by its name; none when the skin has no such style.
    std::shared_ptr<GuiStyle> FindStyle(std::string_view name) const;
};

// Scale, then translate: screen = gui * scale + translation.
struct GuiMatrix {
    Vector2 scale{1, 1};
    Vector2 translation{0, 0};
    static GuiMatrix TRS(Vector2 translation, Vector2 scale) { return {scale, translation}; }
    static GuiMatrix Identity() { return {}; }
    Vector2 MultiplyPoint(Vector2 p) const { return {p.x * scale.x + translation.x, p.y * scale.y + translation.y}; }
    Vector2 InverseMultiplyPoint(Vector2 p) const;
    Rect MultiplyRect(Rect r) const;
    friend constexpr bool operator==(const GuiMatrix&, const GuiMatrix&) = default;
};

struct LayoutOption {
    enum class Type { Width, Height, MinWidth, MaxWidth, MinHeight, MaxHeight, ExpandWidth, ExpandHeight };
    Type type = Type::Width;
    float value = 0;
    static LayoutOption Width(float w) { return {Type::Width, w}; }
    static LayoutOption Height(float h) { return {Type::Height, h}; }
    static LayoutOption MinWidth(float w) { return {Type::MinWidth, w}; }
    static LayoutOption MaxWidth(float w) { return {Type::MaxWidth, w}; }
    static LayoutOption MinHeight(float h) { return {Type::MinHeight, h}; }
    static LayoutOption MaxHeight(float h) { return {Type::MaxHeight, h}; }
    static LayoutOption ExpandWidth(bool on) { return {Type::ExpandWidth, on ? 1.0f : 0.0f}; }
    static LayoutOption ExpandHeight(bool on) { return {Type::ExpandHeight, on ? 1.0f : 0.0f}; }
};
using LayoutOptions = std::vector<LayoutOption>;

namespace detail {
struct ContextState;
}

class Context {
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context whose pass is running, none between passes.
    static Context* Current();

    // Text and texture sizes; none selects the fixed metrics.
    void SetMetrics(const RenderMetrics* metrics);
    const RenderMetrics& metrics() const;
    void SetScreenSize(Vector2 size);
    Vector2 screenSize() const;
    // Where the pointer is for passes that carry no position (layout, repaint).
    void SetPointerPosition(Vector2 screen);
    Vector2 pointerPosition() const;

    // One pass: the context is current in between. A layout pass starts a
    // new frame of measuring; the repaint pass starts a new draw list.
    void BeginPass(const Event& event);
    void EndPass();
    bool inPass() const;
    Event& event();
    const Event& event() const;
    bool isLayout() const;
    bool isRepaint() const;
    const DrawList& drawList() const;
    DrawList& drawList();

    // Control ids: the same call sequence gives the same ids in every pass;
    // a pushed scope makes the ids inside it independent of what comes before.
    void PushId(std::string_view key);
    void PushId(int key);
    void PopId();
    uint32_t GetControlId(std::string_view kind);
    // The control under the pointer in the last pass, the control being
    // pressed or dragged, and the control with keyboard focus (0: none).
    uint32_t hotControl() const;
    uint32_t activeControl() const;
    void SetActiveControl(uint32_t id);
    uint32_t keyboardControl() const;
    void SetKeyboardControl(uint32_t id);

    // Global state; every pass starts from the defaults.
    GuiSkin& skin() const;
    // None selects the default skin.
    void SetSkin(GuiSkin* skin);
    GuiSkin& defaultSkin() const;
    Color color() const;
    void SetColor(Color c);
    Color backgroundColor() const;
    void SetBackgroundColor(Color c);
    Color contentColor() const;
    void SetContentColor(Color c);
    bool enabled() const;
    void SetEnabled(bool on);
    bool changed() const;
    void SetChanged(bool on);
    // Lower depths are drawn in front.
    int depth() const;
    void SetDepth(int depth);
    const GuiMatrix& matrix() const;
    void SetMatrix(const GuiMatrix& m);
    const std::string& tooltip() const;

    int FontSize(const GuiStyle& style) const;
    Vector2 CalcSize(const GuiStyle& style, const GuiContent& content) const;
    float CalcHeight(const GuiStyle& style, const GuiContent& content, float width) const;

    // The controls' working state; opaque outside Gui*.cpp.
    detail::ContextState& state() const { return *state_; }

private:
    std::unique_ptr<detail::ContextState> state_;
};

// The running context, or an idle one outside passes.
Context& Ctx();

// Fixed-rect controls. A none style uses the skin's style for the control.
void Label(Rect position, const GuiContent& content, const GuiStyle* style = nullptr);
void Box(Rect position, const GuiContent& content, const GuiStyle* style = nullptr);
// True in the pass where a press that began on the button is released on it.
bool Button(Rect position, const GuiContent& content, const GuiStyle* style = nullptr);
// True in the press pass and in every repaint while it is held with the pointer on it.
bool RepeatButton(Rect position, const GuiContent& content, const GuiStyle* style = nullptr);
bool Toggle(Rect position, bool value, const GuiContent& content, const GuiStyle* style = nullptr);
// The edited text; lengths count UTF-16 units, a negative maximum is none.
std::string TextField(Rect position, const std::string& text, int maxLength = -1, const GuiStyle* style = nullptr);
std::string TextArea(Rect position, const std::string& text, int maxLength = -1, const GuiStyle* style = nullptr);
std::string PasswordField(Rect position, const std::string& password, char32_t maskChar, int maxLength = -1,
                          const GuiStyle* style = nullptr);
float HorizontalSlider(Rect position, float value, float leftValue, float rightValue,
                       const GuiStyle* slider = nullptr, const GuiStyle* thumb = nullptr);
float VerticalSlider(Rect position, float value, float topValue, float bottomValue, const GuiStyle* slider = nullptr,
                     const GuiStyle* thumb = nullptr);
int SelectionGrid(Rect position, int selected, const std::vector<GuiContent>& contents, int xCount,
                  const GuiStyle* style = nullptr);
int Toolbar(Rect position, int selected, const std::vector<GuiContent>& contents, const GuiStyle* style = nullptr);

// Inside a group, positions are relative to its corner and drawing is clipped to it.
void BeginGroup(Rect position, const GuiContent& content = {}, const GuiStyle* style = nullptr);
void EndGroup();

// Shows the part of `viewRect` at `scrollPosition` inside `position`, with
// scroll bars when the view is larger (or always, when asked); returns the
// position after the user's scrolling.
Vector2 BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal = false,
                        bool alwaysShowVertical = false);
void EndScrollView();

// A window: `contents` runs inside it with window-relative positions. The
// returned rectangle carries the user's drags (see DragWindow).
using WindowFunction = std::function<void(int id)>;
Rect Window(int id, Rect clientRect, const WindowFunction& contents, const GuiContent& title,
            const GuiStyle* style = nullptr);
// Inside a window's contents: pressing in `area` (window-relative) and
// dragging moves the window. Without an area the whole window drags.
void DragWindow(Rect area);
void DragWindow();

namespace layout {

void Label(const GuiContent& content, const GuiStyle* style = nullptr, const LayoutOptions& options = {});
void Box(const GuiContent& content, const GuiStyle* style = nullptr, const LayoutOptions& options = {});
bool Button(const GuiContent& content, const GuiStyle* style = nullptr, const LayoutOptions& options = {});
bool RepeatButton(const GuiContent& content, const GuiStyle* style = nullptr, const LayoutOptions& options = {});
bool Toggle(bool value, const GuiContent& content, const GuiStyle* style = nullptr, const LayoutOptions& options = {});
std::string TextField(const std::string& text, int maxLength = -1, const GuiStyle* style = nullptr,
                      const LayoutOptions& options = {});
std::string TextArea(const std::string& text, int maxLength = -1, const GuiStyle* style = nullptr,
                     const LayoutOptions& options = {});
std::string PasswordField(const std::string& password, char32_t maskChar, int maxLength = -1,
                          const GuiStyle* style = nullptr, const LayoutOptions& options = {});
float HorizontalSlider(float value, float leftValue, float rightValue, const LayoutOptions& options = {});
float VerticalSlider(float value, float topValue, float bottomValue, const LayoutOptions& options = {});
int SelectionGrid(int selected, const std::vector<GuiContent>& contents, int xCount, const GuiStyle* style = nullptr,
                  const LayoutOptions& options = {});
int Toolbar(int selected, const std::vector<GuiContent>& contents, const GuiStyle* style = nullptr,
            const LayoutOptions& options = {});

void BeginHorizontal(const GuiStyle* style = nullptr, const LayoutOptions& options = {});
void EndHorizontal();
void BeginVertical(const GuiStyle* style = nullptr, const LayoutOptions& options = {});
void EndVertical();
// A fixed screen area with its own vertical layout.
void BeginArea(Rect screenRect, const GuiContent& content = {}, const GuiStyle* style = nullptr);
void EndArea();
Vector2 BeginScrollView(Vector2 scrollPosition, bool alwaysShowHorizontal = false, bool alwaysShowVertical = false,
                        const LayoutOptions& options = {});
void EndScrollView();
// A window sized to fit its laid-out contents (at least `screenRect`).
Rect Window(int id, Rect screenRect, const WindowFunction& contents, const GuiContent& title,
            const GuiStyle* style = nullptr, const LayoutOptions& options = {});
void FlexibleSpace();
void Space(float pixels);

// The rectangle the layout gives the next control of this size and style;
// in the layout pass a placeholder.
Rect GetRect(Vector2 size, const GuiStyle& style, const LayoutOptions& options = {});

}  // namespace layout

}  // namespace platform::gui
