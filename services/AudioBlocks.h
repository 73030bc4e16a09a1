/*
 * Pairs a Describe, which gives a block its menu entry and field labels, with a Run that fetches
 * the global object through Global() and passes the work on to it. Blocks that read a volume leave
 * it in value, the others return only a status. VolumeBlock adds the sound category to a base
 * block, while GlobalAction takes the method to call as a template argument, so blocks built on it
 * need no Run here. Input blocks such as amount, target and clip are evaluated anew at each Run.
 */
#pragma once
// The audio blocks (menu "Audio" / "Sound (nyxGame)"): change, read, apply
// and store the sound volumes, play and stop the music track, and set the
// object the audio listener follows. They act on the global object; before
// it exists they do nothing.

#include <algorithm>

#include "foundation/Modules.h"
#include "platform/audio/Audio.h"
#include "platform/core/NumberText.h"
#include "services/DataAsset.h"
#include "services/ServiceBlockShapes.h"

namespace nyxGame {

namespace detail {
// Called like a function by each Describe. The number after the block type runs from 0 to 7 in the
// order of the blocks below, one for each block. The two reading blocks also pass the type and the
// label of what they return.
inline constexpr BlockMenuGroup kAudioMenu{"Audio", "Sound (nyxGame)"};
inline constexpr const char* kVolumeTypeHelp = "The sound category.";
}  // namespace detail

// A block on the volume of one sound category; it never stops its chain.
template <class Base> class VolumeBlock : public GlobalBlock<Base> {
    NYX_CLASS(VolumeBlock, GlobalBlock<Base>)
public:
    // Acts on the main volume until another category is chosen. Derived blocks list this field in
    // their own Describe, since the wording of the label differs between them.
    VolumeType type = VolumeType::Main;

    void Created() override {
        // The base goes first so that the flag set below has the last word.
        GlobalBlock<Base>::Created();
        this->stopAllOnError = false;
    }
};

// Blocks name this family in NYX_BLOCK, and registerAudioBlocks registers the family as a whole,
// so a new block needs no line of its own there.
NYX_BLOCK_FAMILY(AudioFamily, "nyxGame", nyxCommon::kGameModule)

NYX_BLOCK(AudioFamily, nyxGame_Audio_ChangeVolume, VolumeBlock<nyxCirqKit::nyxBlock>) {
public:
    nyxCirqKit::Int_Value* amount = nullptr;  // percentage points

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Change Volume", BlockType::Action, 0,
                                  "Change a sound volume by an amount in percent. Only the main and music volumes "
                                  "are heard at once; use Save Volume Changes to inform every sound and store the "
                                  "volumes."))
            .Field("type", &Self::type, FieldLabel("of", "Volume Type", detail::kVolumeTypeHelp))
            .Field("amount", &Self::amount,
                   FieldLabel("by", "Amount - Integer", "Percentage points to add; negative to lower."));
    }
    // Replaces VolumeBlock's Created without calling it, which is why the flag is set here again.
    // The condition and its message go to SetupGameBlock together.
    void Created() override {
        stopAllOnError = false;
        SetupGameBlock(*this, amount != nullptr, "You need to specify an amount.");
    }
    BlockReturn Run(BlockReturn) override {
        GameGlobal* g = Global();
        // The amount block runs only when there is a global object to receive the result, so its
        // side effects are absent too when there is none. An amount of -15 takes a volume of 0.5
        // to 0.35.
        if (g && amount) g->ChangeSoundVolumeBy(type, amount->RunAndGetInt());
        return BlockReturn::OK;
    }
    // The null test comes first because an unset amount would otherwise match a null argument.
    // Only fields that hold blocks are compared, so type does not appear.
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == amount; }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_ApplyVolumeChanges, GlobalAction<&GameGlobal::ApplySoundVolumeChanges>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu(
            "Save Volume Changes", BlockType::Action, 1,
            "Give every sound its category's volume and store the volumes in the active profile."));
    }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_UpdateVolumes, GlobalAction<&GameGlobal::UpdateAudioVolumes>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Update Sound Volume", BlockType::Action, 2,
                                  "Give every sound its category's volume without storing the volumes."));
    }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_Follow, GlobalBlock<>) {
public:
    nyxCirqKit::WorldObject_Value* target = nullptr;  // none: the listener goes back to the origin

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu(
               "Set Listener Follow", BlockType::Action, 3,
               "Make the audio listener follow an object, or go back to the world origin when none is set."))
            .Field("target", &Self::target,
                   FieldLabel("Follow", "Target - WorldObject", "The object the listener follows.", "-none-"));
    }
    BlockReturn Run(BlockReturn) override {
        // A target block that yields no object passes null just like an empty field, so the two
        // cases have the same effect.
        if (GameGlobal* g = Global()) g->SetAudioListenerFollow(target ? target->RunAndGetWorldObject() : nullptr);
        return BlockReturn::OK;
    }
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == target; }
};

