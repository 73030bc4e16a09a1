#pragma once
// Frames compared with reference pictures within a tolerance (software
// rasterisers differ in their last bits between releases).
// NYX_UPDATE_REFERENCES=1 rewrites the references instead.

#include <string>

#include "platform/render/Image.h"

namespace testsupport {

// Differences beyond the tolerance: pixels off by more than `channel` in any
// channel, as a share of all pixels; 1 when the sizes differ.
double DifferingShare(const platform::Image& a, const platform::Image& b, int channel);

// The picture matches the PNG at `path` within the tolerance; a failing frame
// is kept in the test's temporary folder as <name>-actual.png.
void ExpectMatchesReference(const platform::Image& image, const std::string& path, const std::string& name);

}  // namespace testsupport
