/*
 * Copies the volume of a sound category from the current run into an audio source, first one frame
 * after the start step and again on each UpdateVolume call.
 */
#include "services/SoundVolumeUpdater.h"

#include "platform/core/Routine.h"
#include "services/GameRun.h"
#include "services/SoundVolumeSource.h"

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
    const GameRun* run = GameRun::Current();
    SoundVolumeSource* volumes = run ? run->volumes() : nullptr;
    // A missing source, run or volumes object, or a type outside the ten, leaves the source's
    // volume as it is.
    if (!source || !volumes || !IsValidVolumeType(volumeType)) return;
    source->volume = volumes->GetSoundVolume(volumeType);
}

}  // namespace nyxGame
