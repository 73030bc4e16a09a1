// The immediate-mode context: its passes, control ids, events, the state of
// the running pass and the sizes of content in a style.

#include "platform/gui/Gui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/gui/GuiDrawing.h"

namespace platform::gui {

using detail::BreakLines;
using detail::ContextState;
using detail::EmptyStyle;

namespace {

// Set by BeginPass and cleared by EndPass or the destructor; it doesn't own the context.
Context* gCurrent = nullptr;

// The bytes are taken low to high by shifting, so the result doesn't depend on the machine's byte
// order.
uint32_t Mix(uint32_t h, uint32_t v) {
    // FNV-1a over the four bytes, then a final avalanche so that near seeds spread.
    for (int i = 0; i < 4; ++i) {
        h ^= (v >> (i * 8)) & 0xFFu;
        h *= 16777619u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

// The seed goes in before the text, so the same text gives different hashes under different seeds.
// The length is mixed in last, which also gives the result Mix's final spreading.
uint32_t HashText(uint32_t seed, std::string_view text) {
    uint32_t h = seed ^ 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return Mix(h, static_cast<uint32_t>(text.size()));
}

constexpr uint32_t kRootSeed = 0x6E797831u;

}  // namespace

// ---- events ----

bool Event::isMouse() const {
    // Looks at the current type, so this turns false once Use() has been called, even for an event
    // that began as a press.
    return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseDrag ||
           type == EventType::ScrollWheel;
}
bool Event::isKey() const { return type == EventType::KeyDown || type == EventType::KeyUp; }

Event Event::MouseDown(Vector2 position, int button) {
    Event e;
    e.type = EventType::MouseDown;
    e.mousePosition = position;
    e.button = button;
    return e;
}
Event Event::MouseUp(Vector2 position, int button) {
    // Takes position and button from MouseDown, then replaces the type.
    Event e = MouseDown(position, button);
    e.type = EventType::MouseUp;
    return e;
}
Event Event::MouseDrag(Vector2 position, Vector2 delta, int button) {
    Event e = MouseDown(position, button);
    e.type = EventType::MouseDrag;
    e.delta = delta;
    return e;
}
Event Event::ScrollWheel(Vector2 position, Vector2 delta) {
    Event e;
    e.type = EventType::ScrollWheel;
    e.mousePosition = position;
    e.delta = delta;
    return e;
}
Event Event::KeyDown(int keyCode, char32_t character) {
    Event e;
    e.type = EventType::KeyDown;
    e.keyCode = keyCode;
    e.character = character;
    return e;
}
Event Event::KeyUp(int keyCode) {
    Event e;
    e.type = EventType::KeyUp;
    e.keyCode = keyCode;
    return e;
}

Vector2 GuiMatrix::InverseMultiplyPoint(Vector2 p) const {
    // A zero scale counts as 1, which avoids dividing by zero. With scale 2 and translation 10,
    // screen x 30 gives (30 - 10) / 2 = 10.
    float sx = scale.x != 0 ? scale.x : 1;
    float sy = scale.y != 0 ? scale.y : 1;
    return {(p.x - translation.x) / sx, (p.y - translation.y) / sy};
}

Rect GuiMatrix::MultiplyRect(Rect r) const {
    Vector2 a = MultiplyPoint({r.x, r.y});
    Vector2 b = MultiplyPoint({r.xMax(), r.yMax()});
    // A negative scale swaps the corners, so the smaller one becomes the origin. With x scale -1,
    // a rectangle from 10 to 30 maps to -10 and -30, giving x -30 and width 20.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// ---- context state ----

namespace detail {

// Returns a reference into the given style or the one the fallback holds, so that style must
// outlive the use of the result.
const GuiStyle& Resolve(const GuiStyle* given, const std::shared_ptr<GuiStyle>& fallback) {
    if (given) return *given;
    return fallback ? *fallback : EmptyStyle();
}

Vector2 ContextState::MouseLocal() const {
    // Undoes ToScreen in reverse order: first the matrix, then the group offset, because offsets
    // are kept in unscaled units.
    Vector2 g = matrix.InverseMultiplyPoint(pointer);
    return g - Group().offset;
}

bool ContextState::MouseInside(Rect local) const {
    const GroupFrame& f = Group();
    // The clip is in screen pixels, so it is tested against the raw pointer and not the local one.
    // A control scrolled or placed outside its group can't be hit this way.
    if (f.clipped && !f.clip.Contains(pointer)) return false;
    return local.Contains(MouseLocal());
}

Rect ContextState::ToScreen(Rect local) const {
    Vector2 o = Group().offset;
    return matrix.MultiplyRect(Rect(local.x + o.x, local.y + o.y, local.width, local.height));
}

Vector2 ContextState::ToScreen(Vector2 local) const { return matrix.MultiplyPoint(local + Group().offset); }

void ContextState::PushGroup(Rect local) {
    GroupFrame f;
    const GroupFrame& parent = Group();
    f.offset = parent.offset + Vector2(local.x, local.y);
    // Must run before the new frame is pushed: `local` is relative to the parent, and ToScreen
    // adds the offset of the top group. Pushed first, the group's own corner would be added twice.
    Rect screenRect = ToScreen(local);
    f.clipped = true;
    // Intersecting with the parent's clip means a nested group can never show more than its parent
    // does.
    f.clip = parent.clipped ? IntersectRects(parent.clip, screenRect) : screenRect;
    groups.push_back(f);
    // Only the repaint pass draws. PopGroup makes the same test, so clips stay paired as long as
    // the event type doesn't change in between.
    if (event.type == EventType::Repaint) draw.PushClip(f.clip);
}

void ContextState::PopGroup() {
    // The bottom frame belongs to the pass and stays; an extra end call is logged once and
    // otherwise ignored.
    if (groups.size() <= 1) {
        if (!unbalancedLogged) {
            unbalancedLogged = true;
            Log::Error("GUI: a group, area, scroll view or window was ended more often than it was begun.");
        }
        return;
    }
    groups.pop_back();
    if (event.type == EventType::Repaint) draw.PopClip();
}

}  // namespace detail

// ---- context ----

Context::Context() : state_(std::make_unique<ContextState>()) {
    state_->defaultSkin = std::make_unique<GuiSkin>();
    state_->defaultSkin->SetName("Default Skin");
    // The root group and root id scope exist from the start, so calls made before the first pass
    // still find an entry at the back of each stack.
    state_->groups.emplace_back();
    state_->ids.push_back({kRootSeed, 0});
}

Context::~Context() {
    if (gCurrent == this) gCurrent = nullptr;
}

Context* Context::Current() { return gCurrent; }

Context& Ctx() {
    if (gCurrent) return *gCurrent;
    // Made on first use and shared by all calls outside a pass. State set through it, such as a
    // color, doesn't reach the context that runs the next pass.
    static Context idle;
    return idle;
}

void Context::SetMetrics(const RenderMetrics* metrics) { state_->metrics = metrics; }
const RenderMetrics& Context::metrics() const { return state_->Metrics(); }
void Context::SetScreenSize(Vector2 size) { state_->screen = size; }
Vector2 Context::screenSize() const { return state_->screen; }
void Context::SetPointerPosition(Vector2 screen) { state_->pointer = screen; }
Vector2 Context::pointerPosition() const { return state_->pointer; }

void Context::BeginPass(const Event& event) {
    ContextState& s = *state_;
    // A pass left open is ended first, so its closing work on layout, focus and the hot control
    // still happens.
    if (s.inPass) EndPass();
    gCurrent = this;
    s.inPass = true;
    s.event = event;
    // Kept apart from the event because Use() overwrites the event's type, while EndPass still
    // needs to know which kind of pass ran.
    s.passType = event.type;
    if (event.isMouse()) {
        s.pointer = event.mousePosition;
    } else {
        s.event.mousePosition = s.pointer;  // so that every pass can tell where the pointer is
    }

    // The same root seed and a counter back at zero are what make ids repeat from pass to pass.
    s.ids.assign(1, detail::IdScope{kRootSeed, 0});
    s.groups.assign(1, detail::GroupFrame{});
    s.windows.clear();
    s.scrolls.clear();
    s.skin.Reset();
    s.color = s.backgroundColor = s.contentColor = Color::White();
    s.enabled = true;
    s.changed = false;
    s.depth = 0;
    s.matrix = GuiMatrix();
    s.tooltip.clear();
    // Gathers the hot control for this pass, while `hot` keeps the previous result until EndPass.
    s.hotNext = 0;
    s.focusClaimed = false;

    if (event.type == EventType::Layout) {
        // The log flags are cleared only here, so a mistake repeated in every pass is reported
        // once per frame.
        s.layoutMismatchLogged = false;
        s.unbalancedLogged = false;
        detail::ResetLayoutForFrame(s);
    }
    if (event.type == EventType::Repaint) s.draw.Clear();
    s.draw.SetDepth(0);
    detail::ResetLayoutForPass(s);
}

void Context::EndPass() {
    ContextState& s = *state_;
    if (!s.inPass) return;
    // One entry in each stack is the root; more means a begin or push without its end.
    bool unbalanced = s.ids.size() != 1 || s.groups.size() != 1 || s.layoutStack.size() != 1;
    if (unbalanced && !s.unbalancedLogged) {
        s.unbalancedLogged = true;
        Log::Error("GUI: a pass ended with an id scope, group or layout group still open.");
    }
    if (s.passType == EventType::Layout) detail::ComputeLayout(s);
    // A press that no text control took moves the keyboard focus away.
    if (s.passType == EventType::MouseDown && !s.focusClaimed) s.keyboard = 0;
    // A release nobody took ends any press whose control went away.
    if (s.passType == EventType::MouseUp && s.event.type != EventType::Used) s.active = 0;
    // A layout pass leaves the hot control as the last input or repaint pass set it.
    if (s.passType != EventType::Layout) s.hot = s.hotNext;
    s.inPass = false;
    if (gCurrent == this) gCurrent = nullptr;
}

bool Context::inPass() const { return state_->inPass; }
Event& Context::event() { return state_->event; }
const Event& Context::event() const { return state_->event; }
bool Context::isLayout() const { return state_->inPass && state_->event.type == EventType::Layout; }
bool Context::isRepaint() const { return state_->inPass && state_->event.type == EventType::Repaint; }
const DrawList& Context::drawList() const { return state_->draw; }
DrawList& Context::drawList() { return state_->draw; }

void Context::PushId(std::string_view key) {
    // The text and integer overloads mix in different constants before the key, to keep their
    // seeds apart. The parent's counter isn't used, so two scopes with equal keys under one parent
    // produce the same ids; sibling keys should differ.
    uint32_t seed = HashText(Mix(state_->ids.back().seed, 0x73u), key);
    state_->ids.push_back({seed, 0});
}

void Context::PushId(int key) {
    uint32_t seed = Mix(Mix(state_->ids.back().seed, 0x69u), static_cast<uint32_t>(key));
    state_->ids.push_back({seed, 0});
}

void Context::PopId() {
    if (state_->ids.size() <= 1) {
        if (!state_->unbalancedLogged) {
            state_->unbalancedLogged = true;
            Log::Error("GUI: PopId was called without a matching PushId.");
        }
        return;
    }
    state_->ids.pop_back();
}

uint32_t Context::GetControlId(std::string_view kind) {
    detail::IdScope& scope = state_->ids.back();
    // All kinds share the scope's counter: a button, a toggle and a button get 0, 1 and 2. Adding
    // or skipping a control therefore shifts the ids of those after it in the same scope.
    uint32_t id = Mix(HashText(scope.seed, kind), scope.counter++);
    // Zero means no control, so it is never given out as an id.
    return id == 0 ? 1 : id;
}

uint32_t Context::hotControl() const { return state_->hot; }
uint32_t Context::activeControl() const { return state_->active; }
void Context::SetActiveControl(uint32_t id) { state_->active = id; }
uint32_t Context::keyboardControl() const { return state_->keyboard; }
void Context::SetKeyboardControl(uint32_t id) { state_->keyboard = id; }

GuiSkin& Context::skin() const { return state_->Skin(); }
void Context::SetSkin(GuiSkin* skin) { state_->skin = skin; }
GuiSkin& Context::defaultSkin() const { return *state_->defaultSkin; }
Color Context::color() const { return state_->color; }
void Context::SetColor(Color c) { state_->color = c; }
Color Context::backgroundColor() const { return state_->backgroundColor; }
void Context::SetBackgroundColor(Color c) { state_->backgroundColor = c; }
Color Context::contentColor() const { return state_->contentColor; }
void Context::SetContentColor(Color c) { state_->contentColor = c; }
bool Context::enabled() const { return state_->enabled; }
void Context::SetEnabled(bool on) { state_->enabled = on; }
bool Context::changed() const { return state_->changed; }
void Context::SetChanged(bool on) { state_->changed = on; }
int Context::depth() const { return state_->depth; }
void Context::SetDepth(int depth) {
    state_->depth = depth;
    // The draw list holds its own depth, so both have to change together.
    state_->draw.SetDepth(depth);
}
const GuiMatrix& Context::matrix() const { return state_->matrix; }
// Applies to later conversions only; groups already open keep the screen clip computed with the
// earlier matrix.
void Context::SetMatrix(const GuiMatrix& m) { state_->matrix = m; }
const std::string& Context::tooltip() const { return state_->tooltip; }

int Context::FontSize(const GuiStyle& style) const {
    // A style size of zero or less falls back to the skin's, which is held to at least 1.
    return style.fontSize > 0 ? style.fontSize : std::max(1, skin().fontSize);
}

Vector2 Context::CalcSize(const GuiStyle& style, const GuiContent& content) const {
    const RenderMetrics& m = state_->Metrics();
    int fs = FontSize(style);
    Vector2 img = content.image ? m.TextureSize(content.image) : Vector2(0, 0);
    float textW = 0, textH = 0;
    if (!content.text.empty()) {
        std::vector<std::string> lines = BreakLines(m, content.text, fs, 0, false);
        for (const auto& l : lines) textW = std::max(textW, m.TextWidth(l, fs));
        textH = static_cast<float>(lines.size()) * m.LineHeight(fs);
    } else if (!content.image) {
        textH = m.LineHeight(fs);  // an empty control is still one line tall
    }
    // Image and text sit side by side without a gap, so widths add and the taller one sets the
    // height. A 16x16 image, text 40 wide and 18 high, and padding of 4 on each side give 64 by
    // 26.
    Vector2 size(img.x + textW + style.padding.horizontal(), std::max(img.y, textH) + style.padding.vertical());
    // A fixed size replaces the whole measure, padding included.
    if (style.fixedWidth > 0) size.x = style.fixedWidth;
    if (style.fixedHeight > 0) size.y = style.fixedHeight;
    return size;
}

float Context::CalcHeight(const GuiStyle& style, const GuiContent& content, float width) const {
    if (style.fixedHeight > 0) return style.fixedHeight;
    // Without wrapping the height doesn't depend on the width, so the plain size is enough.
    if (!style.wordWrap || content.text.empty()) return CalcSize(style, content).y;
    const RenderMetrics& m = state_->Metrics();
    int fs = FontSize(style);
    Vector2 img = content.image ? m.TextureSize(content.image) : Vector2(0, 0);
    // Padding and image take their share before the text wraps: width 200, horizontal padding 8
    // and an image 16 wide leave 176. Three lines of 18 then give 54 plus the vertical padding, if
    // the image isn't taller.
    float avail = width - style.padding.horizontal() - img.x;
    std::size_t lines = BreakLines(m, content.text, fs, avail, true).size();
    return std::max(img.y, static_cast<float>(lines) * m.LineHeight(fs)) + style.padding.vertical();
}

}  // namespace platform::gui
