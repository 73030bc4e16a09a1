#pragma once
// The components taking part in one phase of the frame, in creation order.
// Each member knows its slot, so leaving costs O(1) and leaves a hole; one
// that joins during a walk, or out of order, waits in a side list and is
// merged in before the next walk. A walk covers the members present when it
// began: those that leave meanwhile are skipped, those that join run in the
// next walk.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace platform {

class ComponentList {
public:
    explicit ComponentList(int which) : which_(which) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    bool Contains(const Component& c) const { return c.listSlot_[which_] != kOut; }

    void Add(Component& c) {
        int32_t& slot = c.listSlot_[which_];
        if (slot != kOut) return;
        if (walking_ == 0 && joining_.empty() && lastOrder_ < c.order_) {
            slot = static_cast<int32_t>(items_.size());
            items_.push_back(&c);
            lastOrder_ = c.order_;
            return;
        }
        slot = JoiningSlot(joining_.size());
        joining_.push_back(&c);
    }

    void Remove(Component& c) {
        int32_t& slot = c.listSlot_[which_];
        if (slot >= 0) {
            items_[static_cast<std::size_t>(slot)] = nullptr;
            holes_ = true;
        } else if (slot != kOut) {
            joining_[JoiningIndex(slot)] = nullptr;
        }
        slot = kOut;
    }

    template <class F> void Walk(F&& fn) {
        Settle();
        ++walking_;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Component* c = items_[i]) fn(*c);
        }
        --walking_;
    }

    // Drops every member without a step (the engine's end).
    void Clear() {
        for (Component* c : items_) {
            if (c) c->listSlot_[which_] = kOut;
        }
        for (Component* c : joining_) {
            if (c) c->listSlot_[which_] = kOut;
        }
        items_.clear();
        joining_.clear();
        holes_ = false;
        lastOrder_ = 0;
    }

    // Closes the holes and merges the joiners in; nothing while a walk runs.
    void Settle() {
        if (walking_ != 0 || (!holes_ && joining_.empty())) return;
        if (holes_) std::erase(items_, nullptr);
        holes_ = false;
        if (!joining_.empty()) {
            std::erase(joining_, nullptr);
            std::sort(joining_.begin(), joining_.end(), Earlier);
            const std::size_t mid = items_.size();
            items_.insert(items_.end(), joining_.begin(), joining_.end());
            std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(mid), items_.end(),
                               Earlier);
            joining_.clear();
        }
        for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->listSlot_[which_] = static_cast<int32_t>(i);
        lastOrder_ = items_.empty() ? 0 : items_.back()->order_;
    }

private:
    static constexpr int32_t kOut = -1;
    static int32_t JoiningSlot(std::size_t index) { return -2 - static_cast<int32_t>(index); }
    static std::size_t JoiningIndex(int32_t slot) { return static_cast<std::size_t>(-2 - slot); }
    static bool Earlier(const Component* a, const Component* b) { return a->order_ < b->order_; }

    std::vector<Component*> items_;
    std::vector<Component*> joining_;
    uint64_t lastOrder_ = 0;  // of the last member pushed: a later one may go straight on the end
    int which_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace platform
