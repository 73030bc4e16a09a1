#pragma once
// A headless engine that draws: the gui service with its off-screen
// renderer, small scenes built in code, and frames compared with reference
// pictures within a tolerance (software rasterisers differ in their last
// bits between releases). NYX_UPDATE_REFERENCES=1 rewrites the references.

#include <optional>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/gui/GuiService.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ReferenceImage.h"

namespace rendertest {

class RenderFixture : public testsupport::EngineFixture {
protected:
    platform::GuiService& StartRendering(int width = 160, int height = 120);
    platform::Renderer& renderer() { return *gui->renderer(); }

    platform::Camera* AddCamera(const std::string& name, platform::Vector3 position, platform::Vector3 lookAt);
    platform::Light* AddLight(platform::LightType type, platform::Vector3 position, platform::Vector3 eulerDegrees,
                              platform::Color color, float intensity);
    platform::MeshRenderer* AddShape(const std::string& name, platform::PrimitiveType shape, platform::Vector3 position,
                                     platform::Vector3 scale, platform::Material* material);
    platform::Material* AddMaterial(const std::string& name, platform::Color color);

    // One frame drawn and read back.
    platform::Image Frame();
    // The picture matches tests/platform/render/references/<name>.png within
    // the tolerance; a failing frame is kept beside the test's files.
    void ExpectMatchesReference(const platform::Image& image, const std::string& name);

    platform::GuiService* gui = nullptr;
};

}  // namespace rendertest
