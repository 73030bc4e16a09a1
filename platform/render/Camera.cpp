/*
 * Converts points between world, screen, viewport and camera space, and derives rays, matrices and
 * a box visibility test from the same camera settings. Screen conversions rest on pixelRect, which
 * scales the viewport by ScreenSize. ViewportToLocal and LocalToViewport undo each other, so a
 * change to one needs the matching change in the other. Nothing is cached: each call reads the
 * fields and the transform again. Enabling a camera also makes the main camera the source of
 * pointer rays.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/render/Display.h"
#include "platform/core/Engine.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Smallest size allowed for a depth or an orthographic half height that is used as a divisor.
constexpr float kMinExtent = 1e-6f;
constexpr const char* kMainCameraTag = "MainCamera";

// A zero depth would divide by zero; it counts as just in front.
float SafeDepth(float z) {
    // The sign survives, so a point just behind the camera stays behind: -1e-7 becomes -1e-6.
    if (std::fabs(z) >= kMinExtent) return z;
    return z < 0 ? -kMinExtent : kMinExtent;
}

}  // namespace

// The first service present decides, in the order Display, GuiService, Input; with none of them a
// fixed size stands in, so callers get a size in any case.
Vector2 ScreenSize(const Engine& engine) {
    if (const Display* display = engine.GetService<Display>()) {
        return {static_cast<float>(display->width()), static_cast<float>(display->height())};
    }
    if (const GuiService* gui = engine.GetService<GuiService>()) {
        return {static_cast<float>(gui->width()), static_cast<float>(gui->height())};
    }
    if (const Input* input = engine.GetService<Input>()) return input->screenSize();
    return {1280, 720};
}

// With several candidates, the first in the order of liveObjects wins. The object must be active
// and tagged and the camera itself enabled; otherwise the result is null.
Camera* Camera::main(const Engine& engine) {
    for (SceneObject* o : engine.liveObjects()) {
        if (!o->activeInHierarchy() || !o->CompareTag(kMainCameraTag)) continue;
        for (Camera* c : o->GetComponents<Camera>()) {
            if (c->enabled()) return c;
        }
    }
    return nullptr;
}

Camera* Camera::main() {
    const Engine* engine = Engine::Current();
    return engine ? main(*engine) : nullptr;
}

Rect Camera::pixelRect() const {
    // A camera without an owner does not ask for an engine and uses the default size.
    const Vector2 screen = owner() ? ScreenSize(engine()) : Vector2(1280, 720);
    // The viewport is kept inside the screen.
    const float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y);
    // The edges are clamped, not the width. With x 0.5 and width 1 on a 1280 wide screen, the
    // right edge stops at 1, giving x 640 and width 640. A negative width ends as 0.
    const float x1 = Clamp01(rect.x + rect.width), y1 = Clamp01(rect.y + rect.height);
    return {x0 * screen.x, y0 * screen.y, std::max(0.0f, x1 - x0) * screen.x, std::max(0.0f, y1 - y0) * screen.y};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    // An empty viewport gives 1, which keeps the divisions by aspect() valid.
    return p.height > 0 && p.width > 0 ? p.width / p.height : 1.0f;
}

float Camera::TanHalfFov() const {
    // The vertical angle in degrees. The clamp keeps the tangent above zero and finite, as it
    // would run away near 180; 60 gives tan 30, about 0.577.
    const float fov = Clamp(fieldOfView, 1e-3f, 179.0f);
    return std::tan(fov * 0.5f * kDeg2Rad);
}

float Camera::OrthoHalfHeight() const {
    return std::fabs(orthographicSize) >= kMinExtent ? orthographicSize : kMinExtent;
}

// Camera space: x right, y up, z forward, origin at the camera.
Vector3 Camera::ViewportToLocal(Vector3 v) const {
    // Viewport 0 to 1 becomes -1 to 1, with 0.5 at the centre.
    const float nx = v.x * 2.0f - 1.0f;
    const float ny = v.y * 2.0f - 1.0f;
    if (orthographic) {
        const float h = OrthoHalfHeight();
        return {nx * h * aspect(), ny * h, v.z};
    }
    const float t = TanHalfFov();
    // The visible area grows with depth. At 90 degrees t is 1, so with aspect 2 and depth 10 the
    // viewport point (1, 0.5) lands at (20, 0, 10).
    return {nx * t * aspect() * v.z, ny * t * v.z, v.z};
}

Vector3 Camera::LocalToViewport(Vector3 local) const {
    float nx, ny;
    if (orthographic) {
        const float h = OrthoHalfHeight();
        nx = local.x / (h * aspect());
        ny = local.y / h;
    } else {
        const float t = TanHalfFov();
        const float z = SafeDepth(local.z);
        nx = local.x / (z * t * aspect());
        ny = local.y / (z * t);
    }
    // The depth returned is the real one, not the adjusted divisor, so callers can still see zero
    // or negative depths.
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, local.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Transform& t = transform();
    const Quaternion q = t.rotation();
    const Vector3 onNear = ViewportToLocal({viewportPoint.x, viewportPoint.y, nearClipPlane});
    const Vector3 origin = t.position() + q * onNear;
    // Orthographic rays are parallel and differ only in origin; perspective rays fan out from the
    // camera through the point on the near plane.
    const Vector3 dir = orthographic ? q * Vector3::Forward() : q * onNear;
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const Rect p = pixelRect();
    // Pixels are taken relative to this camera's own rectangle; an empty one gives 0 instead of
    // dividing by zero.
    const float vx = p.width > 0 ? (screenPoint.x - p.x) / p.width : 0.0f;
    const float vy = p.height > 0 ? (screenPoint.y - p.y) / p.height : 0.0f;
    return ViewportPointToRay({vx, vy, 0});
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    // The translation is undone before the rotation, the reverse of how the transform places the
    // camera. Scale is left out.
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (worldPoint - t.position());
    const Vector3 v = LocalToViewport(local);
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Rect p = pixelRect();
    const float vx = p.width > 0 ? (screenPoint.x - p.x) / p.width : 0.0f;
    const float vy = p.height > 0 ? (screenPoint.y - p.y) / p.height : 0.0f;
    const Transform& t = transform();
    // The z of the screen point is depth along the camera's forward axis, not distance along the
    // ray. In perspective, depth 0 gives the camera position for any pixel.
    return t.position() + t.rotation() * ViewportToLocal({vx, vy, screenPoint.z});
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps the scale of the object out of the view matrix.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix(float a) const {
    // Zero or a negative aspect asks for the camera's own.
    if (a <= 0) a = aspect();
    // A perspective projection needs a near plane in front of the camera; an orthographic one may
    // start behind it.
    const float n = std::max(nearClipPlane, orthographic ? -1e6f : 1e-4f);
    // Keeps far beyond near: near 0.3 with far 0.1 uses about 0.301.
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float h = OrthoHalfHeight(), w = h * a;
        return Matrix4x4::Orthographic(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Clamp(fieldOfView, 1e-3f, 179.0f), a, n, f);
}

// Errs towards visible: false only when all eight corners lie beyond one and the same side. A box
// past a corner of the view, outside no single side entirely, still returns true.
bool Camera::IsInView(const Bounds& box) const {
    const Transform& t = transform();
    const Quaternion inv = Quaternion::Inverse(t.rotation());
    const Vector3 pos = t.position();
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs: 5 is binary 101, giving +x, -y, +z.
        const Vector3 e{(i & 1) ? box.extents.x : -box.extents.x, (i & 2) ? box.extents.y : -box.extents.y,
                        (i & 4) ? box.extents.z : -box.extents.z};
        corners[i] = inv * (box.center + e - pos);
    }
    // Each test: is the corner outside that side of the view volume?
    const float sx = orthographic ? OrthoHalfHeight() * aspect() : TanHalfFov() * aspect();
    const float sy = orthographic ? OrthoHalfHeight() : TanHalfFov();
    // In perspective the side limits widen with depth; in orthographic they stay constant.
    auto limitX = [&](const Vector3& c) { return orthographic ? sx : sx * c.z; };
    auto limitY = [&](const Vector3& c) { return orthographic ? sy : sy * c.z; };
    // Corners outside on different sides do not count together, since a box larger than the view
    // can surround it.
    auto allOutside = [&](auto outside) {
        for (const Vector3& c : corners) {
            if (!outside(c)) return false;
        }
        return true;
    };
    if (allOutside([&](const Vector3& c) { return c.z < nearClipPlane; })) return false;
    if (allOutside([&](const Vector3& c) { return c.z > farClipPlane; })) return false;
    if (allOutside([&](const Vector3& c) { return c.x > limitX(c); })) return false;
    if (allOutside([&](const Vector3& c) { return c.x < -limitX(c); })) return false;
    if (allOutside([&](const Vector3& c) { return c.y > limitY(c); })) return false;
    if (allOutside([&](const Vector3& c) { return c.y < -limitY(c); })) return false;
    return true;
}

void Camera::OnEnabledStep() {
    if (Input* input = engine().GetService<Input>()) UseMainCameraForPointer(*input, engine());
}

void UseMainCameraForPointer(Input& input, Engine& engine) {
    // The engine is captured by reference, so it must outlive the source held by the input. The
    // camera is looked up on each call, so a change of main camera takes effect without installing
    // the source again.
    input.SetPointerRaySource([&engine](Vector2 screen) -> std::optional<Ray> {
        const Camera* cam = Camera::main(engine);
        if (!cam) return std::nullopt;
        return cam->ScreenPointToRay({screen.x, screen.y, 0});
    });
}

}  // namespace platform
