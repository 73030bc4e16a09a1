/*
 * Gives the base library's and the engine's types their registered names, so that they can be
 * found by text. Both modules come first, then the built-in values, then the classes, and the
 * other subsystems' register functions are handed the same registry. The order of the calls is the
 * order in which Registry::Published lists the types.
 */
#include "platform/core/PlatformTypes.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/render/Display.h"
#include "platform/core/Engine.h"
#include "platform/graph/GraphObject.h"
#include "platform/nav/NavigationWorld.h"
#include "platform/physics/Physics.h"
#include "platform/core/Registry.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Texture2D.h"

namespace platform {

void registerPlatformTypes(Registry& r) {
    // Both modules must exist before their first type: Publish would otherwise create a missing
    // one with its short name as full name and no namespace.
    r.AddModule(kCoreModule, "CoreLib, Version=1.0.0.0, Culture=neutral", "System");
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");

    r.Builtin(TypeOf<void>(), "System.Void", kCoreModule);
    r.Builtin(TypeOf<bool>(), "System.Boolean", kCoreModule);
    r.Builtin(TypeOf<int32_t>(), "System.Int32", kCoreModule);
    r.Builtin(TypeOf<float>(), "System.Single", kCoreModule);
    r.Builtin(TypeOf<uint8_t>(), "System.Byte", kCoreModule);
    r.Builtin(TypeOf<char16_t>(), "System.Char", kCoreModule);
    r.Builtin(TypeOf<int64_t>(), "System.Int64", kCoreModule);
    r.Builtin(TypeOf<double>(), "System.Double", kCoreModule);
    r.Builtin(TypeOf<std::string>(), "System.String", kCoreModule);
    r.Builtin(TypeOf<Variant>(), "System.Object", kCoreModule);
    r.Class<VariantArray>("System.Array", kCoreModule);
    // On a repeated run Class hands out a scratch TypeInfo, so this Field call does not add a
    // second "items" to the real one.
    r.Class<VariantList>("System.Collections.ArrayList", kCoreModule).Field("items", &VariantList::items);

    r.Builtin(TypeOf<Vector2>(), "Engine.Vector2", kEngineModule);
    r.Builtin(TypeOf<Vector3>(), "Engine.Vector3", kEngineModule);
    r.Builtin(TypeOf<Vector4>(), "Engine.Vector4", kEngineModule);
    r.Builtin(TypeOf<Rect>(), "Engine.Rect", kEngineModule);
    r.Builtin(TypeOf<Color>(), "Engine.Color", kEngineModule);
    r.Builtin(TypeOf<Quaternion>(), "Engine.Quaternion", kEngineModule);
    // The numbers must equal the C++ enumerators, because enum values travel as int32_t and are
    // cast back to Space.
    r.Enum<Space>("Engine.Space", kEngineModule, {{"World", 0}, {"Self", 1}});
    r.Class<Object>("Engine.Object", kEngineModule);
    r.Class<SceneObject>("Engine.SceneObject", kEngineModule);
    r.Class<Component>("Engine.Component", kEngineModule);
    r.Class<GraphObject>("Engine.GraphObject", kEngineModule);
    r.Class<Asset>("Engine.Asset", kEngineModule);
    registerPhysicsTypes(r);
    registerMediaTypes(r);
    registerRenderTypes(r);
    registerNavigationTypes(r);
    registerAnimTypes(r);
    registerDisplayTypes(r);
    r.Class<Texture2D>("Engine.Texture2D", kEngineModule).Field("file", &Texture2D::file);
}

}  // namespace platform
