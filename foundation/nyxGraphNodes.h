#pragma once
// The general node kinds of every node graph: start, condition, wait, debug
// line, message to a scene object, and a value written to a data provider.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/nyxCondition.h"
#include "foundation/nyxDataObject.h"
#include "foundation/nyxMetaData.h"
#include "foundation/nyxNode.h"

namespace nyxCommon {

class nyxNode_Start : public nyxNode {
    NYX_CLASS(nyxNode_Start, nyxNode)
public:
    std::string PrettyName() const override { return "Start"; }
    void OnAddedToGraph() override;
    int32_t Enter() override { return FirstLinkOrStop(); }
};

class nyxNode_Cond : public nyxNode {
    NYX_CLASS(nyxNode_Cond, nyxNode)
public:
    std::vector<nyxConditionPtr> conditions;

    std::string PrettyName() const override { return "Condition"; }
    int32_t InitOutlinkCount() const override { return 2; }
    void CopyTo(nyxNode& n) const override;
    // Link 0 when the chained conditions hold, link 1 when not.
    int32_t Enter() override;
};

class nyxNode_Wait : public nyxNode {
    NYX_CLASS(nyxNode_Wait, nyxNode)
public:
    float waitTime = 1;  // seconds
    float timer = 0;     // seconds left; not stored

    std::string PrettyName() const override { return "Wait"; }
    void CopyTo(nyxNode& n) const override;
    int32_t Enter() override;
    // Counts down by the scaled frame time; lasts at least one frame.
    int32_t FrameStep() override;
};

class nyxNode_Dbg : public nyxNode {
    NYX_CLASS(nyxNode_Dbg, nyxNode)
public:
    std::string msgLabel;
    nyxDataObjectPtr val = std::make_shared<nyxDataObject>();

    std::string PrettyName() const override { return "Debug"; }
    void OnAddedToGraph() override;
    void CopyTo(nyxNode& n) const override;
    int32_t Enter() override;
};

class nyxNode_Msg : public nyxNode {
    NYX_CLASS(nyxNode_Msg, nyxNode)
public:
    // Not the data object's enumeration: here 4 is Self.
    enum class TargetObjectType : int32_t { Name = 0, Tag = 1, Type = 2, Active = 3, Self = 4 };

    TargetObjectType targetObjType = TargetObjectType::Name;
    std::string targetObjTypeData;
    std::string methodName;
    nyxDataObjectPtr val = std::make_shared<nyxDataObject>();
    const platform::TypeInfo* findType = nullptr;  // cache; not stored

    std::string PrettyName() const override { return "Message"; }
    void OnAddedToGraph() override;
    void CopyTo(nyxNode& n) const override;
    int32_t Enter() override;

private:
    platform::SceneObject* FindTarget();
};

class nyxNode_SetVar : public nyxNode {
    NYX_CLASS(nyxNode_SetVar, nyxNode)
public:
    nyxDataObjectPtr targetData = std::make_shared<nyxDataObject>();
    nyxMetaDataPtr value = std::make_shared<nyxMetaData>();

    std::string PrettyName() const override { return "SetValue"; }
    void OnAddedToGraph() override;
    void CopyTo(nyxNode& n) const override;
    int32_t Enter() override;
};

}  // namespace nyxCommon