// The volume in whole percent, 0 to 100, truncated.
NYX_BLOCK(AudioFamily, nyxGame_Audio_GetVolume, VolumeBlock<nyxCirqKit::Int_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Get Volume", BlockType::Variable, 4, "A sound volume in percent, 0 to 100.",
                                  &platform::TypeOf<int32_t>(), "Return - Integer"))
            .Field("type", &Self::type, FieldLabel("Volume of", "Volume Type", detail::kVolumeTypeHelp));
    }
    // Without a global object the result is still OK and value keeps what it held before.
    BlockReturn Run(BlockReturn) override {
        if (GameGlobal* g = Global()) {
            // The product is taken in single precision: a stored 0.53 reads as 52.
            const float percent = g->GetSoundVolume(type) * 100.0f;
            // The fraction is cut off before the clamp, so 0.256 reads as 25. The clamp then holds
            // an authored volume outside 0 to 1 within the percent range.
            value = std::clamp(platform::FloatToInt(percent), 0, 100);
        }
        return BlockReturn::OK;
    }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_GetVolumeFloat, VolumeBlock<nyxCirqKit::Float_Value>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Get Volume (Float)", BlockType::Variable, 5, "A sound volume, 0 to 1.",
                                  &platform::TypeOf<float>(), "Return - Float"))
            .Field("type", &Self::type, FieldLabel("Volume of", "Volume Type", detail::kVolumeTypeHelp));
    }
    BlockReturn Run(BlockReturn) override {
        // Passed on as it is, with no clamp, unlike the integer block.
        if (GameGlobal* g = Global()) value = g->GetSoundVolume(type);
        return BlockReturn::OK;
    }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_PlayMusic, GlobalBlock<>) {
public:
    nyxCirqKit::AssetObject_Value* clip = nullptr;
    // AudioVolumes::PlayMusic holds back only when this same clip is playing; a different clip
    // replaces the running one even while this is true.
    bool onlyIfNonePlaying = true;

    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Play Music", BlockType::Action, 6,
                                  "Play a music clip in a loop at the music volume."))
            .Field("clip", &Self::clip, FieldLabel("Play Music", "Clip - AudioClip", "The music clip."))
            .Field("onlyIfNonePlaying", &Self::onlyIfNonePlaying,
                   FieldLabel("Only if none playing", "Only if none playing - Boolean",
                              "Leave the clip running when it plays already."));
    }
    void Created() override {
        stopAllOnError = false;
        SetupGameBlock(*this, clip != nullptr, "The music clip must be set.");
    }
    BlockReturn Run(BlockReturn) override {
        // An unset field, a block that yields no asset and an asset of another class all end as
        // null here, so one check covers the three. This comes before the lookup of the global
        // object, so a bad clip is reported even when there is none.
        auto* music = clip ? dynamic_cast<platform::AudioClip*>(clip->RunAndGetAssetObject()) : nullptr;
        if (!music) {
            Log(platform::LogType::Error, "The music clip is invalid.");
            return BlockReturn::Error;
        }
        if (GameGlobal* g = Global()) g->PlayMusic(music, onlyIfNonePlaying);
        return BlockReturn::OK;
    }
    bool HasField(const nyxCirqKit::nyxBlock* b) const override { return b && b == clip; }
};

NYX_BLOCK(AudioFamily, nyxGame_Audio_StopMusic, GlobalAction<&GameGlobal::StopMusic>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(detail::kAudioMenu("Stop Music", BlockType::Action, 7, "Stop the music track."));
    }
    void Created() override {
        // Called first to keep the setup of GlobalAction, with the flag changed afterwards.
        Super::Created();
        stopAllOnError = false;
    }
};

// Registers the audio blocks.
void registerAudioBlocks(platform::Registry& registry);

}  // namespace nyxGame
