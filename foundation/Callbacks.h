#pragma once
// The framework's callback signatures, and the ordered listener lists built
// from them. A std::function cannot be compared, yet listeners must be
// removable with a fresh callback "for the same object and operation": so
// every callback carries an identity, its owner and an operation name, and
// two callbacks are equal exactly when both match.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

using CallbackArgs = std::vector<platform::Variant>;

// The first `count` arguments as integers; false when there are fewer or one
// of them is not an integer.
inline bool IntArgs(const CallbackArgs& args, std::size_t count, int32_t* out) {
    if (args.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t* v = args[i].Get<int32_t>();
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}

namespace detail {

template <class Signature> class IdentifiedCallback {
public:
    using Function = std::function<Signature>;

    IdentifiedCallback() = default;
    IdentifiedCallback(std::nullptr_t) {}
    // owner: the object the callback acts for, used only as an identity (it
    // is never dereferenced). operation: names what the callback does for it.
    IdentifiedCallback(const void* owner, std::string operation, Function fn)
        : owner_(owner), operation_(std::move(operation)), fn_(std::move(fn)) {}

    // A member function of an object, under the operation name given.
    template <class T, class R, class... A>
    static IdentifiedCallback Bind(T* owner, std::string operation, R (T::*method)(A...)) {
        return IdentifiedCallback(owner, std::move(operation), [owner, method](auto&&... args) {
            return (owner->*method)(std::forward<decltype(args)>(args)...);
        });
    }
    // The same through a handle of an engine object: an entry left behind in
    // a list never reaches a destroyed owner; it does nothing then.
    template <class T, class R, class... A>
    static IdentifiedCallback BindWeak(T* owner, std::string operation, R (T::*method)(A...)) {
        platform::Ref<T> self(owner);
        return IdentifiedCallback(owner, std::move(operation), [self, method](auto&&... args) -> R {
            if (T* o = self.Get()) return (o->*method)(std::forward<decltype(args)>(args)...);
            return R();
        });
    }

    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* owner() const { return owner_; }
    const std::string& operation() const { return operation_; }

    template <class... A> decltype(auto) operator()(A&&... args) const { return fn_(std::forward<A>(args)...); }

    // Same object and same operation; the function bodies are not compared.
    friend bool operator==(const IdentifiedCallback& a, const IdentifiedCallback& b) {
        return static_cast<bool>(a) == static_cast<bool>(b) && a.owner_ == b.owner_ && a.operation_ == b.operation_;
    }

private:
    const void* owner_ = nullptr;
    std::string operation_;
    Function fn_;
};

}  // namespace detail

// No arguments.
using BasicCallback = detail::IdentifiedCallback<void()>;
// A sender object (none allowed) and an argument array.
using GeneralCallback = detail::IdentifiedCallback<void(const platform::Variant& sender, const CallbackArgs& args)>;
// A sender and an argument array, returning an object.
using ResultCallback =
    detail::IdentifiedCallback<platform::Variant(const platform::Variant& sender, const CallbackArgs& args)>;

// An ordered list of callbacks: added at the end, the same callback may be
// listed twice (and then runs twice), removal takes the last equal entry.
template <class Callback> class CallbackList {
public:
    // None is ignored.
    void Add(Callback callback) {
        if (callback) Edit().push_back(std::move(callback));
    }
    // Removes the last entry equal to the callback; false when none is listed.
    bool Remove(const Callback& callback) {
        if (!callback) return false;
        const std::vector<Callback>& list = entries();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == callback) {
                const auto at = std::distance(it, list.rend()) - 1;
                std::vector<Callback>& edited = Edit();
                edited.erase(edited.begin() + at);
                return true;
            }
        }
        return false;
    }
    // Runs every entry in order over a snapshot, so a listener that adds or
    // removes listeners while it runs does not disturb this round.
    template <class... A> void Invoke(const A&... args) const {
        ForEach([&](const Callback& c) { c(args...); });
    }
    // Hands every entry to `fn` over the same kind of snapshot, for callers
    // that want the callbacks' answers.
    template <class Fn> void ForEach(Fn&& fn) const {
        if (empty()) return;
        // Held for the round; a change meanwhile edits a copy.
        const std::shared_ptr<const std::vector<Callback>> snapshot = entries_;
        for (const Callback& c : *snapshot) fn(c);
    }
    void Clear() { entries_.reset(); }
    bool empty() const { return !entries_ || entries_->empty(); }
    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    const std::vector<Callback>& entries() const {
        static const std::vector<Callback> none;
        return entries_ ? *entries_ : none;
    }

private:
    // The list to change: a copy while a round still walks the current one,
    // so a round needs no copy of its own.
    std::vector<Callback>& Edit() {
        if (!entries_) entries_ = std::make_shared<std::vector<Callback>>();
        else if (entries_.use_count() > 1) entries_ = std::make_shared<std::vector<Callback>>(*entries_);
        return *entries_;
    }

    std::shared_ptr<std::vector<Callback>> entries_;
};

}  // namespace nyxCommon
