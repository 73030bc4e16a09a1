#pragma once
// The kinds of screen element, one row each: the kind's name in
// UIElementType and its number there, its class, and the list of GUIScreen
// that stores elements of the kind (the list's stored name). The element
// type, the screen's stored lists, creating, copying, adding and removing
// elements, the draw order and the registration all walk this table.
//
// A new kind is one row here and its class (ImmUI<Kind>.h/.cpp: a
// constructor setting `type`, its stored fields with Describe and CopyTo,
// Draw and EdDraw), whose header ImmUIElementKinds.cpp includes.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class Registry;
template <class T> class ClassBuilder;
}

#define NYX_IMMUI_ELEMENT_KINDS(X)         \
    X(Label, 1, ImmUILabel, labelEles)     \
    X(Image, 2, ImmUIImage, imageEles)     \
    X(Button, 4, ImmUIButton, buttonEles)  \
    X(Edit, 5, ImmUIEdit, editEles)        \
    X(Toggle, 6, ImmUIToggle, toggleEles)  \
    X(Box, 7, ImmUIBox, boxEles)

namespace nyxGame {

enum class UIElementType : int32_t {
    None = 0,
    Movie = 3,  // a stored number with no element class
#define NYX_IMMUI_KIND_TYPE(Kind, number, Type, list) Kind = number,
    NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_TYPE)
#undef NYX_IMMUI_KIND_TYPE
};

class GUIScreen;
class ImmUIElement;
#define NYX_IMMUI_KIND_CLASS(Kind, number, Type, list) class Type;
NYX_IMMUI_ELEMENT_KINDS(NYX_IMMUI_KIND_CLASS)
#undef NYX_IMMUI_KIND_CLASS

namespace immui {

using ElementList = std::vector<std::shared_ptr<ImmUIElement>>;

// Every element of the screen's kind lists, kind by kind in table order.
void AppendElements(const GUIScreen& screen, ElementList& out);
// Copies of the elements of `from`'s kind lists into `to`'s, each copy also
// appended to `all`, in the order AppendElements gives.
void CopyElements(const GUIScreen& from, GUIScreen& to, ElementList& all);
// Files the element in the list of its type, when it is of that kind's class.
void AddToKindList(GUIScreen& screen, const std::shared_ptr<ImmUIElement>& element);
void RemoveFromKindList(GUIScreen& screen, const ImmUIElement* element);
// A fresh element of the same class as the given one, with its defaults.
std::shared_ptr<ImmUIElement> MakeLike(const ImmUIElement& element);

// The element type, the element base and every kind's class with its fields.
void registerElementKinds(platform::Registry& registry);
// GUIScreen's stored list of every kind, in table order.
void DescribeKindLists(platform::ClassBuilder<GUIScreen>& b);

}  // namespace immui
}  // namespace nyxGame
