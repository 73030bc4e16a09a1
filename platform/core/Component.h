#pragma once
// Base of every component. The engine calls its steps in this order each
// frame: physics, input, start, frame, routines, late, draw, end.

#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Engine;
class Collider;
class ComponentList;
struct Contact;

// The frame steps a component takes part in, one bit each; the start list
// comes first among the engine's lists and has no bit.
enum ComponentStep : uint8_t {
    kPhysicsStepBit = 1,
    kFrameStepBit = 2,
    kLateFrameStepBit = 4,
    kDrawStepBit = 8,
};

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
    friend class ComponentList;
    // The engine's lists: start, then one per ComponentStep bit in order.
    static constexpr int kLists = 5;
    SceneObject* owner_ = nullptr;
    uint64_t order_ = 0;
    int32_t slot_ = -1;                  // in the engine's list of all components
    int32_t listSlot_[kLists] = {-1, -1, -1, -1, -1};
    uint32_t routineRecords_ = 0;        // the engine's routine records it owns
    uint32_t delayedCalls_ = 0;          // the engine's delayed-call records it owns
    uint8_t steps_ = 0;                  // ComponentStep bits
    bool enabled_ = true;
    bool started_ = false;
    bool created_ = false;
    bool removed_ = false;
    bool live_ = false;  // OnEnabledStep has run without a matching OnDisabledStep
};

namespace detail {
// A step counts as the class's own when &T::Step is not Component's; one it
// cannot name (private, overloaded) counts as its own too.
#define NYX_OWN_STEP(Step, Bit)                                                                  \
    if constexpr (requires { &T::Step; }) {                                                      \
        if constexpr (!std::is_same_v<decltype(&T::Step), void (Component::*)()>) m |= Bit;      \
    } else {                                                                                     \
        m |= Bit;                                                                                \
    }
template <class T> uint8_t ComponentStepMask() {
    uint8_t m = 0;
    NYX_OWN_STEP(PhysicsStep, kPhysicsStepBit)
    NYX_OWN_STEP(FrameStep, kFrameStepBit)
    NYX_OWN_STEP(LateFrameStep, kLateFrameStepBit)
    NYX_OWN_STEP(DrawImmediate, kDrawStepBit)
    return m;
}
#undef NYX_OWN_STEP
}  // namespace detail

}  // namespace platform
