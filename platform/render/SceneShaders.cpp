/*
 * Holds the GLSL text of three programs: the lit scene, the depth-only shadow map and the sky. Two
 * macros paste in what the programs share, the frame uniforms and ModelMatrix(), so the lit and
 * shadow passes place a vertex in the world by the same arithmetic. The lit vertex stage hands
 * world position, normal and shadow-map position to the fragment stage, which sums the lights.
 * None of the strings has a #version line or defines SKINNED, so both must be put in front of the
 * text when it is compiled.
 */
#include "platform/render/SceneShaders.h"

namespace platform {

// Shared by the lit and the shadow vertex shaders: the model matrix of the
// instance, carried through the joints for a skinned draw.
#define NYX_MODEL_MATRIX                                                                     \
    "layout(location = 0) in vec3 aPos;\n"                                                   \
    "layout(location = 1) in vec3 aNormal;\n"                                                \
    "layout(location = 2) in vec2 aUv;\n"                                                    \
    "layout(location = 3) in uvec4 aJoints;\n"                                               \
    "layout(location = 4) in vec4 aWeights;\n"                                               \
    "layout(location = 8) in vec4 aModel0;\n"                                                \
    "layout(location = 9) in vec4 aModel1;\n"                                                \
    "layout(location = 10) in vec4 aModel2;\n"                                               \
    "layout(location = 11) in vec4 aModel3;\n"                                               \
    "#ifdef SKINNED\n"                                                                       \
    "layout(std140) uniform Joints { mat4 uJoints[128]; };\n"                                \
    "#endif\n"                                                                               \
    "mat4 ModelMatrix() {\n"                                                                 \
    "    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);\n"                           \
    "#ifdef SKINNED\n"                                                                       \
    "    model = model * (aWeights.x * uJoints[aJoints.x] + aWeights.y * uJoints[aJoints.y] +\n" \
    "                     aWeights.z * uJoints[aJoints.z] + aWeights.w * uJoints[aJoints.w]);\n" \
    "#endif\n"                                                                               \
    "    return model;\n"                                                                    \
    "}\n"

// Must match FrameBlock member for member, since the bytes are read by std140 offset and not by
// name. Two matrices take 128 bytes and four vectors 64, so uLightPos starts at 192; four arrays
// of 256 bytes end the block at 1216. The 16 repeats kMaxLights and has to change with it.
#define NYX_FRAME_BLOCK                              \
    "layout(std140) uniform Frame {\n"               \
    "    mat4 uViewProj;\n"                          \
    "    mat4 uShadowMatrix;\n"                      \
    "    vec4 uCameraPos;\n"                         \
    "    vec4 uAmbient;\n"                           \
    "    vec4 uShadowParams;\n"                      \
    "    ivec4 uLightCount;\n"                       \
    "    vec4 uLightPos[16];\n"                      \
    "    vec4 uLightColor[16];\n"                    \
    "    vec4 uLightSpot[16];\n"                     \
    "    vec4 uLightExtra[16];\n"                    \
    "};\n"

// Cofactors need no inverse and stay finite for a flattened model. With scale (2, 1, 1) a normal
// (1, 1, 0) becomes (1, 2, 0), the same direction as the inverse transpose's (0.5, 1, 0). A
// mirroring model has a negative determinant, which would turn the normal inward, hence the flip.
// A zero normal becomes straight up because normalizing it is undefined. Only the shadow lookup is
// shifted along the normal, to keep a surface from shadowing itself; gl_Position is not.
const char* const kLitVertexShader = NYX_FRAME_BLOCK NYX_MODEL_MATRIX R"(
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadow;
void main() {
    mat4 model = ModelMatrix();
    vec4 world = model * vec4(aPos, 1.0);
    // The cofactor matrix turns normals as the inverse transpose does, up to scale.
    mat3 m = mat3(model);
    vec3 n = cross(m[1], m[2]) * aNormal.x + cross(m[2], m[0]) * aNormal.y + cross(m[0], m[1]) * aNormal.z;
    if (dot(m[0], cross(m[1], m[2])) < 0.0) n = -n;
    n = length(n) > 0.0 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uShadowParams.z, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Light type 1 is directional, 0 a spot, and other values act as a point light. Falloff reaches
// zero at the range: halfway, x is 0.5 and reach is 0.75 squared, 0.5625. Points outside the
// shadow map count as lit. Soft shadows average nine taps: with 3 lit and strength 0.8, ShadowAt
// gives about 0.47. smoothstep needs the outer cosine below the inner one, as its result is
// undefined for equal edges.
const char* const kLitFragmentShader = NYX_FRAME_BLOCK R"(
uniform sampler2D uMainTex;
uniform sampler2DShadow uShadowMap;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform float uCutoff;       // below: discarded (negative: no cut-out)
uniform int uBlend;          // 1: keep the alpha for blending
uniform int uReceiveShadows;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadow;
out vec4 outColor;

float ShadowAt() {
    if (uShadowParams.x <= 0.0 || uReceiveShadows == 0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float lit = 0.0;
    if (uShadowParams.w > 0.5) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowParams.y, p.z));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, p);
    }
    return mix(1.0, lit, uShadowParams.x);
}

void main() {
    vec4 base = texture(uMainTex, vUv) * uBaseColor;
    if (base.a < uCutoff) discard;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient.rgb;
    for (int i = 0; i < uLightCount.x; ++i) {
        int type = int(uLightPos[i].w);
        vec3 toLight;
        float reach = 1.0;
        if (type == 1) {
            toLight = -uLightPos[i].xyz;
            if (uLightExtra[i].y > 0.5) reach = ShadowAt();
        } else {
            vec3 d = uLightPos[i].xyz - vWorld;
            float dist = length(d);
            toLight = dist > 0.0 ? d / dist : vec3(0.0, 1.0, 0.0);
            float x = clamp(dist / max(uLightColor[i].w, 1e-4), 0.0, 1.0);
            reach = (1.0 - x * x) * (1.0 - x * x);
            if (type == 0) {
                float c = dot(-toLight, uLightSpot[i].xyz);
                reach *= smoothstep(uLightSpot[i].w, uLightExtra[i].x, c);
            }
        }
        light += uLightColor[i].rgb * max(dot(n, toLight), 0.0) * reach;
    }
    outColor = vec4(base.rgb * light + uEmission, uBlend == 1 ? base.a : 1.0);
}
)";

// Takes its matrix from a plain uniform, so this program does not need the Frame block. Using
// ModelMatrix() keeps instanced and skinned casters where the lit pass draws them.
const char* const kShadowVertexShader = R"(
uniform mat4 uLightViewProj;
)" NYX_MODEL_MATRIX R"(
void main() { gl_Position = uLightViewProj * (ModelMatrix() * vec4(aPos, 1.0)); }
)";

// Empty because the pass needs only depth, which the pipeline writes without a colour output.
const char* const kShadowFragmentShader = R"(
void main() {}
)";

// One triangle over the viewport; the sky's colour from the view direction.
const char* const kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the far plane and subtracts the eye, so uEye must belong to the same
// camera as the matrix. The sign test keeps the base of pow from being negative, which is
// undefined. Both branches give the horizon colour at dir.y 0, so they meet without a seam; at
// 0.25 the sky is about 44% of the way to the zenith.
const char* const kSkyFragmentShader = R"(
uniform mat4 uInvViewProj;
uniform vec3 uEye;
in vec2 vNdc;
out vec4 outColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 zenith = vec3(0.24, 0.38, 0.62);
    vec3 horizon = vec3(0.70, 0.76, 0.82);
    vec3 ground = vec3(0.30, 0.28, 0.26);
    vec3 c = dir.y >= 0.0 ? mix(horizon, zenith, pow(dir.y, 0.6)) : mix(horizon, ground, pow(-dir.y, 0.4));
    outColor = vec4(c, 1.0);
}
)";

#undef NYX_MODEL_MATRIX
#undef NYX_FRAME_BLOCK

}  // namespace platform
