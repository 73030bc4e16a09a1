#pragma once
// A camera: how the scene is seen from its object (position and rotation;
// the object's scale plays no part) and what the frame is cleared with.
// The renderer draws the scene through every enabled camera in depth order;
// the camera also answers the questions code asks of a view: rays through
// screen points, where a world point lies on the screen, and whether a box
// is in view.
//
// Screen points are pixels from the bottom-left corner of the screen, y up
// (as the pointer); viewport points are 0 to 1 across the camera's own
// viewport rectangle. The z of a point is the distance in world units in
// front of the camera along its forward axis.

#include <cstdint>

#include "platform/physics/Collider.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/render/Matrix4x4.h"

namespace platform {

class Engine;
class Input;

enum class CameraClearFlags : int32_t {
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,    // keeps what lies behind, clears depth only
    Nothing = 4,
};

class Camera final : public Component {
    NYX_CLASS(Camera, Component)
public:
    float fieldOfView = 60;       // vertical, in degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;   // half the view's height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Black();
    float depth = 0;              // cameras of higher depth draw later, on top
    Rect rect{0, 0, 1, 1};        // viewport, as parts of the screen
    int32_t cullingMask = -1;     // one bit per layer the camera sees
    bool useOcclusionCulling = true;

    // The first enabled camera, on an object active in the hierarchy and
    // tagged "MainCamera", in object creation order; none when there is none.
    static Camera* main(const Engine& engine);
    // The same in the running engine.
    static Camera* main();

    // The viewport in screen pixels, and its width over its height.
    Rect pixelRect() const;
    float aspect() const;

    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // x and y in screen pixels, z the depth in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The world point at the screen point, z units in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;

    // World space to camera space (x right, y up, z forward; no scale), and
    // camera space to the GPU's clip space, as the renderer draws with them:
    // the same view as the screen-point helpers above.
    Matrix4x4 worldToCameraMatrix() const;
    // `aspect` 0 takes the camera's own (the renderer passes its viewport's).
    Matrix4x4 projectionMatrix(float aspect = 0) const;

    // True when any part of the box may lie between the near and far planes
    // inside the view.
    bool IsInView(const Bounds& box) const;

    // Switching a camera on points the input's pointer ray at the main camera.
    void OnEnabledStep() override;

private:
    Vector3 ViewportToLocal(Vector3 viewportPoint) const;
    Vector3 LocalToViewport(Vector3 local) const;
    float TanHalfFov() const;
    float OrthoHalfHeight() const;
};

// The size of the screen in pixels: the one place cameras and the pointer ray
// read it from.
Vector2 ScreenSize(const Engine& engine);

// Pointer notifications for collision volumes then use the main camera's
// ScreenPointToRay (no notifications while there is no main camera).
void UseMainCameraForPointer(Input& input, Engine& engine);

}  // namespace platform
