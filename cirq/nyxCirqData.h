#pragma once
// The stored form of one state's program: parallel lists that name event and
// block classes as text, give every block's links as indices, and every stored
// field as a typed byte record. Rebuilt into live objects at creation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace nyxCirqKit {

class nyxState;
class nyxCirq;
class nyxEvent;
class nyxBlock;

// Type codes of this format's field records. Not the plain-object format's
// codes and not the metadata kinds: each table stands alone.
enum class FieldDataType : int32_t {
    Unknown = 0,
    Custom = 1,
    Array = 2,
    nyxBlock = 3,
    Enum = 4,
    Bool = 5,
    Char = 6,
    Int = 7,
    Float = 8,
    String = 9,
    WorldObject = 10,
    AssetObject = 11,
    Rect = 12,
    Vector2 = 13,
    Vector3 = 14,
    Color = 15,
};

struct BlockLinks {
    int32_t nextIdx = -1;
    int32_t prevIdx = -1;
    int32_t ownerIdx = -1;
    int32_t childIdx = -1;
    int32_t eventIdx = -1;
    friend bool operator==(const BlockLinks&, const BlockLinks&) = default;
};

struct FieldData {
    FieldDataType type = FieldDataType::Unknown;
    std::string name;
    std::vector<uint8_t> data;
    friend bool operator==(const FieldData&, const FieldData&) = default;
};

struct ArrayNfo {
    int32_t idx = 0;
    int32_t size = 0;
    friend bool operator==(const ArrayNfo&, const ArrayNfo&) = default;
};

struct CustomDataNfo {
    std::string typeName;
    int32_t idx = 0;
    int32_t size = 0;
    friend bool operator==(const CustomDataNfo&, const CustomDataNfo&) = default;
};

class nyxCirqData : public platform::Reflected {
    NYX_CLASS(nyxCirqData, platform::Reflected)
public:
    std::vector<std::string> eventTypes;
    std::vector<std::string> eventNames;
    std::vector<std::string> eventIdents;
    std::vector<int32_t> eventFirstBlock;
    std::vector<std::string> blockTypes;
    std::vector<BlockLinks> blockLinks;
    std::vector<int32_t> blockDataIdx;
    std::vector<int32_t> blockDataCnt;
    std::vector<FieldData> blockData;
    std::vector<platform::Ref<platform::SceneObject>> worldObjects;
    std::vector<platform::Ref<platform::Object>> assetObjects;
    std::vector<FieldData> arrayData;
    std::vector<ArrayNfo> arrayDataNfo;
    std::vector<FieldData> customData;
    std::vector<CustomDataNfo> customDataNfo;
    std::vector<bool> eventActive;
    std::vector<bool> blockActive;

    bool empty() const { return eventTypes.empty() && blockTypes.empty(); }

    // Rebuilds the events and blocks of the owning state.
    std::vector<std::shared_ptr<nyxEvent>> Deserialize(nyxState* owningState, nyxCirq* owningCirq, bool forRunning);
    // Replaces every list by an empty one.
    void Cleanup();
    // Deep copy; the two object tables are copied by reference.
    std::shared_ptr<nyxCirqData> Copy() const;
    // Distinct non-empty class names: events first, then blocks, first-seen order.
    std::vector<std::string> GetUsedTypes() const;
    static const platform::TypeInfo* GetEventType(const std::string& name);
    static const platform::TypeInfo* GetBlockType(const std::string& name);

    // Writes the record of live events (editing tool, content tooling) after
    // CleanOrphans; only block fields with a nyxBlockFieldAttribute are stored.
    static std::shared_ptr<nyxCirqData> Serialize(const std::vector<std::shared_ptr<nyxEvent>>& events);
    // Removes, event by event, the blocks that would be stored without a place
    // in the program, until none is left; references to them become none.
    static void CleanOrphans(const std::vector<std::shared_ptr<nyxEvent>>& events);
};

}  // namespace nyxCirqKit
