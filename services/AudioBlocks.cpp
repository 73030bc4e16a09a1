#include "services/AudioBlocks.h"

#include <algorithm>

#include "cirq/BlockRegistration.h"
#include "foundation/Modules.h"
#include "platform/audio/Audio.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "services/GameBlockSetup.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using nyxCirqKit::BlockReturn;
using platform::LogType;

namespace {

GameGlobal* Global() { return GameGlobal::Instance.Get(); }

}  // namespace

void nyxGame_Audio_ApplyVolumeChanges::Created() { SetupGameBlock(*this); }

BlockReturn nyxGame_Audio_ApplyVolumeChanges::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->ApplySoundVolumeChanges();
    return BlockReturn::OK;
}

void nyxGame_Audio_ChangeVolume::Created() {
    stopAllOnError = false;
    SetupGameBlock(*this, amount != nullptr, "You need to specify an amount.");
}

BlockReturn nyxGame_Audio_ChangeVolume::Run(BlockReturn) {
    GameGlobal* g = Global();
    if (g && amount) g->ChangeSoundVolumeBy(type, amount->RunAndGetInt());
    return BlockReturn::OK;
}

void nyxGame_Audio_Follow::Created() { SetupGameBlock(*this); }

BlockReturn nyxGame_Audio_Follow::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->SetAudioListenerFollow(target ? target->RunAndGetWorldObject() : nullptr);
    return BlockReturn::OK;
}

void nyxGame_Audio_GetVolume::Created() {
    SetupGameBlock(*this);
    stopAllOnError = false;
}

BlockReturn nyxGame_Audio_GetVolume::Run(BlockReturn) {
    if (GameGlobal* g = Global()) {
        // The product is taken in single precision: a stored 0.53 reads as 52.
        const float percent = g->GetSoundVolume(type) * 100.0f;
        value = std::clamp(platform::FloatToInt(percent), 0, 100);
    }
    return BlockReturn::OK;
}

void nyxGame_Audio_GetVolumeFloat::Created() {
    SetupGameBlock(*this);
    stopAllOnError = false;
}

BlockReturn nyxGame_Audio_GetVolumeFloat::Run(BlockReturn) {
    if (GameGlobal* g = Global()) value = g->GetSoundVolume(type);
    return BlockReturn::OK;
}

void nyxGame_Audio_PlayMusic::Created() {
    stopAllOnError = false;
    SetupGameBlock(*this, clip != nullptr, "The music clip must be set.");
}

BlockReturn nyxGame_Audio_PlayMusic::Run(BlockReturn) {
    auto* music = clip ? dynamic_cast<platform::AudioClip*>(clip->RunAndGetAssetObject()) : nullptr;
    if (!music) {
        Log(LogType::Error, "The music clip is invalid.");
        return BlockReturn::Error;
    }
    if (GameGlobal* g = Global()) g->PlayMusic(music, onlyIfNonePlaying);
    return BlockReturn::OK;
}

void nyxGame_Audio_StopMusic::Created() {
    SetupGameBlock(*this);
    stopAllOnError = false;
}

BlockReturn nyxGame_Audio_StopMusic::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->StopMusic();
    return BlockReturn::OK;
}

void nyxGame_Audio_UpdateVolumes::Created() { SetupGameBlock(*this); }

BlockReturn nyxGame_Audio_UpdateVolumes::Run(BlockReturn) {
    if (GameGlobal* g = Global()) g->UpdateAudioVolumes();
    return BlockReturn::OK;
}

// ---- registration ----

namespace {

using nyxCirqKit::BlockType;
using nyxCirqKit::FieldLabel;

constexpr nyxCirqKit::BlockMenuGroup Attr{"Audio", "Sound (nyxGame)"};

constexpr const char* kTypeHelp = "The sound category.";

}  // namespace

void registerAudioBlocks(platform::Registry& r) {
    const char* M = nyxCommon::kGameModule;
    using platform::TypeOf;

    r.Class<nyxGame_Audio_ChangeVolume>("nyxGame.nyxGame_Audio_ChangeVolume", M)
        .Attribute(Attr("Change Volume", BlockType::Action, 0,
                        "Change a sound volume by an amount in percent. Only the main and music volumes are heard at "
                        "once; use Save Volume Changes to inform every sound and store the volumes."))
        .Field("type", &nyxGame_Audio_ChangeVolume::type)
        .FieldAttribute(FieldLabel("of", "Volume Type", kTypeHelp))
        .Field("amount", &nyxGame_Audio_ChangeVolume::amount)
        .FieldAttribute(FieldLabel("by", "Amount - Integer", "Percentage points to add; negative to lower."));
    r.Class<nyxGame_Audio_ApplyVolumeChanges>("nyxGame.nyxGame_Audio_ApplyVolumeChanges", M)
        .Attribute(Attr("Save Volume Changes", BlockType::Action, 1,
                        "Give every sound its category's volume and store the volumes in the active profile."));
    r.Class<nyxGame_Audio_UpdateVolumes>("nyxGame.nyxGame_Audio_UpdateVolumes", M)
        .Attribute(Attr("Update Sound Volume", BlockType::Action, 2,
                        "Give every sound its category's volume without storing the volumes."));
    r.Class<nyxGame_Audio_Follow>("nyxGame.nyxGame_Audio_Follow", M)
        .Attribute(Attr("Set Listener Follow", BlockType::Action, 3,
                        "Make the audio listener follow an object, or go back to the world origin when none is set."))
        .Field("target", &nyxGame_Audio_Follow::target)
        .FieldAttribute(FieldLabel("Follow", "Target - WorldObject", "The object the listener follows.", "-none-"));
    r.Class<nyxGame_Audio_GetVolume>("nyxGame.nyxGame_Audio_GetVolume", M)
        .Attribute(Attr("Get Volume", BlockType::Variable, 4, "A sound volume in percent, 0 to 100.",
                        &TypeOf<int32_t>(), "Return - Integer"))
        .Field("type", &nyxGame_Audio_GetVolume::type)
        .FieldAttribute(FieldLabel("Volume of", "Volume Type", kTypeHelp));
    r.Class<nyxGame_Audio_GetVolumeFloat>("nyxGame.nyxGame_Audio_GetVolumeFloat", M)
        .Attribute(Attr("Get Volume (Float)", BlockType::Variable, 5, "A sound volume, 0 to 1.", &TypeOf<float>(),
                        "Return - Float"))
        .Field("type", &nyxGame_Audio_GetVolumeFloat::type)
        .FieldAttribute(FieldLabel("Volume of", "Volume Type", kTypeHelp));
    r.Class<nyxGame_Audio_PlayMusic>("nyxGame.nyxGame_Audio_PlayMusic", M)
        .Attribute(Attr("Play Music", BlockType::Action, 6, "Play a music clip in a loop at the music volume."))
        .Field("clip", &nyxGame_Audio_PlayMusic::clip)
        .FieldAttribute(FieldLabel("Play Music", "Clip - AudioClip", "The music clip."))
        .Field("onlyIfNonePlaying", &nyxGame_Audio_PlayMusic::onlyIfNonePlaying)
        .FieldAttribute(FieldLabel("Only if none playing", "Only if none playing - Boolean",
                              "Leave the clip running when it plays already."));
    r.Class<nyxGame_Audio_StopMusic>("nyxGame.nyxGame_Audio_StopMusic", M)
        .Attribute(Attr("Stop Music", BlockType::Action, 7, "Stop the music track."));
}

}  // namespace nyxGame
