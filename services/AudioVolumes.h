#pragma once
// The global object's sound: the volume of each of the ten categories (the
// settings asset's volume array, stored per profile), the music track, and
// the listener that follows a target.

#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "services/DataAsset.h"
#include "services/KeyFamily.h"
#include "services/SoundVolumeSource.h"

namespace platform {
class AudioClip;
class Component;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class SaveLocation;

class AudioVolumes : public SoundVolumeSource {
public:
    // The global object hosts the music source and the listener and is the
    // context of the log lines; its settings asset holds the volumes.
    AudioVolumes(platform::Component& host, const platform::Ref<DataAsset>& settings, const SaveLocation& location);

    platform::Ref<platform::SceneObject> audioListenerTr;
    platform::Ref<platform::SceneObject> audioListenerFollowTarget;

    // The keys of a profile these settings keep, under the profile's number.
    static KeyFamily ProfileKeys();

    // The creation step: the "Audio Listener" object under the global object,
    // unless the settings asset turns it off.
    void CreateAudioListener();
    // Reads the active profile's stored volumes and pushes them out.
    void LoadSoundVolumeSettings();
    // The main volume to the engine, every category to its updaters.
    void UpdateAudioVolumes();
    // Pushes the volumes out and stores them for the active profile.
    void ApplySoundVolumeChanges();
    float GetSoundVolume(VolumeType type) override;
    VolumeType GuiVolumeType() const override;
    void ChangeSoundVolumeBy(VolumeType type, int32_t amount);
    void PlayMusic(platform::AudioClip* clip, bool onlyIfNonePlaying);
    void StopMusic();
    // From then on the late frame step moves the listener to the target.
    void SetAudioListenerFollow(platform::SceneObject* go);
    // The late frame step of the global object.
    void FollowTarget();

private:
    std::vector<float>* Volumes();
    void SetMasterVolume(float volume);
    bool WarnIfInvalid(VolumeType type) const;

    platform::Component& host_;
    const platform::Ref<DataAsset>& settings_;
    const SaveLocation& location_;
};

}  // namespace nyxGame
