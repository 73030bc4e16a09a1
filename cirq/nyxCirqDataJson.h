#pragma once
// Content form of stored programs (JSON with base64 byte fields).

#include <string>

#include <nlohmann/json.hpp>

#include "cirq/nyxCirqData.h"

namespace nyxCirqKit {
nlohmann::json CirqDataToJson(const nyxCirqData& data);
// False with a message naming the list and entry that is wrong.
bool CirqDataFromJson(const nlohmann::json& j, nyxCirqData& data, std::string& error);
// Lets content files hold stored programs wherever an nyxCirqData field is.
void installCirqDataJson();
}  // namespace nyxCirqKit
