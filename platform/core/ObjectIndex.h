#pragma once
// Scene objects by a text key (a name, a tag) without walking the scene.
//
// Each key's objects are kept in creation order (by instance id) in a treap
// threaded through the objects themselves, so indexing allocates nothing per
// object; a node also knows whether it or anything below it is active in the
// hierarchy, so the first active object of a key, or all of them, are found
// without stepping through inactive runs. The keys sit in an open-addressing
// table that points at each key's root and reads the key from that object, so
// no key text is copied either.
//
// Each key also keeps its first object and its first active one, so the
// common question (the first match) costs one table probe at any scene size.
//
// Costs, for a key held by n objects: adding a new object takes O(1)
// expected; renaming, removing and an activation change O(log n) expected; the first object O(1), all active ones
// O(k log n) at most for k found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// One object's place in one index.
class IndexLinks {
private:
    friend class ObjectIndex;
    SceneObject* left_ = nullptr;
    SceneObject* right_ = nullptr;
    // The parent node, with the low bit set when this node or one below it is
    // active in the hierarchy (objects are more than byte-aligned).
    std::uintptr_t upAndActive_ = 0;
};

class ObjectIndex {
public:
    using KeyOf = const std::string& (*)(const SceneObject&);
    using LinksOf = IndexLinks& (*)(SceneObject&);

    ObjectIndex(KeyOf keyOf, LinksOf linksOf) : keyOf_(keyOf), linksOf_(linksOf) {}
    ObjectIndex(const ObjectIndex&) = delete;
    ObjectIndex& operator=(const ObjectIndex&) = delete;

    // Under the object's key as it is now; Remove needs the key it was added
    // with, so a key changes as Remove, change, Insert.
    void Insert(SceneObject& o);
    void Remove(SceneObject& o);
    // Asks for the table slot of the object's key ahead of its Remove, so
    // that a batch of removals waits on memory once, not once per object.
    void Prefetch(const SceneObject& o) const;
    // After the object's active-in-hierarchy flag changed.
    void ActiveChanged(SceneObject& o);

    // The earliest created object of the key (active in the hierarchy when asked).
    SceneObject* First(std::string_view key, bool activeOnly) const;
    // Every active object of the key, in creation order, appended to `out`.
    void AppendActive(std::string_view key, std::vector<SceneObject*>& out) const;

    std::size_t keyCount() const { return used_; }

private:
    // What the index keeps for one key, in a dense array of its own: the
    // probed table below holds only hashes and places in it, so a lookup's
    // probe walks 8-byte slots and far more of the table stays in cache.
    struct Key {
        SceneObject* root = nullptr;
        SceneObject* first = nullptr;
        SceneObject* firstActive = nullptr;
        SceneObject* last = nullptr;  // a new object goes below it, without a descent
    };
    struct Slot {
        uint32_t hash = 0;
        uint32_t key = kFree;  // into keys_
    };
    static constexpr uint32_t kFree = 0xFFFFFFFFu;

    // npos when absent; `self`, when given, is an object of the key looked for.
    std::size_t FindSlot(std::string_view key, std::size_t hash, const SceneObject* self = nullptr) const;
    Key& KeyAt(std::size_t slot) { return keys_[slots_[slot].key]; }
    const Key& KeyAt(std::size_t slot) const { return keys_[slots_[slot].key]; }
    std::size_t AddSlot(std::size_t hash, SceneObject* root);
    std::size_t SlotOf(const SceneObject& o) const;
    void Grow();
    void EraseSlot(std::size_t index);

    SceneObject* Left(const SceneObject* o) const;
    SceneObject* Right(const SceneObject* o) const;
    SceneObject* Up(const SceneObject* o) const;
    bool AnyActive(const SceneObject* o) const;
    void SetUp(SceneObject* o, SceneObject* up);
    // Recomputes a node's flag from itself and its children; true when it changed.
    bool Refresh(SceneObject* o);
    void RefreshUpwards(SceneObject* from);
    // Turns `o` above its parent, keeping creation order.
    void RotateUp(SceneObject* o, SceneObject*& root);
    void Replace(SceneObject* parent, SceneObject* old, SceneObject* now, SceneObject*& root);
    void AppendActive(const SceneObject* node, std::vector<SceneObject*>& out) const;
    SceneObject* Leftmost(SceneObject* root) const;
    SceneObject* Rightmost(SceneObject* root) const;
    SceneObject* FirstActiveBelow(SceneObject* root) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    KeyOf keyOf_;
    LinksOf linksOf_;
    std::vector<Slot> slots_;  // a power of two in size, at most half used
    std::vector<Key> keys_;
    std::vector<uint32_t> freeKeys_;  // places in keys_ no key holds
    std::size_t used_ = 0;
};

}  // namespace platform
