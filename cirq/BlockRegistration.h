#pragma once
// Builders of the editor metadata that every block family attaches to its
// classes and stored fields when it registers them.

#include <cstdint>
#include <string>
#include <utility>

#include "cirq/nyxBlock.h"

namespace nyxCirqKit {

// A menu entry: its groups, name, kind, place in the list and help text; a
// return type comes with the text the editor shows for it.
nyxBlockAttribute BlockMenu(std::string main, std::string sub, std::string name, BlockType type, int32_t order,
                            std::string description = {}, const platform::TypeInfo* returns = nullptr,
                            std::string returnText = {});

// The entries of one menu group: Menu("Name", BlockType::Action, 0, "Help.").
struct BlockMenuGroup {
    const char* main;
    const char* sub;
    nyxBlockAttribute operator()(std::string name, BlockType type, int32_t order, std::string description = {},
                                 const platform::TypeInfo* returns = nullptr, std::string returnText = {}) const {
        return BlockMenu(main, sub, std::move(name), type, order, std::move(description), returns,
                         std::move(returnText));
    }
};

// A field label: the text before the field, the kind the picker names, the
// help text and, where given, the text shown while the field is empty.
nyxBlockFieldAttribute FieldLabel(std::string name, std::string subName = {}, std::string description = {});
nyxBlockFieldAttribute FieldLabel(std::string name, std::string subName, std::string description,
                                  std::string emptyValueName);

// A target field that, left empty, means the block's own object.
nyxBlockFieldAttribute SelfTargetLabel(std::string name, std::string subName, std::string description = {});

// A variable's name field, drawn bold.
nyxBlockFieldAttribute VariableNameLabel(std::string name, std::string subName, std::string description);

}  // namespace nyxCirqKit
