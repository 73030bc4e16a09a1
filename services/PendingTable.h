#pragma once
// One typed table of the pending store: values by relative key, read like a
// map (find, count, at, size, iteration over the pending entries).
//
// A key once written keeps its entry after a flush empties the table, so
// the next save's write of the same key allocates nothing and finds its
// entry by one hash probe. The entry also remembers the value the last flush
// wrote (compared in its own type, so an unchanged value is not turned into
// text again) and the flush round that wrote it. Iteration visits the
// pending entries in no particular order.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/FlatKeyIndex.h"

namespace nyxGame {

template <class V> class PendingTable {
public:
    using value_type = std::pair<const std::string, V>;

    struct Entry {
        value_type kv;
        V flushed{};
        uint64_t flushRound = 0;  // 0: the value was never flushed (or no longer counts)
        uint32_t pendingAt = kNone;  // its place in pending_, kNone when not pending
        bool shared = false;  // another table has an entry of the same key
    };

    template <bool Const> class Iterator {
    public:
        using Table = std::conditional_t<Const, const PendingTable, PendingTable>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        Iterator(Table* t, std::size_t at) : t_(t), at_(at) {}
        reference operator*() const { return t_->entries_[t_->pending_[at_]].kv; }
        auto* operator->() const { return &**this; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }
        uint32_t entry() const { return t_->pending_[at_]; }

    private:
        Table* t_;
        std::size_t at_;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, pending_.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, pending_.size()); }

    std::size_t size() const { return pending_.size(); }
    bool empty() const { return pending_.empty(); }

    iterator find(std::string_view key) {
        const uint32_t e = Lookup(key);
        return e != kNone && entries_[e].pendingAt != kNone ? iterator(this, entries_[e].pendingAt) : end();
    }
    const_iterator find(std::string_view key) const {
        const uint32_t e = Lookup(key);
        return e != kNone && entries_[e].pendingAt != kNone ? const_iterator(this, entries_[e].pendingAt) : end();
    }
    std::size_t count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    bool contains(std::string_view key) const { return count(key) != 0; }
    const V& at(std::string_view key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("PendingTable::at");
        return it->second;
    }

    // Makes the key pending with the value (replacing a pending one); true
    // when the key got its entry now.
    template <class U> bool Put(std::string_view key, U&& value) {
        uint32_t e = Lookup(key);
        const bool made = e == kNone;
        if (made) {
            e = static_cast<uint32_t>(entries_.size());
            entries_.push_back(Entry{value_type(std::string(key), std::forward<U>(value))});
            index_.emplace(entries_.back().kv.first, e);
        } else {
            entries_[e].kv.second = std::forward<U>(value);
        }
        MakePending(e);
        return made;
    }
    // Marks the key's entry as shared with another table; false when it has none.
    bool MarkShared(std::string_view key) {
        const uint32_t e = Lookup(key);
        if (e == kNone) return false;
        entries_[e].shared = true;
        return true;
    }

    // The key is no longer pending; false when it was not.
    bool Drop(std::string_view key) {
        const uint32_t e = Lookup(key);
        if (e == kNone || entries_[e].pendingAt == kNone) return false;
        const uint32_t at = entries_[e].pendingAt;
        const uint32_t moved = pending_.back();
        pending_[at] = moved;
        entries_[moved].pendingAt = at;
        pending_.pop_back();
        entries_[e].pendingAt = kNone;
        return true;
    }

    // Nothing pending; the entries stay for the next writes.
    void clear() {
        for (uint32_t e : pending_) entries_[e].pendingAt = kNone;
        pending_.clear();
    }

    // The entry of a pending position, for the flush.
    Entry& EntryOf(const iterator& it) { return entries_[it.entry()]; }
    // The last flush of the key no longer tells what the storage holds.
    void ForgetFlushed(std::string_view key) {
        if (const uint32_t e = Lookup(key); e != kNone) entries_[e].flushRound = 0;
    }

    // The same value in its own type; floats bit for bit, so -0 and NaN
    // payloads written are written again.
    static bool Same(const V& a, const V& b) {
        if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, bool> || std::is_same_v<V, int32_t>) {
            return a == b;
        } else {
            static_assert(std::is_trivially_copyable_v<V>);
            return std::memcmp(&a, &b, sizeof(V)) == 0;
        }
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct EntryKey {
        const std::deque<Entry>* entries;
        std::string_view operator()(uint32_t e) const { return (*entries)[e].kv.first; }
    };

    uint32_t Lookup(std::string_view key) const {
        auto* slot = index_.find(key, EntryKey{&entries_});
        return slot ? slot->second : kNone;
    }
    void MakePending(uint32_t e) {
        if (entries_[e].pendingAt != kNone) return;
        entries_[e].pendingAt = static_cast<uint32_t>(pending_.size());
        pending_.push_back(e);
    }

    std::deque<Entry> entries_;  // never moved: the index reads their keys
    std::vector<uint32_t> pending_;
    platform::FlatKeyIndex<uint32_t, EntryKey> index_;
};

}  // namespace nyxGame
