#pragma once
// Fades an object out as the camera comes close, so it never blocks the
// view: fully drawn beyond fadeDistance, fading linearly in between, hidden
// closer than hideDistance. Distances are measured from the camera to the
// target's position plus focusPoint (in world axes).

#include <vector>

#include "platform/render/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/RenderComponents.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

class ObjectCamRelationFade : public platform::Component {
    NYX_CLASS(ObjectCamRelationFade, platform::Component)
public:
    // Own object when empty.
    platform::Ref<platform::SceneObject> targetObject;
    platform::Vector3 focusPoint{0, 1.7f, 0};
    float fadeDistance = 2;
    float hideDistance = 1;
    // The main camera when empty.
    platform::Ref<platform::Camera> cam;
    std::vector<platform::Ref<platform::RendererComponent>> ren;

    void Setup();
    // The renderers of the active objects under the target, itself included;
    // none switches this component off, some switch it on.
    void RefreshRendererList();
    void SetAllEnabled(bool en);
    // Sets the alpha through each renderer's own material copy.
    void UpdateAllAlpha(float a);

    void OnStarted() override;
    void FrameStep() override;
};

}  // namespace nyxGame
