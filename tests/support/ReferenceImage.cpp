/*
 * Compares a rendered frame with a stored PNG and fails when too many pixels are clearly
 * different. Small differences are forgiven twice: per channel, and then by the share of pixels
 * beyond that. In update mode the frame is written as the new reference and nothing is compared.
 */
#include "tests/support/ReferenceImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace testsupport {

namespace {

// A channel may differ by this much; no more than this share of pixels may.
constexpr int kChannelTolerance = 24;
// In a picture of 640 x 480, or 307200 pixels, up to 1536 may be off.
constexpr double kShareTolerance = 0.005;

}  // namespace

double DifferingShare(const platform::Image& a, const platform::Image& b, int channel) {
    // Refusing empty pictures also keeps the division below from dividing by zero.
    if (a.width != b.width || a.height != b.height || a.width <= 0 || a.height <= 0) return 1;
    std::size_t off = 0;
    const std::size_t pixels = static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (std::abs(int(a.rgba[i * 4 + k]) - int(b.rgba[i * 4 + k])) > channel) {
                ++off;
                // A pixel counts once, however many of its channels are off.
                break;
            }
        }
    }
    return static_cast<double>(off) / static_cast<double>(pixels);
}

void ExpectMatchesReference(const platform::Image& image, const std::string& path, const std::string& name) {
    const char* update = std::getenv("NYX_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(platform::WritePng(image, path));
        return;
    }
    std::optional<platform::Image> reference = platform::ReadPng(path);
    ASSERT_TRUE(reference.has_value()) << "no reference picture " << path;
    const double share = DifferingShare(image, *reference, kChannelTolerance);
    if (share > kShareTolerance) {
        const std::string kept = (std::filesystem::path(::testing::TempDir()) / (name + "-actual.png")).string();
        platform::WritePng(image, kept);
        ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ from " << path << "; the frame is in "
                      << kept;
    }
}

}  // namespace testsupport
