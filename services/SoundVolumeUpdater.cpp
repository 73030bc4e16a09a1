#include "services/SoundVolumeUpdater.h"

#include "platform/core/Routine.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace {

platform::Routine UpdateNextFrame(SoundVolumeUpdater& updater) {
    co_await platform::NextFrame();
    updater.UpdateVolume();
}

}  // namespace

void SoundVolumeUpdater::OnCreated() {
    if (!audioSource) audioSource = gameObject().GetComponent<platform::AudioSource>();
}

void SoundVolumeUpdater::OnStarted() { StartRoutine(UpdateNextFrame(*this)); }

void SoundVolumeUpdater::UpdateVolume() {
    platform::AudioSource* source = audioSource.Get();
    GameGlobal* global = GameGlobal::Instance.Get();
    if (!source || !global || !IsValidVolumeType(volumeType)) return;
    source->volume = global->GetSoundVolume(volumeType);
}

}  // namespace nyxGame
