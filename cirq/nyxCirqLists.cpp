// The named value lists of a scripted component: made, filled, read and
// copied by the list blocks; never persisted.

#include "cirq/nyxCirq.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxCirqKit {

using platform::Variant;

namespace {
std::string EmptyName(const char* op) { return std::string("[") + op + "] Name should not be empty value."; }
}  // namespace

// Asking for a name that already exists hands back the existing list with its contents untouched,
// so a caller can't assume the result is empty. The pointer is shared with the map: what is added
// through it shows up for every later lookup of that name.
std::shared_ptr<nyxCirq::ValueList> nyxCirq::CreateList(std::string_view name) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("CreateList"), owner());
        return nullptr;
    }
    auto it = list.find(name);
    if (it != list.end()) return it->second;
    auto made = std::make_shared<ValueList>();
    list.emplace(std::string(name), made);
    return made;
}

// Unlike CreateList, a lookup here never adds an entry; an unknown name is logged and gives null,
// so callers must test the result.
std::shared_ptr<nyxCirq::ValueList> nyxCirq::GetList(std::string_view name) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("GetList"), owner());
        return nullptr;
    }
    auto it = list.find(name);
    if (it == list.end()) {
        platform::Log::Error("[GetList] List does not exist: " + std::string(name), owner());
        return nullptr;
    }
    return it->second;
}

// The first add to an unknown name makes the list, so no CreateList call is needed beforehand.
bool nyxCirq::AddToList(std::string_view name, const Variant& value) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("AddToList"), owner());
        return false;
    }
    // CreateList gives null only for an empty name, which was turned away above, so the result can
    // be used unchecked.
    CreateList(name)->items.push_back(value);
    return true;
}

// Takes out only the first element that Equals the value: removing 1 from [1, 2, 1] leaves [2, 1].
// A missing list is passed over silently, while a missing value is logged.
void nyxCirq::RemoveFromList(std::string_view name, const Variant& value) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("RemoveFromList"), owner());
        return;
    }
    auto it = list.find(name);
    if (it == list.end()) return;
    auto& items = it->second->items;
    for (auto e = items.begin(); e != items.end(); ++e) {
        if (e->Equals(value)) {
            // The erase invalidates the iterator, so the loop must end here.
            items.erase(e);
            return;
        }
    }
    platform::Log::Error("[RemoveFromList] The value was not present in the list: " + std::string(name), owner());
}

// Later elements move down by one, so removing index 0 and then index 1 from [a, b, c] leaves [b].
void nyxCirq::RemoveFromListAt(std::string_view name, int32_t index) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("RemoveFromListAt"), owner());
        return;
    }
    auto it = list.find(name);
    if (it == list.end()) return;
    auto& items = it->second->items;
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. The index must be below the size: with 3 elements, 0 to 2 pass.
    if (index >= 0 && static_cast<std::size_t>(index) < items.size()) {
        items.erase(items.begin() + index);
        return;
    }
    platform::Log::Error("[RemoveFromListAt] Index out of range [" + platform::FormatInt(index) + "] in list [" +
                             std::string(name) + "]. The indices starts at 0 and the list currently has " +
                             platform::FormatInt(static_cast<int64_t>(items.size())) + " elements.",
                         owner());
}

// Appends to the destination instead of replacing it. The source is looked up before the
// destination is tested, so a missing source returns silently even when dstCirq is null.
void nyxCirq::CopyList(std::string_view srcName, std::string_view dstName, nyxCirq* dstCirq) {
    if (srcName.empty() || dstName.empty()) {
        platform::Log::Error("[CopyList] Names should not be empty value.", owner());
        return;
    }
    auto it = list.find(srcName);
    if (it == list.end()) return;
    if (!dstCirq) {
        platform::Log::Error("[CopyList] The destination nyxCirq is not set: " + std::string(dstName), owner());
        return;
    }
    // Held, so the source stays whole even when it is the destination.
    std::shared_ptr<ValueList> source = it->second;
    dstCirq->CopyFromList(source->items, dstName);
}

// Adds the items after those already there. The name isn't tested for being empty here; CopyList
// does that before calling.
void nyxCirq::CopyFromList(const std::vector<Variant>& items, std::string_view name) {
    auto it = list.find(name);
    // The entry is made even when there is nothing to copy, so copying an empty list still leaves
    // an empty list under the new name.
    if (it == list.end()) it = list.emplace(std::string(name), std::make_shared<ValueList>()).first;
    std::vector<Variant>& dst = it->second->items;
    if (&dst == &items) {
        // Copying a list onto itself doubles it; appending from itself would
        // read through storage that the growth moves.
        std::vector<Variant> copy(items);
        dst.insert(dst.end(), copy.begin(), copy.end());
        return;
    }
    dst.insert(dst.end(), items.begin(), items.end());
}

// The entry stays in the map, and holders of its shared pointer see it emptied. ListLength then
// gives 0, not the -1 of a missing list.
void nyxCirq::ClearList(std::string_view name) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("ClearList"), owner());
        return;
    }
    auto it = list.find(name);
    if (it != list.end()) it->second->items.clear();
}

bool nyxCirq::GetFromList(std::string_view name, int32_t atIndex, Variant& value) {
    // Reset first, so every failing path below leaves an empty Variant and not a value from an
    // earlier call.
    value = Variant();
    if (name.empty()) {
        platform::Log::Error(EmptyName("GetFromList"), owner());
        return false;
    }
    auto it = list.find(name);
    if (it == list.end()) {
        platform::Log::Error("[GetFromList] List does not exist: " + std::string(name), owner());
        return false;
    }
    const auto& items = it->second->items;
    if (atIndex < 0 || static_cast<std::size_t>(atIndex) >= items.size()) {
        // The size is made signed before 1 is subtracted, so an empty list reports the range as
        // 0..-1 instead of a wrapped, huge number.
        platform::Log::Error("[GetFromList] Index is invalid, it must be 0.." +
                                 platform::FormatInt(static_cast<int64_t>(items.size()) - 1) +
                                 " but is: " + platform::FormatInt(atIndex),
                             owner());
        return false;
    }
    value = items[static_cast<std::size_t>(atIndex)];
    return true;
}

// -1 marks a failure, an empty or unknown name, and so stays distinct from the 0 of an existing
// empty list.
int32_t nyxCirq::ListLength(std::string_view name) {
    if (name.empty()) {
        platform::Log::Error(EmptyName("ListLength"), owner());
        return -1;
    }
    auto it = list.find(name);
    if (it == list.end()) {
        platform::Log::Error("[ListLength] List does not exist: " + std::string(name), owner());
        return -1;
    }
    return static_cast<int32_t>(it->second->items.size());
}

}  // namespace nyxCirqKit
