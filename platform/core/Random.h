#pragma once
// The one seeded source of random numbers of a run (tests seed it).

#include <cstddef>
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 12345) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    // [0, 1]
    float Value();
    // [min, max] for floats; [min, max) for integers (min when max <= min).
    float Range(float min, float max);
    int32_t Range(int32_t min, int32_t max);

private:
    uint64_t s_[4];
};

// Cryptographic random bytes from the operating system.
bool CryptoRandomBytes(void* out, std::size_t size);

}  // namespace platform
