#include "services/StartAnimStateWhenEnable.h"

namespace nyxGame {

void StartAnimStateWhenEnable::OnCreated() {
    if (animator && !stateName.empty()) hash = platform::Animator::StringToHash(stateName);
}

void StartAnimStateWhenEnable::OnEnabledStep() {
    // An animator removed since creation leaves nothing to play.
    if (hash != 0 && animator) animator->Play(hash);
}

}  // namespace nyxGame
