#pragma once
// The game's sound volumes as the components that apply them to their
// sources see them. The audio volumes of the global object answer; the run
// names the answering one (GameRun::volumes), so these components need not
// know the global object.

#include "services/DataAsset.h"

namespace nyxGame {

class SoundVolumeSource {
public:
    // The category's volume, 0..1; 0 with a warning for a type outside the ten.
    virtual float GetSoundVolume(VolumeType type) = 0;
    // The category of the screen manager's interface sounds.
    virtual VolumeType GuiVolumeType() const = 0;

protected:
    ~SoundVolumeSource() = default;
};

}  // namespace nyxGame
