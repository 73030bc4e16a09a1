#pragma once
// Content form of object records (JSON with base64 byte fields).

#include <string>

#include <nlohmann/json.hpp>

#include "foundation/nyxSerializedData.h"

namespace nyxCommon {
nlohmann::json SerializedDataToJson(const nyxSerializedData& data);
// False with a message naming the list and entry that is wrong.
bool SerializedDataFromJson(const nlohmann::json& j, nyxSerializedData& data, std::string& error);
// Lets content files hold object records wherever an nyxSerializedData field is.
void installSerializedDataJson();
}  // namespace nyxCommon
