/*
 * Produces the repeatable random sequence and, with no state in common, random bytes from the
 * operating system. Seed fills the four state words and NextU64 steps them; Value and both Range
 * forms draw through it, so an added draw changes what later calls return.
 */
#include "platform/core/Random.h"

#include <cstdio>
#include <sys/random.h>

namespace platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
    // The mix is one-to-one and its input differs each round, so at most one word can be zero;
    // xoshiro needs a state that is not all zero.
    for (auto& s : s_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and good enough for gameplay randomness.
uint64_t Random::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly; the largest, 16777215 / 16777215, gives 1.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int32_t Random::Range(int32_t min, int32_t max) {
    // Returns without a draw, so the sequence does not advance.
    if (max <= min) return min;
    // Widened first, as max - min may overflow int32_t; for -2 and 3 the span is 5 and results run
    // from -2 to 2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(NextU64() % span));
}

bool CryptoRandomBytes(void* out, std::size_t size) {
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        // May deliver fewer bytes than asked for, so the loop goes on from where it stopped.
        ssize_t n = getrandom(p, size, 0);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform
