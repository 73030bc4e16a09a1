/*
 * Draws the engine's live objects into a given framebuffer, with one shadow map at most per frame.
 * Gathering flattens the enabled renderers, lights and cameras into lists; joint palettes and the
 * light block are then prepared once, and the shadow pass and the cameras draw from the same
 * items. A pass fills drawOrder_ with the indices it wants, BuildBatches sorts and merges them,
 * and DrawBatches issues the result. The passes reuse those vectors, so one must finish before the
 * next begins. Init has to succeed before Render, and processor time inside driver calls is
 * counted apart from the rest.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuTextures.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace platform {

namespace {

// How far from the camera shadows reach.
constexpr float kShadowDistance = 40;
// How far behind the shadowed region casters still cast into it.
constexpr float kShadowCasterReach = 60;

// Seconds of processor time the calling thread has used: what it spent
// waiting or pre-empted by other work does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds the time the calling thread spends in a stretch of driver calls: a
// software rasteriser does its vertex work in them, which is not ours.
class DriverTimer {
public:
    // Holds a reference, so the total must outlive the timer. Two nested timers on one total would
    // count the inner stretch twice.
    explicit DriverTimer(double& total) : total_(total), start_(ThreadSeconds()) {}
    ~DriverTimer() { total_ += ThreadSeconds() - start_; }
    DriverTimer(const DriverTimer&) = delete;
    DriverTimer& operator=(const DriverTimer&) = delete;

private:
    double& total_;
    double start_;
};

// The floats keep their storage order, which is the column order that the uploads with GL_FALSE
// for transpose expect.
void CopyMatrix(float* out, const Matrix4x4& m) { std::memcpy(out, m.m.data(), sizeof(float) * 16); }

// A point p is on the inner side when Dot(n, p) + d is not negative. The normal is not of unit
// length, so that value is good for its sign but is not a distance.
struct Plane {
    Vector3 n;
    float d;
};

// The six planes of a view volume, facing inwards.
void FrustumPlanes(const Matrix4x4& vp, Plane out[6]) {
    // Clip space keeps points with -w <= x <= w, and likewise for y and z. Each half of such a
    // test is the last row plus or minus another row. With an identity matrix the first plane is n
    // = (1, 0, 0), d = 1, which means x >= -1.
    auto row = [&](int r) { return Vector4(vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto make = [](Vector4 a, Vector4 b, float s) {
        return Plane{{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z}, a.w + s * b.w};
    };
    out[0] = make(r3, r0, 1);
    out[1] = make(r3, r0, -1);
    out[2] = make(r3, r1, 1);
    out[3] = make(r3, r1, -1);
    out[4] = make(r3, r2, 1);
    out[5] = make(r3, r2, -1);
}

// Tests the box corner farthest along each plane's normal. With n = (1, 0, 0), d = 1 and extents
// of 1, a centre at x = -3 gives -3 + 1 + 1 = -1 and is out, while -1.5 gives 0.5 and stays. A box
// near a corner of the volume can pass although it is outside, which costs a draw but loses
// nothing. Bounds that are not a number also pass, since the comparison is false.
bool BoxInside(const Plane planes[6], const Bounds& b) {
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        const float reach = std::fabs(p.n.x) * b.extents.x + std::fabs(p.n.y) * b.extents.y + std::fabs(p.n.z) * b.extents.z;
        if (Vector3::Dot(p.n, b.center) + p.d + reach < 0) return false;
    }
    return true;
}

SceneProgram MakeProgram(const char* vs, const char* fs, const std::string& defines, std::string& error) {
    SceneProgram p;
    p.id = BuildProgram(vs, fs, defines, error);
    // An id of 0 tells Init that the build failed; the reason is left in error.
    if (!p.id) return p;
    // A uniform the program does not have gives -1, which the glUniform calls ignore, so both the
    // lit and the shadow programs can go through this function.
    p.baseColor = glGetUniformLocation(p.id, "uBaseColor");
    p.emission = glGetUniformLocation(p.id, "uEmission");
    p.cutoff = glGetUniformLocation(p.id, "uCutoff");
    p.blend = glGetUniformLocation(p.id, "uBlend");
    p.receive = glGetUniformLocation(p.id, "uReceiveShadows");
    p.lightViewProj = glGetUniformLocation(p.id, "uLightViewProj");
    // glUniform1i writes to the program in use, so this must come before the texture units are
    // set. The units are kept by the program and need no setting per frame.
    glUseProgram(p.id);
    if (GLint t = glGetUniformLocation(p.id, "uMainTex"); t >= 0) glUniform1i(t, kUnitMain);
    if (GLint t = glGetUniformLocation(p.id, "uShadowMap"); t >= 0) glUniform1i(t, kUnitShadow);
    // Unlike a location of -1, an invalid block index is a GL error when bound, hence the test.
    if (GLuint b = glGetUniformBlockIndex(p.id, "Frame"); b != GL_INVALID_INDEX) glUniformBlockBinding(p.id, b, kFrameBlock);
    if (GLuint b = glGetUniformBlockIndex(p.id, "Joints"); b != GL_INVALID_INDEX) glUniformBlockBinding(p.id, b, kJointBlock);
    return p;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

// Needs the context current. After an Init that stopped early the remaining names are zero: the
// buffers need no test, as glDeleteBuffers skips zeros.
SceneRenderer::~SceneRenderer() {
    for (SceneProgram* p : {&lit_, &litSkinned_, &shadow_, &shadowSkinned_}) {
        if (p->id) glDeleteProgram(p->id);
    }
    if (skyProgram_) glDeleteProgram(skyProgram_);
    GLuint buffers[] = {frameUbo_, jointUbo_, instanceVbo_};
    glDeleteBuffers(3, buffers);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (shadowMap_) glDeleteTextures(1, &shadowMap_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (smoothSampler_) glDeleteSamplers(1, &smoothSampler_);
}

bool SceneRenderer::Init(std::string& error) {
    lit_ = MakeProgram(kLitVertexShader, kLitFragmentShader, "", error);
    if (!lit_.id) return false;
    // The same source built with SKINNED defined gives the variant for meshes that follow joints.
    litSkinned_ = MakeProgram(kLitVertexShader, kLitFragmentShader, "#define SKINNED 1\n", error);
    if (!litSkinned_.id) return false;
    shadow_ = MakeProgram(kShadowVertexShader, kShadowFragmentShader, "", error);
    if (!shadow_.id) return false;
    shadowSkinned_ = MakeProgram(kShadowVertexShader, kShadowFragmentShader, "#define SKINNED 1\n", error);
    if (!shadowSkinned_.id) return false;
    skyProgram_ = BuildProgram(kSkyVertexShader, kSkyFragmentShader, "", error);
    if (!skyProgram_) return false;
    skyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
    skyEye_ = glGetUniformLocation(skyProgram_, "uEye");

    // Holds no attributes; a core profile refuses to draw without a vertex array bound, and the
    // sky needs no vertex data.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &frameUbo_);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glGenBuffers(1, &jointUbo_);
    glBindBuffer(GL_UNIFORM_BUFFER, jointUbo_);
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(sizeof(Matrix4x4) * Mesh::kMaxJoints), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    jointCapacity_ = sizeof(Matrix4x4) * Mesh::kMaxJoints;
    // Each palette is bound at its own place in one buffer, at offsets the driver accepts.
    GLint align = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
    // The alignment rounded up to whole matrices. With matrices of 64 bytes, an alignment of 256
    // gives a step of 4, and an alignment of 16 gives 1.
    jointStep_ = std::max<std::size_t>(1, (static_cast<std::size_t>(std::max(align, 1)) + sizeof(Matrix4x4) - 1) /
                                              sizeof(Matrix4x4));
    glGenBuffers(1, &instanceVbo_);

    Image white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    // Bound when a material has no texture or its texture is not found, so the lit programs have
    // one to sample in either case.
    whiteTexture_ = UploadTexture(white, false);

    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then returns the outcome of a depth comparison instead of the stored depth, and the
    // linear filter blends neighbouring outcomes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment, and in GL 3.3 the framebuffer is incomplete while a draw or
    // read buffer still names one.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // An incomplete shadow framebuffer does not fail Init; the scene is then drawn without
    // shadows.
    shadowReady_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // The scene's textures repeat and are sampled smooth, whatever the screens do with them.
    glGenSamplers(1, &smoothSampler_);
    glSamplerParameteri(smoothSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(smoothSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(smoothSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(smoothSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // What a mesh without normals, texture coordinates or joints reads.
    glVertexAttrib3f(kAttrNormal, 0, 1, 0);
    glVertexAttrib2f(kAttrUv, 0, 0);
    glVertexAttribI4ui(kAttrJoints, 0, 0, 0, 0);
    // Full weight on the first joint. These values belong to the context and not to a vertex
    // array, and a mesh reads them where it has no array enabled for the slot.
    glVertexAttrib4f(kAttrWeights, 1, 0, 0, 0);

    defaultMaterial_ = std::make_unique<Material>();
    defaultMaterial_->SetName("Default");
    return true;
}

// Turns one renderer into an item for each part that can be drawn. What the parts share is worked
// out once in base and copied. No mesh, or none on the GPU, adds nothing.
void SceneRenderer::AddRenderer(RendererComponent& r, uint64_t frame) {
    const Mesh* mesh = r.mesh();
    if (!mesh) return;
    GpuMesh* gpu = meshes_.Get(*mesh, frame);
    if (!gpu) return;
    Item base;
    base.gpu = gpu;
    base.mesh = mesh;
    // Shifted unsigned so that layer 31 can use the top bit, then stored signed to match the
    // camera's mask. Layer 3 becomes 8.
    base.layerBit = static_cast<int32_t>(1u << r.gameObject().layer());
    base.castShadows = r.castShadows;
    base.receiveShadows = r.receiveShadows;
    // A skinned renderer whose mesh has no skin data takes the other branch and is drawn as a
    // rigid mesh.
    if (&r.GetType() == &SkinnedMeshRenderer::StaticType() && gpu->skinned) {
        base.skin = static_cast<SkinnedMeshRenderer*>(&r);
        base.bounds = r.bounds();
    } else {
        base.world = WorldMatrix(r.gameObject());
        // A zero boundsSize means none was given, so the mesh's own box is carried into world
        // space.
        base.bounds = r.boundsSize != Vector3::Zero() ? r.bounds() : TransformBounds(base.world, mesh->bounds());
    }
    const std::size_t parts = mesh->subMeshCount();
    for (std::size_t i = 0; i < parts; ++i) {
        // A renderer with fewer materials than parts draws only the parts it has materials for.
        Material* m = defaultMaterial_.get();
        // With no materials listed, all parts use the default one, and an empty slot falls back to
        // it as well. Three parts with two materials draw parts 0 and 1.
        if (!r.sharedMaterials.empty()) {
            if (i >= r.sharedMaterials.size()) break;
            if (Material* own = r.sharedMaterials[i].Get()) m = own;
        }
        const Mesh::SubMesh s = mesh->subMesh(i);
        if (s.indexCount == 0) continue;
        Item item = base;
        item.material = m;
        item.indexStart = s.indexStart;
        item.indexCount = s.indexCount;
        item.transparent = m->renderMode == MaterialRenderMode::Transparent;
        items_.push_back(item);
    }
}

// The lists hold bare pointers into the engine's objects and are good for this frame only, so they
// are rebuilt on each call. The texture store is kept for TextureOf.
void SceneRenderer::Gather(Engine& engine, TextureStore& textures, uint64_t frame) {
    textures_ = &textures;
    items_.clear();
    lights_.clear();
    cameras_.clear();
    shadowLight_ = nullptr;
    // Starts below zero so that a directional light of no brightness can still be chosen. Only a
    // strictly brighter one replaces it, so the first of equals wins.
    float brightest = -1;
    for (SceneObject* o : engine.liveObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            const TypeInfo* type = &c->GetType();
            // Types are compared by identity, which makes the casts below exact; a type derived
            // from one of these would not match.
            if (type == &MeshRenderer::StaticType() || type == &SkinnedMeshRenderer::StaticType()) {
                AddRenderer(static_cast<RendererComponent&>(*c), frame);
            } else if (type == &Light::StaticType()) {
                auto* l = static_cast<Light*>(c.get());
                lights_.push_back(l);
                const float power = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
                if (l->type == LightType::Directional && l->shadows != LightShadows::None && power > brightest) {
                    brightest = power;
                    shadowLight_ = l;
                }
            } else if (type == &Camera::StaticType()) {
                cameras_.push_back(static_cast<Camera*>(c.get()));
            }
        }
    }
    // By depth, equals in gathering order: an insertion sort of the few
    // cameras, which allocates nothing.
    for (std::size_t i = 1; i < cameras_.size(); ++i) {
        Camera* c = cameras_[i];
        std::size_t j = i;
        for (; j > 0 && c->depth < cameras_[j - 1]->depth; --j) cameras_[j] = cameras_[j - 1];
        cameras_[j] = c;
    }
}

// Expects a zeroed block, because slots past the light count are not written. Ambient lights are
// added into one colour and take no slot.
void SceneRenderer::FillLights(FrameBlock& b) const {
    float ambient[3] = {0, 0, 0};
    int n = 0;
    for (const Light* l : lights_) {
        const float k = std::max(0.0f, l->intensity);
        if (l->type == LightType::Ambient) {
            ambient[0] += l->color.r * k;
            ambient[1] += l->color.g * k;
            ambient[2] += l->color.b * k;
            continue;
        }
        // Goes on instead of stopping, so that ambient lights later in the list are still added
        // once the slots are full.
        if (n >= kMaxLights) continue;
        const Transform& t = l->transform();
        const Vector3 fwd = t.forward();
        // A directional light has no useful position, so its slot carries the direction instead;
        // the code in the fourth value tells which it is.
        const Vector3 pos = l->type == LightType::Directional ? fwd : t.position();
        // A spot angle of 60 degrees gives a half angle of 30 and an outer cosine of about 0.866.
        // The inner edge at three quarters of that, 22.5 degrees, has a cosine of about 0.924.
        const float half = Clamp(l->spotAngle, 1, 179) * 0.5f * kDeg2Rad;
        const float code = l->type == LightType::Spot ? 0.0f : (l->type == LightType::Directional ? 1.0f : 2.0f);
        const float lp[4] = {pos.x, pos.y, pos.z, code};
        const float lc[4] = {l->color.r * k, l->color.g * k, l->color.b * k, std::max(l->range, 1e-3f)};
        const float ls[4] = {fwd.x, fwd.y, fwd.z, std::cos(half)};
        // Marks the one light that the shadow map belongs to.
        const float le[4] = {std::cos(half * 0.75f), l == shadowLight_ && shadowReady_ ? 1.0f : 0.0f, 0, 0};
        std::memcpy(b.lightPos[n], lp, sizeof lp);
        std::memcpy(b.lightColor[n], lc, sizeof lc);
        std::memcpy(b.lightSpot[n], ls, sizeof ls);
        std::memcpy(b.lightExtra[n], le, sizeof le);
        ++n;
    }
    b.ambient[0] = ambient[0];
    b.ambient[1] = ambient[1];
    b.ambient[2] = ambient[2];
    b.ambient[3] = 1;
    b.lightCount[0] = n;
}

// Builds the light's view and projection around what the camera sees, and reports the world size
// of one shadow texel. Needs shadowLight_ set. Returns false when the slice has no size.
bool SceneRenderer::FitShadow(const Camera& cam, Matrix4x4& lightViewProj, float& texelWorld) const {
    // The slice of the camera's view that shadows reach, in a sphere: the
    // sphere does not turn with the camera, so shadow edges stay put.
    const Transform& ct = cam.transform();
    const float n = std::max(cam.nearClipPlane, 0.01f);
    // The far end lies at least 0.1 and at most 40 beyond the near one: planes at 0.3 and 1000
    // give a slice from 0.3 to 40.3.
    const float f = std::min(std::max(cam.farClipPlane, n + 0.1f), n + kShadowDistance);
    const Matrix4x4 toWorld = Matrix4x4::TRS(ct.position(), ct.rotation(), Vector3::One());
    Vector3 corners[8];
    // The bits of i choose the corner: bit 0 the side, bit 1 the height, bit 2 the far end. Corner
    // 5 is right, bottom, far.
    for (int i = 0; i < 8; ++i) {
        const float z = (i & 4) ? f : n;
        float hx, hy;
        if (cam.orthographic) {
            hy = std::fabs(cam.orthographicSize);
            hx = hy * cam.aspect();
        } else {
            // Half the height of the view at depth z: 60 degrees at a depth of 10 gives about
            // 5.77.
            hy = std::tan(Clamp(cam.fieldOfView, 1, 179) * 0.5f * kDeg2Rad) * z;
            hx = hy * cam.aspect();
        }
        corners[i] = toWorld.MultiplyPoint3x4({(i & 1) ? hx : -hx, (i & 2) ? hy : -hy, z});
    }
    Vector3 centre;
    for (const Vector3& c : corners) centre += c;
    centre = centre / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Rounded up to sixteenths so that tiny differences in the corner sums do not change the texel
    // size from frame to frame. 20.03 becomes 20.0625.
    radius = std::ceil(radius * 16.0f) / 16.0f;
    if (radius <= 0) return false;

    const Quaternion rot = shadowLight_->transform().rotation();
    const Matrix4x4 lightRot = Matrix4x4::Rotate(rot);
    const Matrix4x4 toLight = lightRot.Inverse();
    // Snap the centre to whole shadow texels across the light's view.
    texelWorld = 2 * radius / static_cast<float>(shadowSize_);
    Vector3 c = toLight.MultiplyPoint3x4(centre);
    // With texels of 0.05, an x of 1.23 snaps to 1.2. Without this the map would slide by parts of
    // a texel as the camera moves, and shadow edges would shimmer.
    c.x = std::floor(c.x / texelWorld) * texelWorld;
    c.y = std::floor(c.y / texelWorld) * texelWorld;
    const Matrix4x4 view = Matrix4x4::Translate(-c) * toLight;
    // The volume starts farther back towards the light than the sphere does, so that objects
    // outside the view still throw shadows into it. A radius of 20 covers depths from -80 to 20.
    const Matrix4x4 proj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, -radius - kShadowCasterReach, radius);
    lightViewProj = proj * view;
    return true;
}

GLuint SceneRenderer::TextureOf(Material* m) {
    Texture2D* t = m ? m->texture() : nullptr;
    if (!t) return whiteTexture_;
    const GpuTexture* g = textures_->Find(t->handle());
    return g ? g->id : whiteTexture_;
}

// Takes the indices in drawOrder_, sorts them in place and cuts them into runs drawn by one call.
// Afterwards instances_ runs parallel to drawOrder_, so a batch's first index is valid for both.
void SceneRenderer::BuildBatches(bool shadowPass) {
    // Opaque first, cut-outs after, by material then mesh; the shadow pass by mesh only.
    auto key = [&](const Item& it) {
        const int mode = it.material->renderMode == MaterialRenderMode::Cutout ? 1 : 0;
        // Skinned items are grouped apart because they use another program. The shadow pass blanks
        // out the material parts of the key, so that meshes with different materials can still
        // share a batch.
        return std::make_tuple(shadowPass ? 0 : mode, it.skin != nullptr, shadowPass ? 0 : it.material->sortKey(),
                               it.mesh->uid(), it.indexStart, it.skin);
    };
    // Equals stay in gathering order (the order is ascending when sorted), as
    // a stable sort would leave them, without the buffer one allocates.
    std::sort(drawOrder_.begin(), drawOrder_.end(), [&](std::size_t a, std::size_t b) {
        const Item& x = items_[a];
        const Item& y = items_[b];
        // Transparent items come last, since they blend over what the opaque ones have already
        // drawn.
        if (x.transparent != y.transparent) return !x.transparent;
        if (x.transparent) {
            if (x.viewDepth != y.viewDepth) return x.viewDepth > y.viewDepth;  // far to near
            return a < b;
        }
        const auto kx = key(x), ky = key(y);
        if (kx != ky) return kx < ky;
        return a < b;
    });
    batches_.clear();
    for (std::size_t i = 0; i < drawOrder_.size(); ++i) {
        const Item& it = items_[drawOrder_[i]];
        // Only neighbours merge. Transparent items stay single to keep their order, and skinned
        // ones because each binds its own palette. Two equal items and a different one give the
        // batches {0, 2} and {2, 1}.
        if (!batches_.empty() && !it.transparent && !it.skin) {
            Batch& last = batches_.back();
            const Item& head = items_[drawOrder_[last.first]];
            if (!head.transparent && !head.skin && head.mesh == it.mesh && head.indexStart == it.indexStart &&
                (shadowPass || (head.material == it.material && head.receiveShadows == it.receiveShadows))) {
                ++last.count;
                continue;
            }
        }
        // The texture is looked up once for the batch; the shadow pass binds none.
        batches_.push_back({i, 1, shadowPass ? 0u : TextureOf(it.material)});
    }
    // Skinned items carry their palettes in world space.
    instances_.clear();
    // One matrix per entry, merged or not, in sorted order: the instances of a batch must lie side
    // by side in the buffer.
    for (std::size_t i : drawOrder_) instances_.push_back(items_[i].skin ? Matrix4x4::Identity() : items_[i].world);
}

// Runs once per frame, before any pass, because the shadow pass and the cameras read the same
// palettes.
void SceneRenderer::PackJoints() {
    joints_.clear();
    const SkinnedMeshRenderer* last = nullptr;
    std::size_t at = 0;
    for (Item& it : items_) {
        if (!it.skin) continue;
        // The parts of one renderer share its palette.
        if (it.skin != last) {
            // Comparing with the last renderer is enough, as AddRenderer adds the parts of one
            // renderer in a row.
            last = it.skin;
            at = joints_.size();
            const std::span<const Matrix4x4> palette = it.skin->jointMatrices();
            joints_.insert(joints_.end(), palette.begin(), palette.end());
            // Pads to the next step so that the following palette starts at an offset the driver
            // takes. With a step of 4, 30 matrices fill up to 32.
            joints_.resize((joints_.size() + jointStep_ - 1) / jointStep_ * jointStep_);
        }
        // Counted in matrices; DrawBatches turns it into bytes.
        it.joints = at;
    }
}

void SceneRenderer::UploadJoints() {
    if (joints_.empty()) return;
    // Room for a whole block past the last palette: each binding spans one.
    const std::size_t bytes = (joints_.size() + Mesh::kMaxJoints) * sizeof(Matrix4x4);
    // In bytes, and it never shrinks, so the store settles at one size instead of changing with
    // each frame.
    jointCapacity_ = std::max(bytes, jointCapacity_);
    glBindBuffer(GL_UNIFORM_BUFFER, jointUbo_);
    // A fresh store each frame, so the driver need not wait for the last one.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(jointCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(joints_.size() * sizeof(Matrix4x4)), joints_.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

// Uploads instances_ and draws batches_ in order. The caller sets the framebuffer, viewport and
// depth test beforehand. On leaving, blending is off and depth writes are on, which the next depth
// clear relies on.
void SceneRenderer::DrawBatches(bool shadowPass, RenderStats& stats) {
    if (drawOrder_.empty()) return;
    DriverTimer timer(driverSeconds_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t bytes = instances_.size() * sizeof(Matrix4x4);
    instanceCapacity_ = std::max(bytes, instanceCapacity_);
    // A fresh store each pass, so the driver need not wait for the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    const SceneProgram* current = nullptr;
    // Matches neither wanted state, so the first batch sets culling whatever was left from before.
    int cull = -1;
    bool blending = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Batch& b : batches_) {
        // The first item speaks for its batch: in a lit pass the merged items share the material
        // and the shadow setting set below.
        const Item& it = items_[drawOrder_[b.first]];
        const SceneProgram& p = shadowPass ? (it.skin ? shadowSkinned_ : shadow_) : (it.skin ? litSkinned_ : lit_);
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
        }
        Material& m = *it.material;
        if (!shadowPass) {
            glUniform4f(p.baseColor, m.color.r, m.color.g, m.color.b, m.color.a);
            glUniform3f(p.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
            // -1 stands for a material that is not a cut-out.
            glUniform1f(p.cutoff, m.renderMode == MaterialRenderMode::Cutout ? m.alphaCutoff : -1.0f);
            glUniform1i(p.blend, it.transparent ? 1 : 0);
            glUniform1i(p.receive, it.receiveShadows ? 1 : 0);
            glActiveTexture(GL_TEXTURE0 + kUnitMain);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            if (it.transparent != blending) {
                blending = it.transparent;
                if (blending) {
                    glEnable(GL_BLEND);
                    // Alpha has its own factors so that the frame stays opaque: a source alpha of
                    // 0.5 over 1 gives 0.5 + 0.5 * 1 = 1.
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                    // Transparent surfaces are tested against depth but do not write it, so one
                    // does not hide another drawn after it.
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
        }
        const int wantCull = m.doubleSided ? 0 : 1;
        if (wantCull != cull) {
            cull = wantCull;
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
        }
        if (it.skin) {
            // The range spans a whole block even for a shorter palette; UploadJoints leaves room
            // for that after the last one.
            glBindBufferRange(GL_UNIFORM_BUFFER, kJointBlock, jointUbo_,
                              static_cast<GLintptr>(it.joints * sizeof(Matrix4x4)),
                              static_cast<GLsizeiptr>(Mesh::kMaxJoints * sizeof(Matrix4x4)));
        }
        glBindVertexArray(it.gpu->vao);
        // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer
        // must be bound before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (unsigned c = 0; c < 4; ++c) {
            // A matrix takes four attribute slots, one for each column. GL 3.3 has no base
            // instance for the draw call, so the pointers themselves move to the batch's first
            // matrix: first 3, column 2 gives 3 * 64 + 2 * 16 = 224 bytes.
            const std::size_t offset = b.first * sizeof(Matrix4x4) + c * sizeof(float) * 4;
            glVertexAttribPointer(kAttrModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                  reinterpret_cast<void*>(offset));
        }
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::size_t>(it.indexStart) * sizeof(uint32_t)),
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(b.count);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Casters are picked by the light's volume and not by a camera's, so an object out of view can
// still cast. Layers play no part here, and transparent items cast nothing.
void SceneRenderer::RenderShadowMap(const Matrix4x4& lightViewProj, RenderStats& stats) {
    Plane planes[6];
    FrustumPlanes(lightViewProj, planes);
    drawOrder_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.castShadows && !it.transparent && BoxInside(planes, it.bounds)) drawOrder_.push_back(i);
    }
    stats.shadowCasters = static_cast<int>(drawOrder_.size());
    BuildBatches(true);
    {
        DriverTimer timer(driverSeconds_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, so that lit surfaces do not
        // shadow themselves through rounding.
        glPolygonOffset(1.5f, 3.0f);
        // Uniforms belong to a program, so both need the matrix before DrawBatches switches
        // between them.
        for (const SceneProgram* p : {&shadow_, &shadowSkinned_}) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->lightViewProj, 1, GL_FALSE, lightViewProj.m.data());
        }
    }
    // Shadow draws are kept out of the frame's draw and instance counts; the casters were counted
    // above.
    RenderStats ignored;
    DrawBatches(true, ignored);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The caller has set the scissor rectangle to the viewport, which keeps these clears off the other
// cameras' areas.
void SceneRenderer::ClearViewport(Camera& cam, const Matrix4x4& viewProj) {
    switch (cam.clearFlags) {
    case CameraClearFlags::SolidColor: {
        const Color c = cam.backgroundColor;
        // The frame stays opaque whatever the colour's alpha: it is what a screenshot keeps.
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    }
    case CameraClearFlags::Skybox: {
        glClear(GL_DEPTH_BUFFER_BIT);
        // With the depth test off nothing is written to depth either, so the sky stays behind
        // whatever is drawn next.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram_);
        // The inverse leads from clip space back to the world, which gives the sky a viewing
        // direction for a pixel.
        glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, viewProj.Inverse().m.data());
        const Vector3 eye = cam.transform().position();
        glUniform3f(skyEye_, eye.x, eye.y, eye.z);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        break;
    }
    // Keeps the colours of the cameras before it, so this one draws over them without being hidden
    // by their depth.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
}

void SceneRenderer::DrawCamera(Camera& cam, int width, int height, RenderStats& stats) {
    const Rect r = cam.rect;
    // The edges are clamped and rounded, not the size, so cameras side by side meet without a gap.
    // Halves of a frame 1281 wide cover 0 to 641 and 641 to 1281.
    const float x0 = Clamp01(r.x), y0 = Clamp01(r.y), x1 = Clamp01(r.x + r.width), y1 = Clamp01(r.y + r.height);
    const int px = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
    const int py = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
    const int pw = static_cast<int>(std::lround(x1 * static_cast<float>(width))) - px;
    const int ph = static_cast<int>(std::lround(y1 * static_cast<float>(height))) - py;
    // A viewport without pixels is neither drawn nor counted, and the aspect ratio below never
    // divides by zero.
    if (pw <= 0 || ph <= 0) return;
    ++stats.cameras;
    const Matrix4x4 view = cam.worldToCameraMatrix();
    const Matrix4x4 viewProj = cam.projectionMatrix(static_cast<float>(pw) / static_cast<float>(ph)) * view;
    // Overwrites just the camera's part of the block; the lights and shadow values from
    // RenderScene stay for the next camera.
    CopyMatrix(block_.viewProj, viewProj);
    const Vector3 eye = cam.transform().position();
    block_.cameraPos[0] = eye.x;
    block_.cameraPos[1] = eye.y;
    block_.cameraPos[2] = eye.z;
    {
        DriverTimer timer(driverSeconds_);
        glViewport(px, py, pw, ph);
        glEnable(GL_SCISSOR_TEST);
        glScissor(px, py, pw, ph);
        ClearViewport(cam, viewProj);
        glBindBuffer(GL_UNIFORM_BUFFER, frameUbo_);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &block_);
        glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBlock, frameUbo_);
    }

    Plane planes[6];
    FrustumPlanes(viewProj, planes);
    drawOrder_.clear();
    const Vector3 forward = cam.transform().forward();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        // Items on layers the camera does not show are passed over without being counted as
        // culled.
        if ((cam.cullingMask & it.layerBit) == 0) continue;
        if (!BoxInside(planes, it.bounds)) {
            ++stats.culled;
            continue;
        }
        // Distance along the view direction to the centre of the box, used to order transparent
        // items. It is written into the shared item, so it holds for this camera only.
        const float depth = Vector3::Dot(it.bounds.center - eye, forward);
        it.viewDepth = std::isnan(depth) ? 0.0f : depth;  // the sort needs an order
        drawOrder_.push_back(i);
    }
    if (!drawOrder_.empty()) {
        BuildBatches(false);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glActiveTexture(GL_TEXTURE0 + kUnitShadow);
        glBindTexture(GL_TEXTURE_2D, shadowMap_);
        glBindSampler(kUnitMain, smoothSampler_);
        DrawBatches(false, stats);
        // A bound sampler overrides a texture's own settings, so it is taken off again before the
        // screens draw with the same unit.
        glBindSampler(kUnitMain, 0);
    }
    // The scissor rectangle would otherwise limit the drawing that follows this camera, and the
    // depth test could hide the screens' draw list.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::Render(Engine& engine, GLuint framebuffer, int width, int height, TextureStore& textures,
                           uint64_t frame, RenderStats& stats) {
    const double start = ThreadSeconds();
    driverSeconds_ = 0;
    RenderScene(engine, framebuffer, width, height, textures, frame, stats);
    const double total = ThreadSeconds() - start;
    stats.submitSeconds = driverSeconds_;
    // What is left after the driver's share. The two come from separate clock readings, so a tiny
    // negative difference is raised to zero.
    stats.prepareSeconds = std::max(0.0, total - driverSeconds_);
}

void SceneRenderer::RenderScene(Engine& engine, GLuint framebuffer, int width, int height, TextureStore& textures,
                                uint64_t frame, RenderStats& stats) {
    Gather(engine, textures, frame);
    {
        // Comes after Gather, which has fetched the meshes in use with this frame's number.
        DriverTimer timer(driverSeconds_);
        meshes_.Evict(frame);
    }
    stats.lights = static_cast<int>(lights_.size());
    // Without a camera the frame keeps the clear made by the caller, though the light count is
    // already set.
    if (cameras_.empty()) return;
    PackJoints();
    {
        DriverTimer timer(driverSeconds_);
        UploadJoints();
    }

    // Zero is also what the shaders get for shadow strength when the shadow pass below is skipped.
    std::memset(&block_, 0, sizeof block_);
    FillLights(block_);
    Matrix4x4 lightViewProj;
    float texel = 0;
    const Camera* shadowCam = nullptr;
    // One map serves all cameras and is fitted to the first, in depth order, that shows any layer.
    for (const Camera* c : cameras_) {
        if (c->cullingMask != 0) {
            shadowCam = c;
            break;
        }
    }
    // The order of the tests matters: FitShadow uses shadowLight_ without checking it.
    if (shadowLight_ && shadowReady_ && shadowCam && FitShadow(*shadowCam, lightViewProj, texel)) {
        RenderShadowMap(lightViewProj, stats);
        CopyMatrix(block_.shadowMatrix, lightViewProj);
        block_.shadowParams[0] = Clamp01(shadowLight_->shadowStrength);
        // The size of one texel in texture coordinates, while the next value is one and a half
        // texels in world units: 0.04 gives 0.06.
        block_.shadowParams[1] = 1.0f / static_cast<float>(shadowSize_);
        block_.shadowParams[2] = texel * 1.5f;
        block_.shadowParams[3] = shadowLight_->shadows == LightShadows::Soft ? 1.0f : 0.0f;
    }
    {
        DriverTimer timer(driverSeconds_);
        // The shadow pass leaves its own framebuffer bound.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    for (Camera* cam : cameras_) DrawCamera(*cam, width, height, stats);
}

}  // namespace platform
