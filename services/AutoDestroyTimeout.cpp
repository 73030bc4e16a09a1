#include "services/AutoDestroyTimeout.h"

#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/SceneObject.h"

namespace nyxGame {

namespace {

// The delay as written: 0.1f widened directly lies above 0.1 and would be due
// a frame late against the engine's clock.
double Seconds(float s) { return platform::ParseDouble(platform::FormatFloat(s)).value_or(s); }

}  // namespace

void AutoDestroyTimeout::OnEnabledStep() { engine().Destroy(&gameObject(), timeout > 0 ? Seconds(timeout) : 0.0); }

}  // namespace nyxGame
