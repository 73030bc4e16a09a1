#pragma once
// Gives an audio source the volume of its sound category. Designers put one
// beside each source; the global object tells every updater when the volumes
// are pushed out.

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "services/DataAsset.h"

namespace nyxGame {

// A category of the ten; stored data can hold any number in the field.
inline bool IsValidVolumeType(VolumeType type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < kVolumeTypeCount;
}

class SoundVolumeUpdater : public platform::Component {
    NYX_CLASS(SoundVolumeUpdater, platform::Component)
public:
    VolumeType volumeType = VolumeType::Main;
    platform::Ref<platform::AudioSource> audioSource;

    // Takes the source of its own object when none is set.
    void OnCreated() override;
    // A new source gets its category's volume on its second frame.
    void OnStarted() override;
    // The source's volume becomes its category's volume.
    void UpdateVolume();
};

}  // namespace nyxGame
