#pragma once
// The audio blocks (menu "Audio" / "Sound (nyxGame)"): change, read, apply
// and store the sound volumes, play and stop the music track, and set the
// object the audio listener follows. They act on the global object; before
// it exists they do nothing.

#include "cirq/ValueHolders.h"
#include "cirq/nyxBlock.h"
#include "services/DataAsset.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class nyxGame_Audio_ApplyVolumeChanges : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_ApplyVolumeChanges, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_Audio_ChangeVolume : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_ChangeVolume, nyxCirqKit::nyxBlock)
public:
    VolumeType type = VolumeType::Main;
    nyxCirqKit::Int_Value* amount = nullptr;  // percentage points
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == amount; }
};

class nyxGame_Audio_Follow : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_Follow, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;  // none: the listener goes back to the origin
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == target; }
};

// The volume in whole percent, 0 to 100, truncated.
class nyxGame_Audio_GetVolume : public nyxCirqKit::Int_Value {
    NYX_CLASS(nyxGame_Audio_GetVolume, nyxCirqKit::Int_Value)
public:
    VolumeType type = VolumeType::Main;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_Audio_GetVolumeFloat : public nyxCirqKit::Float_Value {
    NYX_CLASS(nyxGame_Audio_GetVolumeFloat, nyxCirqKit::Float_Value)
public:
    VolumeType type = VolumeType::Main;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_Audio_PlayMusic : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_PlayMusic, nyxCirqKit::nyxBlock)
public:
    nyxCirqKit::AssetObject_Value* clip = nullptr;
    bool onlyIfNonePlaying = true;
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == clip; }
};

class nyxGame_Audio_StopMusic : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_StopMusic, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

class nyxGame_Audio_UpdateVolumes : public nyxCirqKit::nyxBlock {
    NYX_CLASS(nyxGame_Audio_UpdateVolumes, nyxCirqKit::nyxBlock)
public:
    void Created() override;
    nyxCirqKit::BlockReturn Run(nyxCirqKit::BlockReturn previous) override;
};

// Registers the audio blocks and the volume updater component.
void registerAudioBlocks(platform::Registry& registry);

}  // namespace nyxGame
