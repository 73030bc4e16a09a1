#pragma once
// The preference store's keys by hash: one flat open-addressing table of
// (hash, position in the ordered map), at most half full, so a lookup is a
// probe of adjacent slots and one key compare rather than a walk of linked
// buckets. A removal shifts the run behind it back (no tombstones). The
// member names follow the standard map's, as the store uses them.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

template <class Position> class FlatKeyIndex {
public:
    struct Slot {
        std::size_t hash = 0;
        Position second{};  // the entry; its key is second->first
        bool used = false;
    };

    Slot* end() const { return nullptr; }

    Slot* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        const std::size_t hash = Hash(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask; slots_[i].used; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.hash == hash && std::string_view(s.second->first) == key) return &s;
        }
        return nullptr;
    }

    // The key must not be held yet.
    void emplace(std::string_view key, Position at) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
        const std::size_t hash = Hash(key);
        Place(Slot{hash, at, true});
        ++used_;
    }

    void erase(Slot* slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t gap = static_cast<std::size_t>(slot - slots_.data());
        slots_[gap] = Slot{};
        for (std::size_t j = (gap + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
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
    static std::size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void Place(const Slot& s) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = s.hash & mask;
        while (slots_[i].used) i = (i + 1) & mask;
        slots_[i] = s;
    }

    void Rehash(std::size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& s : old) {
            if (s.used) Place(s);
        }
    }

    mutable std::vector<Slot> slots_;  // a power of two in size
    std::size_t used_ = 0;
};

}  // namespace platform
