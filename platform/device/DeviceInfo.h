#pragma once
// What the game may say about the machine it runs on: an identifier, the
// hardware model, the machine's name and the operating system's text.

#include <string>

namespace platform {

struct DeviceInfo {
    // Stable for the machine, and the same for every run of the game on it.
    // A keyed hash of the machine's id, so the id itself never leaves the
    // machine and other programs cannot link their ids with ours.
    std::string uniqueIdentifier;
    std::string model;
    std::string name;
    std::string operatingSystem;
};

DeviceInfo ReadDeviceInfo();

}  // namespace platform
