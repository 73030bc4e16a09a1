/*
 * Turns camera distance into visibility for a list of renderers collected at start. Each frame
 * step switches them all off when the camera is too near, otherwise switches them on and sets
 * their alpha. The list is rebuilt when a renderer in it turns out to be gone, and an empty result
 * switches the component off.
 */
#include "services/ObjectCamRelationFade.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace nyxGame {

void ObjectCamRelationFade::Setup() {
    if (!targetObject) targetObject = &gameObject();
}

void ObjectCamRelationFade::OnStarted() {
    Setup();
    if (!cam) cam = platform::Camera::main(engine());
    if (!targetObject) {
        platform::Log::Error("[Object Cam Relation Fade] No object assigned.", this);
        SetEnabled(false);
        return;
    }
    if (!cam) {
        platform::Log::Error("[Object Cam Relation Fade] No main camera found.", this);
        SetEnabled(false);
        return;
    }
    RefreshRendererList();
}

void ObjectCamRelationFade::RefreshRendererList() {
    ren.clear();
    if (targetObject) {
        for (auto* r : targetObject->GetComponentsInChildren<platform::RendererComponent>()) ren.emplace_back(r);
    }
    if (ren.empty()) {
        platform::Log::Error("[Object Cam Relation Fade] The target object has no renderers. Disabling this component.",
                             this);
        SetEnabled(false);
    } else {
        SetEnabled(true);
    }
}

void ObjectCamRelationFade::FrameStep() {
    // A target or camera destroyed at run time leaves nothing to fade.
    if (!targetObject || !cam) return;
    const platform::Vector3 focus = targetObject->transform().position() + focusPoint;
    const float d = platform::Vector3::Distance(cam->transform().position(), focus);
    if (d < hideDistance) {
        SetAllEnabled(false);
        return;
    }
    // Undoes an earlier hide, as the camera may just have moved back out.
    SetAllEnabled(true);
    float alpha = 1;
    // Here d is at least hideDistance and below fadeDistance, so the divisor is above zero. With
    // fadeDistance 2 and hideDistance 1, a distance of 1.5 gives 1 - 0.5 / 1 = 0.5.
    if (d < fadeDistance) alpha = 1 - (fadeDistance - d) / (fadeDistance - hideDistance);
    UpdateAllAlpha(alpha);
}

void ObjectCamRelationFade::SetAllEnabled(bool en) {
    bool missing = false;
    for (const auto& r : ren) {
        if (r) r->SetEnabled(en);
        else missing = true;
    }
    // Only after the loop, because the refresh clears the list being walked.
    if (missing) RefreshRendererList();
}

void ObjectCamRelationFade::UpdateAllAlpha(float a) {
    bool missing = false;
    for (const auto& r : ren) {
        if (!r) {
            missing = true;
            continue;
        }
        const platform::Material* shown = r->sharedMaterial();
        const platform::Color c = shown ? shown->color : platform::Color::White();
        // The colour is read from the shared material and material() is called only on a change,
        // so a renderer already at this alpha is left alone.
        if (c.a != a) r->material()->color = platform::Color(c.r, c.g, c.b, a);
    }
    if (missing) RefreshRendererList();
}

}  // namespace nyxGame
