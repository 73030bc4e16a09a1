#pragma once
// Base of every component. The engine calls its steps in the frame order of
// docs/platform (physics, input, start, frame, routines, late, draw, end).

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Contact;

class Component : public Object {
    NYX_CLASS(Component, Object)
public:
    Component() = default;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    SceneObject* owner() const { return owner_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Switching calls OnEnabledStep / OnDisabledStep at once when the object is active.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // The object's name is the component's name.
    const std::string& objectName() const;
    std::string ToString() const override;
    std::string DisplayName() const override { return owner_ ? objectName() : name(); }

    template <class T> T* GetComponent() const;

    // Steps the engine calls. All do nothing unless a class overrides them.
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnRemoved() {}
    virtual void OnEnabledStep() {}
    virtual void OnDisabledStep() {}
    virtual void FrameStep() {}
    virtual void LateFrameStep() {}
    virtual void PhysicsStep() {}
    virtual void DrawImmediate() {}
    virtual void PauseChangedStep(bool /*paused*/) {}
    virtual void FocusChangedStep(bool /*focused*/) {}
    virtual void QuitStep() {}
    virtual void ContactBeganStep(const Contact&) {}
    virtual void ContactStayStep(const Contact&) {}
    virtual void ContactEndedStep(const Contact&) {}
    virtual void OverlapBeganStep(Collider&) {}
    virtual void OverlapStayStep(Collider&) {}
    virtual void OverlapEndedStep(Collider&) {}
    virtual void PointerDownStep() {}
    virtual void PointerUpStep() {}
    virtual void PointerClickStep() {}
    virtual void PointerDragStep() {}
    virtual void PointerEnterStep() {}
    virtual void PointerExitStep() {}
    virtual void PointerOverStep() {}

    // Routines run up to their first wait at once.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls of this component's own registered steps by name. They
    // fire even while the component is off; destroying it cancels them.
    void Invoke(std::string_view step, float delay);
    void InvokeRepeating(std::string_view step, float delay, float rate);
    void CancelInvoke(std::string_view step);
    void CancelInvoke();
    bool IsInvoking(std::string_view step) const;
    bool IsInvoking() const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class ContentReader;
    SceneObject* owner_ = nullptr;
    uint64_t order_ = 0;
    bool enabled_ = true;
    bool started_ = false;
    bool created_ = false;
    bool removed_ = false;
    bool live_ = false;  // OnEnabledStep has run without a matching OnDisabledStep
};

}  // namespace platform
