#include "platform/core/ObjectIndex.h"

#include <functional>

#include "platform/core/SceneObject.h"

namespace platform {

namespace {

constexpr std::uintptr_t kActiveBit = 1;

std::size_t HashKey(std::string_view key) { return std::hash<std::string_view>{}(key); }

// A fixed scramble of the instance id: the heap order of the treap, the same
// on every run, with no field to store it in.
uint64_t Priority(const SceneObject* o) {
    uint64_t z = o->instanceId() + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool Before(const SceneObject* a, const SceneObject* b) { return a->instanceId() < b->instanceId(); }

}  // namespace

// ---- nodes ----

SceneObject* ObjectIndex::Left(const SceneObject* o) const {
    return linksOf_(const_cast<SceneObject&>(*o)).left_;
}

SceneObject* ObjectIndex::Right(const SceneObject* o) const {
    return linksOf_(const_cast<SceneObject&>(*o)).right_;
}

SceneObject* ObjectIndex::Up(const SceneObject* o) const {
    return reinterpret_cast<SceneObject*>(linksOf_(const_cast<SceneObject&>(*o)).upAndActive_ & ~kActiveBit);
}

bool ObjectIndex::AnyActive(const SceneObject* o) const {
    return o && (linksOf_(const_cast<SceneObject&>(*o)).upAndActive_ & kActiveBit) != 0;
}

void ObjectIndex::SetUp(SceneObject* o, SceneObject* up) {
    std::uintptr_t& v = linksOf_(*o).upAndActive_;
    v = reinterpret_cast<std::uintptr_t>(up) | (v & kActiveBit);
}

bool ObjectIndex::Refresh(SceneObject* o) {
    const bool now = o->activeInHierarchy() || AnyActive(Left(o)) || AnyActive(Right(o));
    std::uintptr_t& v = linksOf_(*o).upAndActive_;
    const bool was = (v & kActiveBit) != 0;
    if (now == was) return false;
    v ^= kActiveBit;
    return true;
}

// A node's flag only depends on the nodes below it, so the walk stops at the
// first one that stays as it was.
void ObjectIndex::RefreshUpwards(SceneObject* from) {
    for (SceneObject* n = from; n && Refresh(n); n = Up(n)) {
    }
}

void ObjectIndex::Replace(SceneObject* parent, SceneObject* old, SceneObject* now, SceneObject*& root) {
    if (!parent) {
        root = now;
        return;
    }
    IndexLinks& p = linksOf_(*parent);
    if (p.left_ == old) p.left_ = now;
    else p.right_ = now;
}

void ObjectIndex::RotateUp(SceneObject* o, SceneObject*& root) {
    SceneObject* p = Up(o);
    SceneObject* g = Up(p);
    IndexLinks& lo = linksOf_(*o);
    IndexLinks& lp = linksOf_(*p);
    if (lp.left_ == o) {
        lp.left_ = lo.right_;
        if (lp.left_) SetUp(lp.left_, p);
        lo.right_ = p;
    } else {
        lp.right_ = lo.left_;
        if (lp.right_) SetUp(lp.right_, p);
        lo.left_ = p;
    }
    SetUp(p, o);
    SetUp(o, g);
    Replace(g, p, o, root);
    // `o` now holds what `p` held, so nothing above them changes.
    Refresh(p);
    Refresh(o);
}

// ---- changes ----

void ObjectIndex::Insert(SceneObject& o) {
    linksOf_(o) = IndexLinks{};
    Refresh(&o);
    const std::string& key = keyOf_(o);
    const std::size_t hash = HashKey(key);
    std::size_t slot = FindSlot(key, hash);
    if (slot == npos) {
        AddSlot(hash, &o);
        return;
    }
    Key& s = KeyAt(slot);
    SceneObject* root = s.root;
    SceneObject* parent = nullptr;
    if (Before(s.last, &o)) {
        parent = s.last;  // the usual case: the newest object of its key
        s.last = &o;
    } else {
        for (SceneObject* n = root; n;) {
            parent = n;
            n = Before(&o, n) ? Left(n) : Right(n);
        }
    }
    IndexLinks& lp = linksOf_(*parent);
    if (Before(&o, parent)) lp.left_ = &o;
    else lp.right_ = &o;
    SetUp(&o, parent);
    RefreshUpwards(parent);
    while (Up(&o) && Priority(&o) > Priority(Up(&o))) RotateUp(&o, root);
    s.root = root;
    if (Before(&o, s.first)) s.first = &o;
    if (o.activeInHierarchy() && (!s.firstActive || Before(&o, s.firstActive))) s.firstActive = &o;
}

void ObjectIndex::Remove(SceneObject& o) {
    const std::size_t slot = SlotOf(o);
    if (slot == npos) return;
    Key& s = KeyAt(slot);
    SceneObject* root = s.root;
    // Down until it has one child at most, lifting the child that must stay
    // above the other; then its one child takes its place (that child is
    // below it in the heap order, so above nothing it must not be).
    while (Left(&o) && Right(&o)) {
        SceneObject* l = Left(&o);
        SceneObject* r = Right(&o);
        RotateUp(Priority(l) > Priority(r) ? l : r, root);
    }
    SceneObject* only = Left(&o) ? Left(&o) : Right(&o);
    SceneObject* parent = Up(&o);
    linksOf_(o) = IndexLinks{};
    if (!parent && !only) {
        EraseSlot(slot);  // it was the key's only object
        return;
    }
    if (only) SetUp(only, parent);
    Replace(parent, &o, only, root);
    if (parent) RefreshUpwards(parent);
    s.root = root;
    // The first object has no left child, so what follows it is the leftmost
    // below its right child, or else its parent; the same mirrored for the last.
    const bool wasFirst = s.first == &o;
    if (wasFirst) s.first = only ? Leftmost(only) : parent;
    if (s.last == &o) s.last = only ? Rightmost(only) : parent;
    if (s.firstActive == &o) {
        s.firstActive = wasFirst && s.first->activeInHierarchy() ? s.first : FirstActiveBelow(root);
    }
}

void ObjectIndex::ActiveChanged(SceneObject& o) {
    RefreshUpwards(&o);
    const std::size_t slot = SlotOf(o);
    if (slot == npos) return;
    Key& s = KeyAt(slot);
    if (o.activeInHierarchy()) {
        if (!s.firstActive || Before(&o, s.firstActive)) s.firstActive = &o;
    } else if (s.firstActive == &o) {
        s.firstActive = FirstActiveBelow(s.root);
    }
}

// ---- finding ----

SceneObject* ObjectIndex::First(std::string_view key, bool activeOnly) const {
    const std::size_t slot = FindSlot(key, HashKey(key));
    if (slot == npos) return nullptr;
    return activeOnly ? KeyAt(slot).firstActive : KeyAt(slot).first;
}

SceneObject* ObjectIndex::Leftmost(SceneObject* n) const {
    while (SceneObject* l = Left(n)) n = l;
    return n;
}

SceneObject* ObjectIndex::Rightmost(SceneObject* n) const {
    while (SceneObject* r = Right(n)) n = r;
    return n;
}

SceneObject* ObjectIndex::FirstActiveBelow(SceneObject* n) const {
    if (!AnyActive(n)) return nullptr;
    for (;;) {
        SceneObject* l = Left(n);
        if (AnyActive(l)) n = l;
        else if (n->activeInHierarchy()) return n;
        else n = Right(n);  // the flag says something active is there
    }
}

void ObjectIndex::AppendActive(std::string_view key, std::vector<SceneObject*>& out) const {
    const std::size_t slot = FindSlot(key, HashKey(key));
    if (slot != npos) AppendActive(KeyAt(slot).root, out);
}

void ObjectIndex::AppendActive(const SceneObject* node, std::vector<SceneObject*>& out) const {
    if (!AnyActive(node)) return;
    AppendActive(Left(node), out);
    if (node->activeInHierarchy()) out.push_back(const_cast<SceneObject*>(node));
    AppendActive(Right(node), out);
}

// ---- keys ----

std::size_t ObjectIndex::FindSlot(std::string_view key, std::size_t hash, const SceneObject* self) const {
    if (slots_.empty()) return npos;
    const std::size_t mask = slots_.size() - 1;
    const auto h = static_cast<uint32_t>(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.key == kFree) return npos;
        if (s.hash != h) continue;
        // An object's own key needs no compare when it is the key's root.
        const SceneObject* root = keys_[s.key].root;
        if (root == self || keyOf_(*root) == key) return i;
    }
}

void ObjectIndex::Prefetch(const SceneObject& o) const {
    if (slots_.empty()) return;
    __builtin_prefetch(&slots_[HashKey(keyOf_(o)) & (slots_.size() - 1)]);
}

std::size_t ObjectIndex::SlotOf(const SceneObject& o) const {
    const std::string& key = keyOf_(o);
    return FindSlot(key, HashKey(key), &o);
}

std::size_t ObjectIndex::AddSlot(std::size_t hash, SceneObject* root) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    uint32_t k;
    if (!freeKeys_.empty()) {
        k = freeKeys_.back();
        freeKeys_.pop_back();
    } else {
        k = static_cast<uint32_t>(keys_.size());
        keys_.emplace_back();
    }
    keys_[k] = {root, root, root->activeInHierarchy() ? root : nullptr, root};
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].key != kFree) i = (i + 1) & mask;
    slots_[i] = {static_cast<uint32_t>(hash), k};
    ++used_;
    return i;
}

void ObjectIndex::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key == kFree) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].key != kFree) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// Shifts later entries of the run back so that no lookup stops early at the gap.
void ObjectIndex::EraseSlot(std::size_t index) {
    const std::size_t mask = slots_.size() - 1;
    keys_[slots_[index].key] = {};
    freeKeys_.push_back(slots_[index].key);
    std::size_t gap = index;
    slots_[gap] = {};
    for (std::size_t j = (gap + 1) & mask; slots_[j].key != kFree; j = (j + 1) & mask) {
        const std::size_t home = slots_[j].hash & mask;
        // The entry may fill the gap when its home is not between the gap and it.
        const bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
        if (stays) continue;
        slots_[gap] = slots_[j];
        slots_[j] = {};
        gap = j;
    }
    --used_;
}

}  // namespace platform
