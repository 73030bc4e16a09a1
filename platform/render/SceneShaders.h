#pragma once
// The scene's shader sources and the layout of the per-frame uniform block
// they share. Only platform/render sees this header.

#include <cstddef>

#include "platform/render/Matrix4x4.h"

namespace platform {

inline constexpr int kMaxLights = 16;

// std140 layout of the "Frame" block; every member is 16-byte aligned.
struct FrameBlock {
    float viewProj[16];
    float shadowMatrix[16];
    float cameraPos[4];
    float ambient[4];
    float shadowParams[4];  // strength (0: none), texel size, normal offset, soft (1) or hard (0)
    int lightCount[4];
    float lightPos[kMaxLights][4];    // position, or direction for a directional light; w: type
    float lightColor[kMaxLights][4];  // colour times intensity; w: range
    float lightSpot[kMaxLights][4];   // spot direction; w: cosine of the outer half angle
    float lightExtra[kMaxLights][4];  // x: cosine of the inner half angle, y: 1 for the shadowed light
};

// Vertex streams and the per-instance model matrix, by attribute location.
enum : unsigned {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrJoints = 3,
    kAttrWeights = 4,
    kAttrModel = 8,  // four columns: 8 to 11
};

extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

}  // namespace platform
