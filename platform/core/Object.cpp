#include "platform/core/Object.h"

namespace platform {

std::string Reflected::ToString() const {
    const TypeInfo& t = GetType();
    return t.fullName.empty() ? std::string("object") : t.fullName;
}

Object::~Object() {
    if (anchor_) {
        anchor_->target = nullptr;
        if (anchor_->refs == 0) delete anchor_;
        anchor_ = nullptr;
    }
}

detail::Anchor* Object::anchor() {
    if (!anchor_) anchor_ = new detail::Anchor{this, 0};
    return anchor_;
}

std::string Object::ToString() const {
    const TypeInfo& t = GetType();
    return name_ + " (" + (t.shortName.empty() ? std::string("Object") : t.shortName) + ")";
}

}  // namespace platform
