#pragma once
// Compiling and linking the renderer's shader programs. Only platform/render
// sees this header.

#include <epoxy/gl.h>

#include <string>

namespace platform {

// A linked program; 0 with the driver's log in `error` when it does not
// compile or link. `defines` go between the version line and the source.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& defines, std::string& error);

// Uniform block binding points and texture units the shaders share.
enum : GLuint {
    kFrameBlock = 0,   // camera, lights, shadow matrix
    kJointBlock = 1,   // a skinned draw's joint matrices
};
enum : GLint {
    kUnitMain = 0,
    kUnitShadow = 1,
};

}  // namespace platform
