// Navigation mesh bytes and mesh files from arbitrary bytes: never read past
// the end, and a mesh that is accepted answers queries without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetConsole(false);
    return 0;
}

namespace {

void Ask(const platform::NavMesh& mesh) {
    const platform::Vector3 lo = mesh.boundsMin();
    const platform::Vector3 hi = mesh.boundsMax();
    platform::NavMeshHit hit;
    platform::NavMeshPath path;
    mesh.FindNearestPoint((lo + hi) * 0.5f, hit);
    mesh.SamplePosition(lo, hit, 5);
    mesh.CalculatePath(lo, hi, path);
    mesh.Raycast(lo, hi, hit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    if (auto mesh = platform::NavMesh::FromBytes(bytes, error)) {
        Ask(*mesh);
    } else if (error.empty()) {
        std::abort();
    }
    error.clear();
    uint64_t key = 0;
    if (auto mesh = platform::NavMesh::FromFileBytes(bytes, key, error)) {
        Ask(*mesh);
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
