#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children,
// a transform and ordered components. Owned by the engine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectIndex.h"
#include "platform/core/Variant.h"

namespace platform {

class SceneObject;
class Scene;

enum class Space : int32_t { World = 0, Self = 1 };

// Local pose of a scene object relative to its parent.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    SceneObject& gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    void SetLocalRotation(Quaternion q) { localRotation_ = q.Normalized(); }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    void Translate(Vector3 d, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

private:
    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
};

class SceneObject final : public Object {
    NYX_CLASS(SceneObject, Object)
public:
    explicit SceneObject(Engine& engine);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // A scene object's name and tag are indexed by the engine for finding.
    void SetName(std::string name) override;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching calls OnEnabledStep / OnDisabledStep at once for every affected
    // component in order; switching off stops the routines below.
    void SetActive(bool on);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // keepWorld true keeps the world pose; false keeps the local pose.
    void SetParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* root();
    bool IsChildOf(const SceneObject& other) const;  // true for itself too
    SceneObject* FindChild(std::string_view name) const;  // direct children only
    Scene* scene() const { return scene_; }
    bool isBlueprint() const { return blueprint_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    template <class T> T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponentInChildren(const TypeInfo& type, bool includeInactive) const;

    // Named messages: every component with a receiver of that name gets it,
    // enabled or not; inactive objects are skipped; no receiver is no error.
    void SendMessage(std::string_view name);
    void SendMessage(std::string_view name, const Variant& arg);
    void SendMessageUpwards(std::string_view name);
    void SendMessageUpwards(std::string_view name, const Variant& arg);
    void BroadcastMessage(std::string_view name);
    void BroadcastMessage(std::string_view name, const Variant& arg);
    // The same for a name resolved once (a message sent often): no name
    // compare per component.
    void BroadcastMessage(const MessageName& name, const Variant& arg);

    // Attaches a constructed component; OnCreated follows when `create` is set.
    Component* Attach(std::unique_ptr<Component> component, bool create);

    // Moves on whenever any object gains a component or changes parent, so a
    // lookup up the hierarchy can be kept until then. A component removed
    // is seen through the handles such a lookup keeps.
    static uint64_t structureRevision();

private:
    friend class Engine;
    friend class Component;
    friend class ContentReader;
    template <class Name> void Deliver(const Name& name, const Variant* arg);
    // To this object and its parents, or to it and everything below it.
    template <class Name> void DeliverToFamily(bool upwards, const Name& name, const Variant* arg);
    void GatherBelow(std::vector<Ref<SceneObject>>& out);
    void SetActiveInHierarchy(bool on);
    void UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& enabling,
                                 std::vector<Component*>& disabling);
    // Itself, then each child's subtree in order. `fn` marks or gathers; it
    // must not change the hierarchy.
    void ForEachBelow(const std::function<void(SceneObject&)>& fn);

    Engine& engine_;
    Transform transform_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool blueprint_ = false;
    bool removing_ = false;
    bool indexed_ = false;  // in the engine's finding indexes: from creation until removal
    int32_t objectSlot_ = -1;  // in the engine's scene object list
    int32_t ownedSlot_ = -1;   // in the engine's list of owned objects
    IndexLinks nameLinks_;
    IndexLinks tagLinks_;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
};

template <class T> T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(Attach(std::make_unique<T>(), true));
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* c : children_) {
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (SceneObject* c : children_) {
        auto sub = c->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }

}  // namespace platform
