/*
 * Asks the engine to destroy the object after the timeout, with 0.0 for negative values.
 */
#include "services/AutoDestroyTimeout.h"

#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace nyxGame {

void AutoDestroyTimeout::OnEnabledStep() {
    engine().Destroy(&gameObject(), timeout > 0 ? platform::WidenAsWritten(timeout) : 0.0);
}

}  // namespace nyxGame
