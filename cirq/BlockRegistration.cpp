/*
 * Builds the attribute objects that describe a block's menu entry and its fields' labels, by
 * constructing each attribute from its required parts and then filling in the optional members.
 * The special labels all go through the three-argument FieldLabel, so a change there reaches every
 * label.
 */
#include "cirq/BlockRegistration.h"

namespace nyxCirqKit {

nyxBlockAttribute BlockMenu(std::string main, std::string sub, std::string name, BlockType type, int32_t order,
                            std::string description, const platform::TypeInfo* returns, std::string returnText) {
    nyxBlockAttribute a(std::move(main), std::move(sub), std::move(name), type);
    a.Order = order;
    a.Description = std::move(description);
    // Null when the block is declared without a return type, because that is the header's default.
    a.ReturnValueType = returns;
    a.ReturnValueString = std::move(returnText);
    return a;
}

nyxBlockFieldAttribute FieldLabel(std::string name, std::string subName, std::string description) {
    nyxBlockFieldAttribute f(std::move(name));
    f.SubName = std::move(subName);
    f.Description = std::move(description);
    return f;
}

nyxBlockFieldAttribute FieldLabel(std::string name, std::string subName, std::string description,
                                  std::string emptyValueName) {
    // Three arguments select the overload above, so this call does not recurse.
    nyxBlockFieldAttribute f = FieldLabel(std::move(name), std::move(subName), std::move(description));
    f.EmptyValueName = std::move(emptyValueName);
    return f;
}

nyxBlockFieldAttribute SelfTargetLabel(std::string name, std::string subName, std::string description) {
    // The fourth argument ends up in EmptyValueName, the text shown while no target is set.
    return FieldLabel(std::move(name), std::move(subName), std::move(description), "-self-");
}

nyxBlockFieldAttribute VariableNameLabel(std::string name, std::string subName, std::string description) {
    nyxBlockFieldAttribute f = FieldLabel(std::move(name), std::move(subName), std::move(description));
    f.CustomValueStyle = "nyxCirq_BoldLabel";
    return f;
}

}  // namespace nyxCirqKit
