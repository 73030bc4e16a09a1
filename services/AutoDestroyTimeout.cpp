#include "services/AutoDestroyTimeout.h"

#include "platform/Engine.h"
#include "platform/NumberText.h"
#include "platform/SceneObject.h"

namespace nyxGame {

void AutoDestroyTimeout::OnEnabledStep() {
    engine().Destroy(&gameObject(), timeout > 0 ? platform::WidenAsWritten(timeout) : 0.0);
}

}  // namespace nyxGame
