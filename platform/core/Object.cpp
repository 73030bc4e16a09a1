#include "platform/core/Object.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace detail {
namespace {
// Per thread, handed out from blocks that are never given back: a freed
// anchor goes on the free list of the thread that lets go of it.
union AnchorCell {
    Anchor anchor;
    AnchorCell* next;
};
constexpr std::size_t kAnchorsPerBlock = 512;
thread_local AnchorCell* t_freeAnchors = nullptr;
// Every block stays listed, so none is ever taken for a leak.
std::mutex g_blocksLock;
std::vector<std::unique_ptr<AnchorCell[]>>& Blocks() {
    static auto* blocks = new std::vector<std::unique_ptr<AnchorCell[]>>();
    return *blocks;
}
}  // namespace

Anchor* NewAnchor(Object* target) {
    if (!t_freeAnchors) {
        auto* block = new AnchorCell[kAnchorsPerBlock];
        {
            std::lock_guard lock(g_blocksLock);
            Blocks().emplace_back(block);
        }
        for (std::size_t i = 0; i < kAnchorsPerBlock; ++i) block[i].next = i + 1 < kAnchorsPerBlock ? &block[i + 1] : nullptr;
        t_freeAnchors = block;
    }
    AnchorCell* cell = t_freeAnchors;
    t_freeAnchors = cell->next;
    cell->anchor = Anchor{target, 0};
    return &cell->anchor;
}

void FreeAnchor(Anchor* a) {
    auto* cell = reinterpret_cast<AnchorCell*>(a);
    cell->next = t_freeAnchors;
    t_freeAnchors = cell;
}
}  // namespace detail

std::string Reflected::ToString() const {
    const TypeInfo& t = GetType();
    return t.fullName.empty() ? std::string("object") : t.fullName;
}

Object::~Object() {
    if (anchor_) {
        anchor_->target = nullptr;
        if (anchor_->refs == 0) detail::FreeAnchor(anchor_);
        anchor_ = nullptr;
    }
}

detail::Anchor* Object::anchor() {
    if (!anchor_) anchor_ = detail::NewAnchor(this);
    return anchor_;
}

std::string Object::ToString() const {
    const TypeInfo& t = GetType();
    return name_ + " (" + (t.shortName.empty() ? std::string("Object") : t.shortName) + ")";
}

}  // namespace platform
