#include "platform/device/DeviceInfo.h"

#include <sodium.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string_view>

#include "platform/core/NumberText.h"

namespace platform {

namespace {

// The first line of a small system file, trimmed; empty when it cannot be read.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return {};
    return std::string(TrimWhite(line));
}

std::string HostName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

// The key of the game's own hash: another program hashing the same machine
// id with another key gets an unrelated identifier.
constexpr std::string_view kIdentifierKey = "murkhall device identifier v1...";
static_assert(kIdentifierKey.size() == crypto_generichash_KEYBYTES);

std::string IdentifierOf(std::string_view machineId) {
    std::array<unsigned char, 16> hash{};
    if (sodium_init() < 0) return {};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(machineId.data()),
                       machineId.size(), reinterpret_cast<const unsigned char*>(kIdentifierKey.data()),
                       kIdentifierKey.size());
    std::array<char, 16 * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return hex.data();
}

}  // namespace

DeviceInfo ReadDeviceInfo() {
    DeviceInfo info;
    info.name = HostName();
    std::string machineId = FirstLine("/etc/machine-id");
    if (machineId.empty()) machineId = FirstLine("/var/lib/dbus/machine-id");
    // Without a machine id the host name is the most stable thing left.
    info.uniqueIdentifier = IdentifierOf(machineId.empty() ? "host:" + info.name : machineId);
    info.model = FirstLine("/sys/class/dmi/id/product_name");
    if (info.model.empty()) info.model = "PC";
    utsname system{};
    if (uname(&system) == 0) {
        info.operatingSystem = std::string(system.sysname) + " " + system.release;
    } else {
        info.operatingSystem = "Linux";
    }
    return info;
}

}  // namespace platform
