/*
 * Runs the game's screens: it keeps the custom and load screens, the list of those on show, and a
 * camera whose clear setting decides what lies behind them. A load display, either a plain text or
 * a load screen, takes precedence: while it shows, it alone is drawn and it owns the clear colour.
 * Showing and hiding go through ShowAdditive, RemoveAllScreens and HideLoadScreen, which switch
 * the manager's object off once nothing is left. FrameStep finishes what had to wait, such as a
 * pending hide or a change of resolution.
 */
#include "services/GUIManager.h"

#include "cirq/nyxCirq.h"
#include "platform/render/Camera.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/DataAsset.h"
#include "services/EventHandler_ImmUIScreens.h"
#include "services/GameRun.h"
#include "services/ImmUIElement.h"
#include "services/SoundVolumeSource.h"
#include "services/SoundVolumeUpdater.h"
#include "services/nyxInput.h"

namespace nyxGame {

namespace gui = platform::gui;
using nyxCirqKit::nyxCirq;
using platform::Rect;
using platform::Variant;

platform::Ref<GUIManager> GUIManager::Instance;

namespace {

constexpr int32_t kCustomScreen = 0;
constexpr int32_t kLoadScreen = 1;

bool Contains(const std::vector<std::shared_ptr<GUIScreen>>& list, const GUIScreen* s) {
    for (const auto& x : list) {
        if (x.get() == s) return true;
    }
    return false;
}

// The settings asset's category for interface sounds.
VolumeType GuiVolumeType() {
    // Without a current run or its volume source the GUI category is used.
    const GameRun* run = GameRun::Current();
    const SoundVolumeSource* volumes = run ? run->volumes() : nullptr;
    return volumes ? volumes->GuiVolumeType() : VolumeType::GUI;
}

}  // namespace

GUIManager::GUIManager() = default;
GUIManager::~GUIManager() = default;

nyxCirq* GUIManager::cirqObject() const {
    // The scripted component may come after this one on the blueprint.
    if (!cirqObject_ && owner()) cirqObject_ = gameObject().GetComponent<nyxCirq>();
    return cirqObject_.Get();
}

void GUIManager::OnCreated() {
    // The manager's blueprint is only a template: its copy is the manager.
    if (gameObject().isBlueprint()) return;
    Instance = this;
    cirqObject_ = gameObject().GetComponent<nyxCirq>();
    events = gameObject().GetComponent<EventHandler_ImmUIScreens>();
    minLoadTime = 0;
    screensSystemReady = false;
    // The lists are emptied here, so screens can be added only after creation.
    visibleScreens_.clear();
    loadScreens_.clear();
    customScreens_.clear();

    if (const platform::GuiService* g = engine().GetService<platform::GuiService>()) {
        // The scene's own clear colour is noted before the first change, because ApplyCameraClear
        // puts it back whenever the camera does not clear solid.
        sceneClear_ = g->settings().clearColor;
    }
    const int32_t w = GUIScreen::ScreenWidth();
    const int32_t h = GUIScreen::ScreenHeight();
    platform::SceneObject* camObject = engine().CreateObject("IMMUICamera", gameObject().scene());
    camObject->SetParent(&gameObject(), false);
    // The camera sits at the middle of the screen with y running downwards: 1280 by 720 gives
    // (640, -360, -10) and an orthographic size of 360. The halves are whole numbers, so a height
    // of 721 also gives 360.
    camObject->transform().SetLocalPosition(
        platform::Vector3(static_cast<float>(w / 2), -static_cast<float>(h / 2), -10));
    guiCameraObject = camObject;
    platform::Camera* c = camObject->AddComponent<platform::Camera>();
    c->clearFlags = platform::CameraClearFlags::SolidColor;
    c->backgroundColor = platform::Color::Black();
    c->nearClipPlane = 1;
    c->farClipPlane = 100;
    c->depth = 100;
    c->rect = Rect(0, 0, 1, 1);
    c->orthographic = true;
    c->orthographicSize = static_cast<float>(h / 2);
    // An empty mask keeps scene objects out of this camera; it is here for its clear setting.
    c->cullingMask = 0;
    c->useOcclusionCulling = false;
    guiCamera = c;
    ApplyCameraClear();
}

void GUIManager::OnStarted() { ShowSimpleLoad(); }

void GUIManager::OnRemoved() {
    // A newer manager may have taken the place already and must not be cleared by the older one
    // leaving.
    if (Instance.Get() == this) Instance = nullptr;
}

// ---- switching on and off ----

void GUIManager::Activate() {
    gameObject().SetActive(true);
    if (guiCameraObject) guiCameraObject->SetActive(true);
    ApplyCameraClear();
}

void GUIManager::SwitchOff() {
    const nyxCirq* c = cirqObject();
    // Events waiting for shown screens need the object active, so then only the camera goes off.
    // That alone brings the scene's clear colour back, as CameraClearsSolid asks for an active
    // camera.
    if (!(c && c->NeedObjectActive)) gameObject().SetActive(false);
    if (guiCameraObject) guiCameraObject->SetActive(false);
    ApplyCameraClear();
}

void GUIManager::UpdateCameraClear() {
    // The load display has set its own colour; HideLoadScreen calls again once it is gone.
    if (LoadDisplayShowing()) return;
    // The search runs from the screen shown last, so the topmost one that clears wins: with A
    // (red), B (blue) and C (not clearing) shown in that order, the colour is blue.
    for (auto it = visibleScreens_.rbegin(); it != visibleScreens_.rend(); ++it) {
        if ((*it)->doClearBack) {
            CameraClearsWith((*it)->backgroundColor);
            return;
        }
    }
    CameraClearsDepthOnly();
}

void GUIManager::CameraClearsWith(platform::Color c) {
    if (platform::Camera* cam = guiCamera.Get()) {
        cam->clearFlags = platform::CameraClearFlags::SolidColor;
        cam->backgroundColor = c;
    }
    ApplyCameraClear();
}

void GUIManager::CameraClearsDepthOnly() {
    if (platform::Camera* cam = guiCamera.Get()) cam->clearFlags = platform::CameraClearFlags::Depth;
    ApplyCameraClear();
}

bool GUIManager::CameraClearsSolid() const {
    const platform::Camera* cam = guiCamera.Get();
    return cam && cam->isActiveAndEnabled() && cam->clearFlags == platform::CameraClearFlags::SolidColor;
}

void GUIManager::ApplyCameraClear() {
    // Without an owner there is no engine to ask.
    platform::GuiService* g = owner() ? engine().GetService<platform::GuiService>() : nullptr;
    if (!g) return;
    g->SetClearColor(CameraClearsSolid() ? guiCamera->backgroundColor : sceneClear_);
}

// ---- load display ----

void GUIManager::ShowSimpleLoad() {
    // Hiding comes first, because it ends an earlier load display and may switch the object off;
    // Activate then turns it on again.
    HideAllScreens(true);
    Activate();
    // At 1280 by 720 the frame starts at (600, 360).
    simpleLoadFrame = Rect(static_cast<float>(GUIScreen::ScreenWidth()) * 0.5f - 40,
                           static_cast<float>(GUIScreen::ScreenHeight()) * 0.5f, 200, 30);
    loadTimer = 0;
    showSimpleLoad = true;
    CameraClearsWith(platform::Color::Black());
}

void GUIManager::ShowLoadScreen() {
    if (loadScreens_.empty()) {
        ShowSimpleLoad();
        return;
    }
    const int32_t count = static_cast<int32_t>(loadScreens_.size());
    // A single screen needs no draw, which leaves the random sequence untouched.
    const int32_t index = count == 1 ? 0 : engine().random().Range(0, count);
    ShowChosenLoadScreen(loadScreens_[static_cast<std::size_t>(index)]);
}

void GUIManager::ShowLoadScreen(int32_t index) {
    const int32_t count = static_cast<int32_t>(loadScreens_.size());
    // With three load screens 0 to 2 are valid; -1 or 3 leads to a random one, or to the simple
    // display if none is defined.
    if (index < 0 || index >= count) {
        platform::Log::Warning("Index (" + platform::FormatInt(index) +
                                   ") is not within the range of defined screens [0.." + platform::FormatInt(count) +
                                   "]. Now showing random load screen.",
                               owner());
        ShowLoadScreen();
        return;
    }
    ShowChosenLoadScreen(loadScreens_[static_cast<std::size_t>(index)]);
}

void GUIManager::ShowLoadScreen(std::string_view name) {
    for (const auto& s : loadScreens_) {
        if (s->name == name) {
            ShowChosenLoadScreen(s);
            return;
        }
    }
    platform::Log::Warning("The given load screen name is not defined [" + std::string(name) +
                               "]. Now showing random load screen.",
                           owner());
    ShowLoadScreen();
}

void GUIManager::ShowChosenLoadScreen(const std::shared_ptr<GUIScreen>& screen) {
    // Held here: ending the previous display may run events that change the lists.
    const std::shared_ptr<GUIScreen> s = screen;
    // This must precede setting showLoadScreen, since a forced hide clears that member.
    HideAllScreens(true);
    Activate();
    RaiseScreenShown(*s, kLoadScreen);
    s->OnVisibleChange(true);
    showLoadScreen = s;
    loadTimer = 0;
    CameraClearsWith(s->backgroundColor);
}

bool GUIManager::ContinueKeyHeld() const {
    const platform::Input* input = engine().GetService<platform::Input>();
    return input && input->anyKey();
}

// Without force this is a request that may have to wait: either for a key, when clickToContinue is
// set, or until minLoadTime has passed. FrameStep repeats it each frame. With minLoadTime 2, a
// request at 0.5 seconds stays pending until loadTimer reaches 2.
void GUIManager::HideLoadScreen(bool force) {
    if (!LoadDisplayShowing()) return;
    if (!force) {
        needToHideLoadScreen = true;
        if (clickToContinue) {
            if (!ContinueKeyHeld()) return;
        } else if (loadTimer < minLoadTime) {
            return;
        }
    }
    // The request is spent; left standing, it would act on the next load display too.
    needToHideLoadScreen = false;
    // Null when the simple display was on show.
    const std::shared_ptr<GUIScreen> shown = showLoadScreen;
    if (shown) shown->OnVisibleChange(false);
    showSimpleLoad = false;
    showLoadScreen = nullptr;
    // The load display must be marked as gone before this call, which otherwise returns without
    // touching the camera.
    UpdateCameraClear();
    if (visibleScreens_.empty()) SwitchOff();
}

// ---- screens ----

void GUIManager::Show(const std::shared_ptr<GUIScreen>& screen, bool show) {
    // The argument may be an entry of a list that hiding changes, so the screen is held first.
    const std::shared_ptr<GUIScreen> s = screen;
    // An unforced hide can leave the load display up; the new screen is then listed but not drawn
    // until that display ends.
    HideAllScreens(false);
    ShowAdditive(s, show);
}

void GUIManager::Show(std::string_view screenName, bool show) {
    // An unknown name changes nothing: the screens on show stay.
    if (auto s = GetScreen(screenName)) Show(s, show);
}

void GUIManager::ShowAdditive(const std::shared_ptr<GUIScreen>& screen, bool show) {
    if (!screen) return;
    const std::shared_ptr<GUIScreen> s = screen;
    if (show) {
        if (visibleScreens_.empty()) Activate();
        // A screen already on show raises no second event and keeps its place in the order.
        if (Contains(visibleScreens_, s.get())) return;
        RaiseScreenShown(*s, kCustomScreen);
        // The list order is the drawing order, and the last entry has the first say on the clear
        // colour.
        visibleScreens_.push_back(s);
        UpdateCameraClear();
        s->OnVisibleChange(true);
        return;
    }
    s->OnVisibleChange(false);
    std::erase(visibleScreens_, s);
    // A hidden screen must not leave its clear colour behind: the camera would
    // go on taking the pointer from the scene.
    UpdateCameraClear();
    // A load display keeps the manager on, so that its timer and its pending hide go on.
    if (visibleScreens_.empty() && !LoadDisplayShowing()) SwitchOff();
}

void GUIManager::ShowAdditive(std::string_view screenName, bool show) {
    if (auto s = GetScreen(screenName)) ShowAdditive(s, show);
}

void GUIManager::HideAllScreens(bool forced) {
    if (LoadDisplayShowing()) HideLoadScreen(forced);
    RemoveAllScreens();
}

void GUIManager::RemoveAllScreens() {
    // A copy is walked because a screen's change of visibility may alter the list.
    const std::vector<std::shared_ptr<GUIScreen>> shown = visibleScreens_;
    for (const auto& s : shown) s->OnVisibleChange(false);
    visibleScreens_ = {};
    UpdateCameraClear();
    // During a load display that refused to go, the object stays on so that FrameStep can finish
    // the hide.
    if (!LoadDisplayShowing()) SwitchOff();
}

bool GUIManager::IsVisible(std::string_view screenName) const {
    for (const auto& s : visibleScreens_) {
        if (s->name == screenName) return true;
    }
    return false;
}

// Reads the screen's own flag, whereas the search by name looks through the list of custom screens
// on show.
bool GUIManager::IsVisible(const GUIScreen* screen) const { return screen && screen->visible; }

std::shared_ptr<GUIScreen> GUIManager::GetScreen(std::string_view screenName) const {
    // Load screens are not searched, and of two screens with the same name the one added first is
    // found.
    for (const auto& s : customScreens_) {
        if (s->name == screenName) return s;
    }
    return nullptr;
}

std::shared_ptr<GUIScreen> GUIManager::GetScreen(int32_t screenId) const {
    for (const auto& s : customScreens_) {
        if (s->id == screenId) return s;
    }
    return nullptr;
}

void GUIManager::AddLoadScreen(const std::shared_ptr<GUIScreen>& s) {
    if (!s) return;
    loadScreens_.push_back(s);
    s->Init();
    AttachElementEvents(*s);
}

void GUIManager::AddCustomScreen(const std::shared_ptr<GUIScreen>& s) {
    if (!s) return;
    customScreens_.push_back(s);
    s->Init();
    AttachElementEvents(*s);
}

// Counts frame steps: the first lowers 2 to 1, the second finds 1 and marks the screens. Another
// change in between starts the count again.
void GUIManager::ScreenResolutionChanged() { needToRecalcFrames = 2; }

// ---- events ----

void GUIManager::RaiseScreenShown(const GUIScreen& screen, int32_t screenType) {
    // The handler is added by the scripted component when its state has the
    // event, which may be after this manager was created.
    if (!events) events = gameObject().GetComponent<EventHandler_ImmUIScreens>();
    if (EventHandler_ImmUIScreens* h = events.Get()) h->OnScreenShown(screen.name, screenType);
}

void GUIManager::AttachElementEvents(GUIScreen& s) {
    for (const auto& e : s.uiElements()) {
        // Elements without an event name keep the callback they have.
        if (e->eventName.empty()) continue;
        e->SetCallback(nyxCommon::GeneralCallback(this, "OnElementEvent", &GUIManager::OnElementEvent), {});
    }
}

void GUIManager::OnElementEvent(const Variant& sender, const nyxCommon::CallbackArgs& /*args*/) {
    std::shared_ptr<ImmUIElement> e = sender.AsPlain<ImmUIElement>();
    if (!e) return;
    // The event is looked up on the current manager's scripted component, which may be missing;
    // that ends in the same error as an unknown event.
    GUIManager* m = Instance.Get();
    nyxCirq* cirq = m ? m->cirqObject() : nullptr;
    nyxCirqKit::nyxEvent* evt = cirq ? cirq->GetEvent(e->eventName) : nullptr;
    if (!evt) {
        platform::Log::Error("GUIManager: Event [" + e->eventName + "] not found.", m ? m->owner() : nullptr);
        return;
    }
    const std::array<std::string, 3> params = e->EventParams();
    // The parameters are set before the run so that the event's blocks can read them.
    evt->SetTempVarValue("param1", Variant(params[0]));
    evt->SetTempVarValue("param2", Variant(params[1]));
    evt->SetTempVarValue("param3", Variant(params[2]));
    cirq->RunEvent(evt);
}

// ---- sounds ----

void GUIManager::PlayGUISound(platform::AudioClip* clip) {
    // The source and its volume updater are made at the first sound and reused. The volume
    // category is read only then, so a later change of the setting does not reach them.
    if (!_audioSource) {
        platform::AudioSource* src = gameObject().AddComponent<platform::AudioSource>();
        src->playOnAwake = false;
        src->loop = false;
        src->bypassEffects = true;
        src->bypassListenerEffects = true;
        src->bypassReverbZones = true;
        _audioSource = src;
        auto* updater = gameObject().AddComponent<SoundVolumeUpdater>();
        updater->audioSource = src;
        updater->volumeType = GuiVolumeType();
    }
    platform::AudioSource* src = _audioSource.Get();
    // One source serves the interface sounds, so a new sound cuts off the one still playing.
    src->Stop();
    src->clip = clip;
    src->Play();
}

void GUIManager::StopGUISound() {
    if (platform::AudioSource* src = _audioSource.Get()) src->Stop();
}

// ---- frame and drawing ----

void GUIManager::FrameStep() {
    if (LoadDisplayShowing()) {
        // Time is added before the pending hide is tried, so this frame counts: with minLoadTime
        // 1, a timer at 0.95 and a step of 0.1 the display ends now.
        loadTimer += static_cast<float>(engine().time().deltaTime);
        if (needToHideLoadScreen) HideLoadScreen(false);
    }
    if (needToRecalcFrames > 0) {
        const bool apply = needToRecalcFrames == 1;
        --needToRecalcFrames;
        if (apply) {
            // The screens are only marked here, those not on show included.
            for (const auto& s : customScreens_) s->needRecalcFrames = true;
            for (const auto& s : loadScreens_) s->needRecalcFrames = true;
        }
    }
}

void GUIManager::DrawImmediate() {
    if (showSimpleLoad) {
        // Marks the mouse as taken, so that a click on the load display is not also meant for the
        // scene.
        nyxInput::MouseInputHandled = true;
        gui::Label(simpleLoadFrame, gui::GuiContent(loadText));
        return;
    }
    if (const std::shared_ptr<GUIScreen> load = showLoadScreen) {
        nyxInput::MouseInputHandled = true;
        load->DrawElements();
        return;
    }
    // By index, holding the screen: an element's event may show or hide screens.
    for (std::size_t i = 0; i < visibleScreens_.size(); ++i) {
        const std::shared_ptr<GUIScreen> s = visibleScreens_[i];
        if (s->doClearBack) nyxInput::MouseInputHandled = true;
        s->DrawElements();
    }
    // A control in use, such as a button held down, keeps the mouse even when no screen clears the
    // background.
    if (gui::Ctx().activeControl() != 0 || CameraClearsSolid()) {
        nyxInput::MouseInputHandled = true;
    }
}

}  // namespace nyxGame
