#pragma once
// The preference store's keys by hash: one flat open-addressing table of
// (hash, position of the entry), at most half full, so a lookup is a probe
// of adjacent slots and one key compare rather than a walk of linked
// buckets. A removal shifts the run behind it back (no tombstones). The
// member names follow the standard map's. The key is read from the
// position: by default a map iterator's key; a store that keeps its entries
// in an array passes the reader to find.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace platform {

// The key a map iterator points at.
struct MapIteratorKey {
    template <class It> std::string_view operator()(const It& at) const { return at->first; }
};

template <class Position, class KeyOf = MapIteratorKey> class FlatKeyIndex {
public:
    // The low half of the key's hash (enough for any table this size).
    // Positions given as 32-bit numbers take no flag: the highest one marks a
    // free slot, so a slot is 8 bytes and more of the table stays in cache.
    struct Slot {
        static constexpr bool kPacked = std::is_same_v<Position, uint32_t>;
        uint32_t hash = 0;
        [[no_unique_address]] std::conditional_t<kPacked, std::monostate, bool> flag{};
        Position second = Free();  // the entry
        static constexpr Position Free() {
            if constexpr (kPacked) return 0xFFFFFFFFu;
            else return Position{};
        }
        bool used() const {
            if constexpr (kPacked) return second != Free();
            else return flag;
        }
        static Slot Of(uint32_t hash, Position at) {
            Slot s;
            s.hash = hash;
            s.second = at;
            if constexpr (!kPacked) s.flag = true;
            return s;
        }
    };

    static_assert(!Slot::kPacked || sizeof(Slot) == 8);

    Slot* end() const { return nullptr; }

    Slot* find(std::string_view key) const { return find(key, KeyOf{}); }

    template <class Reader> Slot* find(std::string_view key, const Reader& keyOf) const {
        if (slots_.empty()) return nullptr;
        const std::size_t hash = Hash(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].used(); i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.hash == hash && std::string_view(keyOf(s.second)) == key) return &s;
        }
        return nullptr;
    }

    // The key must not be held yet.
    void emplace(std::string_view key, Position at) { emplace_hashed(Hash(key), at); }

    // For a batch of additions: the hash of each key first, then each
    // addition with the slot of one a few places on already asked for, so
    // the memory waits of the batch overlap instead of following each other.
    static uint32_t Hash(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>{}(key)); }
    void prefetch(uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)], 1);
    }
    void emplace_hashed(uint32_t hash, Position at) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
        Place(Slot::Of(hash, at));
        ++used_;
    }

    void erase(Slot* slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t gap = static_cast<std::size_t>(slot - slots_.data());
        slots_[gap] = Slot{};
        for (std::size_t j = (gap + 1) & mask; slots_[j].used(); j = (j + 1) & mask) {
            const std::size_t home = slots_[j].hash & mask;
            // It may fill the gap when its home is not between the gap and it.
            const bool stays = gap <= j ? (gap < home && home <= j) : (gap < home || home <= j);
            if (stays) continue;
            slots_[gap] = slots_[j];
            slots_[j] = Slot{};
            gap = j;
        }
        --used_;
    }

    void clear() {
        slots_.clear();
        used_ = 0;
    }

    // Room for `count` keys without growing.
    void reserve(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        if (size > slots_.size()) Rehash(size);
    }

    std::size_t size() const { return used_; }

private:

    void Place(const Slot& s) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = s.hash & mask;
        while (slots_[i].used()) i = (i + 1) & mask;
        slots_[i] = s;
    }

    void Rehash(std::size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& s : old) {
            if (s.used()) Place(s);
        }
    }

    mutable std::vector<Slot> slots_;  // a power of two in size
    std::size_t used_ = 0;
};

}  // namespace platform
