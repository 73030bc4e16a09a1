#include "cirq/nyxCirqData.h"
#include "cirq/nyxEvent.h"

namespace nyxCirqKit {

// Replaced by the stored-program reader.
std::vector<std::shared_ptr<nyxEvent>> nyxCirqData::Deserialize(nyxState*, nyxCirq*, bool) { return {}; }
const platform::TypeInfo* nyxCirqData::GetEventType(const std::string&) { return nullptr; }
const platform::TypeInfo* nyxCirqData::GetBlockType(const std::string&) { return nullptr; }

}  // namespace nyxCirqKit
