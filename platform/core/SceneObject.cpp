/*
 * Computes world poses by walking up the parent chain, and carries out the hierarchy, activation
 * and messaging of scene objects. No world pose is stored: a Transform holds local values only and
 * asks its owner's parent each time, so a changed ancestor shows at the next read. Activation and
 * reparenting first update the flags of the whole subtree while collecting the affected
 * components, then hand the lists to the engine in one call. Messages end in Deliver, either
 * directly or through a list of targets gathered beforehand. Callbacks may change the hierarchy,
 * so the loops that run them work on counts, handles and lists taken earlier.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {

// ---- Transform ----

Vector3 Transform::position() const {
    SceneObject* p = owner_.parent();
    return p ? p->transform().TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    SceneObject* p = owner_.parent();
    return p ? (p->transform().rotation() * localRotation_).Normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    SceneObject* p = owner_.parent();
    // The product is taken axis by axis and leaves rotation out, so under a rotated parent with
    // uneven scale it only approximates the true world scale.
    return p ? Vector3::Scale(p->transform().lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 pos) {
    SceneObject* p = owner_.parent();
    // Maps the world point into the parent's space. With an unrotated parent at x = 10 and scale
    // 2, a world x of 14 is stored as (14 - 10) / 2 = 2, and position() gives 10 + 2 * 2 = 14
    // again.
    localPosition_ = p ? p->transform().InverseTransformPoint(pos) : pos;
}

void Transform::SetRotation(Quaternion q) {
    SceneObject* p = owner_.parent();
    // Removes the parent's world rotation from the left, the reverse of the product in rotation().
    // Normalizing keeps rounding errors from building up over repeated calls.
    localRotation_ = (p ? Quaternion::Inverse(p->transform().rotation()) * q : q).Normalized();
}

Vector3 Transform::TransformPoint(Vector3 pt) const {
    // Scale, then rotate, then move: InverseTransformPoint undoes these steps in the opposite
    // order, so the two must change together.
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, pt);
    SceneObject* p = owner_.parent();
    return p ? p->transform().TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 pt) const {
    SceneObject* p = owner_.parent();
    // The ancestors are undone first, from the root downwards, which leaves a point in the space
    // localPosition_ is given in.
    Vector3 inParent = p ? p->transform().InverseTransformPoint(pt) : pt;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale has no inverse. Such an axis gives 0 instead of infinity, so SetPosition below
    // a flattened parent stores 0 on that axis.
    auto inv = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {v.x * inv(localScale_.x), v.y * inv(localScale_.y), v.z * inv(localScale_.z)};
}

void Transform::Translate(Vector3 d, Space space) {
    // Only rotation is applied to d, so the distance moved is in world units whatever the scale of
    // the object or its parents.
    if (space == Space::Self) d = rotation() * d;
    SetPosition(position() + d);
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes and needs no parent; the
        // world case multiplies on the left of the world rotation.
        localRotation_ = (localRotation_ * q).Normalized();
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // The limit is on the squared length, so a target closer than 1e-6 units leaves the rotation
    // as it is; so short a vector gives no usable direction.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, up));
}

// ---- SceneObject ----

namespace {
// Starts above 0 so that a cache stamped 0 is never current.
std::atomic<uint64_t> g_structureRevision{1};
// Relaxed order is enough for a counter that is only compared for change; it does not publish the
// hierarchy data to other threads.
void StructureChanged() { g_structureRevision.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

uint64_t SceneObject::structureRevision() { return g_structureRevision.load(std::memory_order_relaxed); }

SceneObject::SceneObject(Engine& engine) : engine_(engine), transform_(*this) {}

SceneObject::~SceneObject() = default;

Component* SceneObject::Attach(std::unique_ptr<Component> component, bool create) {
    Component* c = component.get();
    // Owner and list entry are set before OnCreated runs, so the callback can already reach its
    // object and sibling components.
    c->owner_ = this;
    components_.push_back(std::move(component));
    StructureChanged();
    engine_.Register(*c);
    if (create && !blueprint_) {
        // Set before the callback, so that if OnCreated switches the object on or off,
        // UpdateActiveInHierarchy does not skip this component.
        c->created_ = true;
        engine_.Guard(*c, [c] { c->OnCreated(); });
        // Tested after OnCreated because the callback may have disabled the component, deactivated
        // the object or started its destruction.
        if (activeInHierarchy_ && c->enabled_ && !c->IsDestroying()) engine_.CallEnabled(*c);
    }
    return c;
}

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    // The engine is told once while name_ still holds the old value and again after the new one is
    // in place. SetTag follows the same order.
    if (indexed_) engine_.NameChanging(*this);
    name_ = std::move(name);
    if (indexed_) engine_.NameChanged(*this);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    if (indexed_) engine_.TagChanging(*this);
    tag_ = std::move(tag);
    if (indexed_) engine_.TagChanged(*this);
}

void SceneObject::SetActiveInHierarchy(bool on) {
    if (on == activeInHierarchy_) return;
    activeInHierarchy_ = on;
    if (indexed_) engine_.IndexedActiveChanged(*this);
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
    // Types that are not components have no constructComponent, and the result is then null.
    if (!type.constructComponent) return nullptr;
    return Attach(type.constructComponent(), true);
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_) {
        if (c->GetType().IsSubclassOf(type)) return c.get();
    }
    return nullptr;
}

Component* SceneObject::GetComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    // An inactive object ends the search for its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    for (SceneObject* ch : children_) {
        if (Component* c = ch->GetComponentInChildren(type, includeInactive)) return c;
    }
    return nullptr;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // A blueprint records only its own flag; no callbacks run and activeInHierarchy_ stays as it
    // was.
    if (blueprint_) return;
    std::vector<Component*> enabling, disabling;
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // With an inactive parent, SetActive(true) gives false && true = false: nothing changes and
    // both lists stay empty until the parent is switched on.
    UpdateActiveInHierarchy(parentActive, enabling, disabling);
    std::vector<SceneObject*> deactivated;
    if (!on) {
        ForEachBelow([&](SceneObject& o) { deactivated.push_back(&o); });
    }
    engine_.ObjectActivationChanged(enabling, disabling, deactivated);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive, std::vector<Component*>& enabling,
                                          std::vector<Component*>& disabling) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        SetActiveInHierarchy(now);
        for (auto& c : components_) {
            // Components attached without creation have not had OnCreated and must not be enabled
            // or disabled here.
            if (!c->created_) continue;
            // The live_ tests keep the calls paired: a component already live is not enabled
            // twice, and one never enabled is not disabled.
            if (now && c->enabled_ && !c->live_) enabling.push_back(c.get());
            if (!now && c->live_) disabling.push_back(c.get());
        }
    }
    for (SceneObject* ch : children_) ch->UpdateActiveInHierarchy(activeInHierarchy_, enabling, disabling);
}

void SceneObject::ForEachBelow(const std::function<void(SceneObject&)>& fn) {
    fn(*this);
    for (SceneObject* ch : children_) ch->ForEachBelow(fn);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose is derived from the parent chain, so it has to be read before parent_
    // changes.
    Vector3 wp = transform_.position();
    Quaternion wr = transform_.rotation();
    Vector3 ws = transform_.lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    StructureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        Scene* s = parent_->scene_;
        // The whole subtree takes over the new parent's scene. Detaching to no parent leaves
        // scene_ unchanged.
        ForEachBelow([s](SceneObject& o) { o.scene_ = s; });
    }
    if (keepWorld) {
        transform_.SetPosition(wp);
        transform_.SetRotation(wr);
        Vector3 ps = parent_ ? parent_->transform_.lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of
        // 0 the 6 is kept as it is, avoiding a division by zero.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_.SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    if (blueprint_) return;
    std::vector<Component*> enabling, disabling;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, enabling, disabling);
    std::vector<SceneObject*> deactivated;
    if (!activeInHierarchy_) ForEachBelow([&](SceneObject& o) { deactivated.push_back(&o); });
    engine_.ObjectActivationChanged(enabling, disabling, deactivated);
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject& other) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (o == &other) return true;
    }
    return false;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

namespace {
// A receiver whose parameter does not fit is reported once per receiver.
bool FirstMisfit(const ReceiverInfo* r) {
    // Shared by all threads, hence the lock. The key is the receiver's address, so a second
    // unsuitable argument type for the same receiver is not logged.
    static std::mutex m;
    static std::set<const ReceiverInfo*> seen;
    std::lock_guard lock(m);
    return seen.insert(r).second;
}
}  // namespace

namespace {
std::string_view NameOf(std::string_view name) { return name; }
std::string_view NameOf(const MessageName& name) { return name.name(); }
}  // namespace

template <class Name> void SceneObject::Deliver(const Name& name, const Variant* arg) {
    if (!activeInHierarchy_ || blueprint_) return;
    static const Variant kNone;
    // Index walk: receivers may add components; those wait for the next message.
    std::size_t n = components_.size();
    // With three components, one added by a receiver is a fourth and lies beyond n; the second
    // test covers a list that has become shorter.
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const ReceiverInfo* r = c->GetType().FindReceiver(name);
        if (!r) continue;
        // A handle rather than the raw pointer, because the receiver may remove its own component.
        Ref<Component> keep(c);
        // Starts true, so only a receiver that actually returned false is reported as a misfit.
        bool fit = true;
        engine_.Guard(*c, [&] { fit = r->invoke(*c, arg ? *arg : kNone); });
        if (!fit && FirstMisfit(r)) {
            const TypeInfo* at = arg ? arg->Type() : nullptr;
            Log::Error("The message receiver " + std::string(NameOf(name)) + " of " + c->GetType().fullName +
                           " does not take an argument of type " + (at ? at->fullName : std::string("null")),
                       c);
        }
        // Once the component is gone its object may be gone too, so components_ must not be
        // touched again and the remaining components miss this message.
        if (!keep) break;
    }
}

void SceneObject::SendMessage(std::string_view name) { Deliver(name, nullptr); }
void SceneObject::SendMessage(std::string_view name, const Variant& arg) { Deliver(name, &arg); }

namespace {
// The targets of the family messages under way, one list per nesting depth
// (a receiver may send one of its own). Each list keeps its room, so after
// the first few messages a family message allocates nothing.
struct TargetLists {
    // A deque, because adding a list at the end leaves the existing ones in place: outer messages
    // still hold pointers to theirs.
    std::deque<std::vector<Ref<SceneObject>>> lists;
    std::size_t depth = 0;
};
thread_local TargetLists tTargets;

class BorrowedTargets {
public:
    BorrowedTargets() {
        // The first message makes list 0 and raises depth to 1; one sent from its receiver makes
        // list 1. Later messages at those depths reuse them.
        if (tTargets.depth == tTargets.lists.size()) tTargets.lists.emplace_back();
        list_ = &tTargets.lists[tTargets.depth++];
    }
    ~BorrowedTargets() {
        // clear() drops the handles but keeps the capacity. Scopes end in reverse order, so the
        // list given back is the deepest one in use.
        list_->clear();
        --tTargets.depth;
    }
    // A copy would lower depth twice for one borrowed list.
    BorrowedTargets(const BorrowedTargets&) = delete;
    BorrowedTargets& operator=(const BorrowedTargets&) = delete;
    std::vector<Ref<SceneObject>>& list() { return *list_; }

private:
    std::vector<Ref<SceneObject>>* list_;
};
}  // namespace

void SceneObject::GatherBelow(std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(this);
    for (SceneObject* ch : children_) ch->GatherBelow(out);
}

// The objects are gathered before the first receiver runs: a receiver may
// remove objects, and those then get nothing.
template <class Name> void SceneObject::DeliverToFamily(bool upwards, const Name& name, const Variant* arg) {
    BorrowedTargets targets;
    std::vector<Ref<SceneObject>>& list = targets.list();
    if (upwards) {
        for (SceneObject* o = this; o; o = o->parent_) list.emplace_back(o);
    } else {
        GatherBelow(list);
    }
    for (auto& o : list) {
        // The handle is empty for an object removed since gathering. Deliver tests the active flag
        // again, so an object switched off by an earlier receiver is passed over as well.
        if (o) o->Deliver(name, arg);
    }
}

// With no other object to reach, the message goes straight to this one:
// Deliver itself stops once its component is gone.
void SceneObject::SendMessageUpwards(std::string_view name) {
    if (!parent_) return Deliver(name, nullptr);
    DeliverToFamily(true, name, nullptr);
}
void SceneObject::SendMessageUpwards(std::string_view name, const Variant& arg) {
    if (!parent_) return Deliver(name, &arg);
    DeliverToFamily(true, name, &arg);
}

void SceneObject::BroadcastMessage(std::string_view name) {
    if (children_.empty()) return Deliver(name, nullptr);
    DeliverToFamily(false, name, nullptr);
}
void SceneObject::BroadcastMessage(std::string_view name, const Variant& arg) {
    if (children_.empty()) return Deliver(name, &arg);
    DeliverToFamily(false, name, &arg);
}

void SceneObject::BroadcastMessage(const MessageName& name, const Variant& arg) {
    if (children_.empty()) return Deliver(name, &arg);
    DeliverToFamily(false, name, &arg);
}

}  // namespace platform
