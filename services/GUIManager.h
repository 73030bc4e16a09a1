#pragma once
// The screen system: the component on the screen manager object "IMMUI". It
// keeps the load screens and the custom screens, shows, hides and layers
// them, times the load display, draws every visible screen in the
// immediate-mode passes, turns element events into events of the scripted
// component on its own object, and plays interface sounds.
//
// A load display (one load screen, or the plain label of the simple load
// display) is drawn instead of every other screen. While nothing is shown
// the manager switches its object off (unless its scripted component needs
// the object) and always switches its camera off.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "services/GUIScreen.h"

namespace nyxCirqKit {
class nyxCirq;
}

namespace platform {
class Camera;
}

namespace nyxGame {

class EventHandler_ImmUIScreens;
class ImmUIElement;

class GUIManager : public platform::Component {
    NYX_CLASS(GUIManager, platform::Component)
public:
    GUIManager();
    ~GUIManager() override;

    // The manager; set when it is created.
    static platform::Ref<GUIManager> Instance;

    platform::Ref<platform::SceneObject> guiCameraObject;
    // Renders no scene objects; its clear mode decides what lies behind the
    // screens, and while it is on it gives the gui service its clear colour.
    platform::Ref<platform::Camera> guiCamera;
    bool showSimpleLoad = false;
    platform::Rect simpleLoadFrame;
    platform::Ref<EventHandler_ImmUIScreens> events;
    float loadTimer = 0;
    std::shared_ptr<GUIScreen> showLoadScreen;
    bool needToHideLoadScreen = false;
    int32_t needToRecalcFrames = 0;

    // Screens showing, in the order shown; never the load display.
    const std::vector<std::shared_ptr<GUIScreen>>& visibleScreens() const { return visibleScreens_; }
    const std::vector<std::shared_ptr<GUIScreen>>& loadScreens() const { return loadScreens_; }
    const std::vector<std::shared_ptr<GUIScreen>>& customScreens() const { return customScreens_; }
    nyxCirqKit::nyxCirq* cirqObject() const;

    float minLoadTime = 0;
    bool clickToContinue = false;
    std::string loadText;
    bool screensSystemReady = false;
    platform::Ref<platform::AudioSource> _audioSource;

    void ShowSimpleLoad();
    // At random; the simple load display when there is no load screen.
    void ShowLoadScreen();
    void ShowLoadScreen(int32_t index);
    void ShowLoadScreen(std::string_view name);
    // Not forced: waits for the minimum time, or with clickToContinue for a
    // key or pointer button held, trying again every frame.
    void HideLoadScreen(bool force = false);
    // Hides every other screen first.
    void Show(const std::shared_ptr<GUIScreen>& screen, bool show);
    void Show(std::string_view screenName, bool show);
    void ShowAdditive(const std::shared_ptr<GUIScreen>& screen, bool show);
    void ShowAdditive(std::string_view screenName, bool show);
    void HideAllScreens(bool forced);
    // Hides every visible screen, leaving a load display alone.
    void RemoveAllScreens();
    bool IsVisible(std::string_view screenName) const;
    bool IsVisible(const GUIScreen* screen) const;
    // Custom screens only.
    std::shared_ptr<GUIScreen> GetScreen(std::string_view screenName) const;
    std::shared_ptr<GUIScreen> GetScreen(int32_t screenId) const;
    void AddLoadScreen(const std::shared_ptr<GUIScreen>& s);
    void AddCustomScreen(const std::shared_ptr<GUIScreen>& s);
    // Element frames are recalculated on the second frame from now.
    void ScreenResolutionChanged();
    // A new sound cuts off the one playing.
    void PlayGUISound(platform::AudioClip* clip);
    void StopGUISound();

    // The callback that elements with an event are given: runs the element's
    // event on the manager's scripted component with "param1" to "param3".
    static void OnElementEvent(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void FrameStep() override;
    void DrawImmediate() override;

private:
    void Activate();
    void SwitchOff();
    bool LoadDisplayShowing() const { return showSimpleLoad || showLoadScreen != nullptr; }
    void UpdateCameraClear();
    void CameraClearsWith(platform::Color c);
    void CameraClearsDepthOnly();
    bool CameraClearsSolid() const;
    // The frame behind the screens: the camera's colour while it is on and
    // clears to a colour, else the scene's own.
    void ApplyCameraClear();
    void ShowChosenLoadScreen(const std::shared_ptr<GUIScreen>& screen);
    void RaiseScreenShown(const GUIScreen& screen, int32_t screenType);
    void AttachElementEvents(GUIScreen& s);
    bool ContinueKeyHeld() const;

    std::vector<std::shared_ptr<GUIScreen>> visibleScreens_;
    std::vector<std::shared_ptr<GUIScreen>> loadScreens_;
    std::vector<std::shared_ptr<GUIScreen>> customScreens_;
    mutable platform::Ref<nyxCirqKit::nyxCirq> cirqObject_;
    platform::Color sceneClear_;
};

}  // namespace nyxGame
