/*
 * Expands the table of kinds once per task, so that each function below gets one statement, case
 * or block per row. Listing and copying walk the screen's kind lists; adding and removing pick a
 * list by the element's type field, while MakeLike goes by the actual class. The registration
 * functions take their names from the same rows, so renaming a class or list in the table also
 * changes its registered name.
 */
#include "services/ImmUIElementKinds.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Modules.h"
#include "platform/core/Registry.h"
#include "services/GUIScreen.h"
#include "services/ImmUIBox.h"
#include "services/ImmUIButton.h"
#include "services/ImmUIEdit.h"
#include "services/ImmUIElement.h"
#include "services/ImmUIImage.h"
#include "services/ImmUILabel.h"
#include "services/ImmUIToggle.h"

namespace nyxGame::immui {

namespace {

// Empty entries in a stored list are skipped, so the result holds no null pointers.
template <class T> void AppendAll(ElementList& out, const std::vector<std::shared_ptr<T>>& list) {
    for (const auto& e : list) {
        if (e) out.push_back(e);
    }
}

// The static cast relies on Copy returning an object of class T, which holds when the entry's
// class is exactly that of its list. The source and target must be different screens, because
// appending to a list while walking it would invalidate the loop.
template <class T>
void CopyAll(const std::vector<std::shared_ptr<T>>& from, std::vector<std::shared_ptr<T>>& to, ElementList& all) {
    for (const auto& e : from) {
        if (!e) continue;
        auto copy = std::static_pointer_cast<T>(e->Copy());
        to.push_back(copy);
        all.push_back(copy);
    }
}

// Matches by address, not by id, so another element with the same id stays in the list.
template <class T> void EraseFrom(std::vector<std::shared_ptr<T>>& list, const ImmUIElement* e) {
    std::erase_if(list, [e](const auto& x) { return x.get() == e; });
}

}  // namespace

void AppendElements(const GUIScreen& screen, ElementList& out) {
// The Label row, for example, expands to AppendAll(out, screen.labelEles).
#define NYX_IMMUI_KIND_APPEND(Kind, number, Type, list) AppendAll(out, screen.list);
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_APPEND)
#undef NYX_IMMUI_KIND_APPEND
}

void CopyElements(const GUIScreen& from, GUIScreen& to, ElementList& all) {
#define NYX_IMMUI_KIND_COPY(Kind, number, Type, list) CopyAll(from.list, to.list, all);
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_COPY)
#undef NYX_IMMUI_KIND_COPY
}

// The type field selects the list and the cast then checks the class. An element whose type says
// Label but whose class is ImmUIBox is filed nowhere, as is one of type None or Movie.
void AddToKindList(GUIScreen& screen, const std::shared_ptr<ImmUIElement>& e) {
    switch (e->type) {
#define NYX_IMMUI_KIND_ADD(Kind, number, Type, list)                            \
    case UIElementType::Kind:                                                    \
        if (auto p = std::dynamic_pointer_cast<Type>(e)) screen.list.push_back(p); \
        break;
        NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_ADD)
#undef NYX_IMMUI_KIND_ADD
        default: break;
    }
}

// Reads the type through the pointer, so the element must not be null, and its type must still be
// the one it was filed under or the wrong list is searched.
void RemoveFromKindList(GUIScreen& screen, const ImmUIElement* e) {
    switch (e->type) {
#define NYX_IMMUI_KIND_REMOVE(Kind, number, Type, list) \
    case UIElementType::Kind: EraseFrom(screen.list, e); break;
        NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_REMOVE)
#undef NYX_IMMUI_KIND_REMOVE
        default: break;
    }
}

// Compares exact classes, so a class that has no row of its own, even one derived from a kind,
// yields a plain ImmUIElement.
std::shared_ptr<ImmUIElement> MakeLike(const ImmUIElement& e) {
    // By class, not by the type field: a copy is always of the original's class.
    const platform::TypeInfo& type = e.GetType();
#define NYX_IMMUI_KIND_MAKE(Kind, number, Type, list) \
    if (&type == &platform::TypeOf<Type>()) return std::make_shared<Type>();
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_MAKE)
#undef NYX_IMMUI_KIND_MAKE
    return std::make_shared<ImmUIElement>();
}

void registerElementKinds(platform::Registry& r) {
    constexpr const char* M = nyxCommon::kGameModule;
    // None and Movie have no class; the members are listed by number.
    std::vector<platform::EnumMember> members{{"None", 0}, {"Movie", 3}};
// The rows are appended behind None and Movie, giving 0, 3, 1, 2, 4, 5, 6, 7; the sort below puts
// Movie between Image and Button.
#define NYX_IMMUI_KIND_MEMBER(Kind, number, Type, list) members.push_back({#Kind, number});
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_MEMBER)
#undef NYX_IMMUI_KIND_MEMBER
    std::stable_sort(members.begin(), members.end(),
                     [](const platform::EnumMember& a, const platform::EnumMember& b) { return a.value < b.value; });
    r.Enum<UIElementType>("nyxGame.UIElementType", M, members);

    auto base = r.Class<ImmUIElement>("nyxGame.ImmUIElement", M);
    ImmUIElement::Describe(base);
#define NYX_IMMUI_KIND_REGISTER(Kind, number, Type, list) \
    {                                                      \
        auto b = r.Class<Type>("nyxGame." #Type, M);     \
        Type::Describe(b);                                \
    }
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_REGISTER)
#undef NYX_IMMUI_KIND_REGISTER
}

void DescribeKindLists(platform::ClassBuilder<GUIScreen>& b) {
// The list's member name doubles as its stored field name.
#define NYX_IMMUI_KIND_FIELD(Kind, number, Type, list) b.Field(#list, &GUIScreen::list);
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_FIELD)
#undef NYX_IMMUI_KIND_FIELD
}

}  // namespace nyxGame::immui
