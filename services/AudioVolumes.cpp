/*
 * Treats the volume array of the settings asset as the working copy: loading and changing write to
 * it, and the rest read from it. ChangeSoundVolumeBy passes on only the main and music volumes
 * itself; UpdateAudioVolumes reaches the engine and every updater, and ApplySoundVolumeChanges
 * also stores the array as one text per profile. The music source and the listener component are
 * kept in the state of the current GameRun, so the music and follow calls do nothing without a
 * run. CreateAudioListener has to come before a follow target can be set.
 */
#include "services/AudioVolumes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/GameRun.h"
#include "services/LoadSaveTempKeyStore.h"
#include "services/SaveLocation.h"
#include "services/SoundVolumeUpdater.h"

namespace nyxGame {

namespace {

// ProfileKeys hands out this array and SoundKey builds on its first entry, so the key that is
// listed and the key that is read and written cannot drift apart.
constexpr FamilyKey kProfileKeys[] = {{".sound"}};
constexpr FamilyKey kSoundKey = kProfileKeys[0];

std::string SoundKey(int32_t profile) { return FamilyKeyOf(platform::FormatInt(profile), kSoundKey); }

// Every part, the one after the last separator too (ListEntries drops it when
// empty): the stored count of parts decides whether the volumes are read.
std::vector<std::string_view> SplitAtSeparator(std::string_view text) {
    // The parts are views into the given text and must not outlive it. With a comma as separator,
    // "1,0.5," gives three parts: "1", "0.5" and an empty one.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(kListSeparator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

// The settings reference and the save location are held by reference, not copied: both must
// outlive this object, and a later change of asset or profile is seen by the next call.
AudioVolumes::AudioVolumes(platform::Component& host, const platform::Ref<DataAsset>& settings,
                           const SaveLocation& location)
    : host_(host), settings_(settings), location_(location) {}

KeyFamily AudioVolumes::ProfileKeys() { return kProfileKeys; }

// The settings asset's volumes. An authored array shorter than the ten
// categories is filled up with full volume, so every category has a slot.
std::vector<float>* AudioVolumes::Volumes() {
    DataAsset* data = settings_.Get();
    if (!data) return nullptr;
    // Growing happens in the asset itself: three authored values keep their places and entries 3
    // to 9 become 1. A longer array is left alone. Because callers index by category without a
    // check, they should take the array from here.
    if (data->volume.size() < static_cast<std::size_t>(kVolumeTypeCount)) {
        data->volume.resize(kVolumeTypeCount, 1.0f);
    }
    return &data->volume;
}

void AudioVolumes::SetMasterVolume(float volume) {
    if (platform::Audio* audio = host_.engine().GetService<platform::Audio>()) audio->SetMasterVolume(volume);
}

// Returns true for a bad type, so callers leave at once and do not index the array with it.
bool AudioVolumes::WarnIfInvalid(VolumeType type) const {
    if (IsValidVolumeType(type)) return false;
    platform::Log::Warning("There is no sound volume type " + platform::FormatInt(static_cast<int32_t>(type)) + ".",
                           &host_);
    return true;
}

void AudioVolumes::CreateAudioListener() {
    DataAsset* data = settings_.Get();
    // Only an asset that turns the listener off stops this; with no asset at all it is created.
    // Leaving here also skips setting the master volume.
    if (data && !data->createDefaultAudioListener) return;
    platform::Engine& engine = host_.engine();
    platform::SceneObject& self = host_.gameObject();
    platform::SceneObject* object = engine.CreateObject("Audio Listener", self.scene());
    object->SetParent(&self, false);
    audioListenerTr = object;
    // SetAudioListenerFollow looks for this entry, so a listener made while no run exists cannot
    // be given a target.
    if (GameRun* run = GameRun::Current()) run->state.audioListener = object->AddComponent<platform::AudioListener>();
    if (platform::Audio* audio = engine.GetService<platform::Audio>()) {
        const float main = data && !data->volume.empty() ? data->volume[0] : 1.0f;
        audio->SetMasterVolume(main);
    }
}

void AudioVolumes::LoadSoundVolumeSettings() {
    LoadSaveProviderBase* provider = location_.Provider();
    std::vector<float>* volumes = Volumes();
    if (!provider || !volumes) return;
    const std::string text = provider->GetString(SoundKey(location_.profileIdx), "");
    if (text.empty()) return;
    const std::vector<std::string_view> parts = SplitAtSeparator(text);
    // Text written by ApplySoundVolumeChanges ends in a separator and so splits into eleven parts,
    // of which the first ten are used. With fewer than ten, no volume is changed, rather than only
    // the first few.
    if (parts.size() < static_cast<std::size_t>(kVolumeTypeCount)) return;
    for (int i = 0; i < kVolumeTypeCount; ++i) {
        // A stored value that does not read keeps the volume it has (silencing
        // the category would lose the player's sound for a damaged entry);
        // one out of range is held to 0..1.
        const std::optional<float> v = platform::ParseFloat(parts[static_cast<std::size_t>(i)]);
        // NaN has to be caught before the clamp, whose comparisons are false for it and would let
        // it through.
        if (!v || std::isnan(*v)) continue;
        (*volumes)[static_cast<std::size_t>(i)] = std::clamp(*v, 0.0f, 1.0f);
    }
    UpdateAudioVolumes();
}

void AudioVolumes::UpdateAudioVolumes() {
    if (std::vector<float>* volumes = Volumes()) SetMasterVolume((*volumes)[static_cast<std::size_t>(VolumeType::Main)]);
    // Runs even without a settings asset, and after the array is final, so the updaters see the
    // new values.
    for (SoundVolumeUpdater* u : host_.engine().FindObjectsOfType<SoundVolumeUpdater>()) u->UpdateVolume();
}

void AudioVolumes::ApplySoundVolumeChanges() {
    // Pushing out comes before the provider check, so the changes are heard even when there is
    // nowhere to store them.
    UpdateAudioVolumes();
    LoadSaveProviderBase* provider = location_.Provider();
    std::vector<float>* volumes = Volumes();
    if (!provider || !volumes) return;
    std::string text;
    // Writes ten values whatever the array's length, each followed by the separator; the loader's
    // count of parts relies on this.
    for (int i = 0; i < kVolumeTypeCount; ++i) {
        text += platform::FormatFloat((*volumes)[static_cast<std::size_t>(i)]);
        text.push_back(kListSeparator);
    }
    provider->SetString(SoundKey(location_.profileIdx), text);
}

float AudioVolumes::GetSoundVolume(VolumeType type) {
    // An unknown type is silent, while a missing settings asset below means full volume.
    if (WarnIfInvalid(type)) return 0.0f;
    std::vector<float>* volumes = Volumes();
    return volumes ? (*volumes)[static_cast<std::size_t>(type)] : 1.0f;
}

VolumeType AudioVolumes::GuiVolumeType() const {
    const DataAsset* data = settings_.Get();
    return data ? data->guiVolumeType : VolumeType::GUI;
}

void AudioVolumes::ChangeSoundVolumeBy(VolumeType type, int32_t amount) {
    if (WarnIfInvalid(type)) return;
    std::vector<float>* volumes = Volumes();
    if (!volumes) return;
    float& volume = (*volumes)[static_cast<std::size_t>(type)];
    // Works in percent: 0.25 with an amount of 10 gives 35 and then 0.35, and with 90 it gives
    // 115, which the clamp brings back to 1. Converting the amount to float first avoids integer
    // overflow.
    const float scaled = volume * 100.0f + static_cast<float>(amount);
    volume = std::clamp(scaled / 100.0f, 0.0f, 1.0f);
    if (type == VolumeType::Main) SetMasterVolume(volume);
    if (type == VolumeType::Music) {
        const GameRun* run = GameRun::Current();
        if (platform::AudioSource* music = run ? run->state.musicSource.Get() : nullptr) music->volume = volume;
    }
}

void AudioVolumes::PlayMusic(platform::AudioClip* clip, bool onlyIfNonePlaying) {
    GameRun* run = GameRun::Current();
    if (!run) return;
    platform::AudioSource* music = run->state.musicSource.Get();
    if (!music) {
        // The source is made on first use and then reused, even if the clip turns out to be null
        // below.
        music = host_.gameObject().AddComponent<platform::AudioSource>();
        music->playOnAwake = false;
        music->bypassEffects = true;
        music->bypassListenerEffects = true;
        music->bypassReverbZones = true;
        music->loop = true;
        run->state.musicSource = music;
    } else if (onlyIfNonePlaying && music->isPlaying() && music->clip.Get() == clip) {
        // Leaves the same clip running from where it is. Another clip, or the same one when
        // stopped, goes on and starts from Play.
        return;
    }
    // Checked before Stop, so a null clip does not cut off a track that is playing.
    if (!clip) {
        platform::Log::Error("You did not specify any music clip to play.", &host_);
        return;
    }
    music->Stop();
    music->clip = clip;
    music->mute = false;
    // Read afresh, since the category may have changed while the source held an older volume.
    music->volume = GetSoundVolume(VolumeType::Music);
    music->Play();
}

void AudioVolumes::StopMusic() {
    const GameRun* run = GameRun::Current();
    // The source stays in the run's state, ready for the next PlayMusic.
    if (platform::AudioSource* music = run ? run->state.musicSource.Get() : nullptr) music->Stop();
}

void AudioVolumes::SetAudioListenerFollow(platform::SceneObject* go) {
    const GameRun* run = GameRun::Current();
    if (!run || !run->state.audioListener) return;
    if (!go) {
        // The target is dropped along with the move to the origin; otherwise the next late step
        // would carry the listener back to it.
        audioListenerFollowTarget = nullptr;
        if (platform::SceneObject* listener = audioListenerTr.Get()) {
            listener->transform().SetPosition(platform::Vector3(0, 0, 0));
        }
        return;
    }
    audioListenerFollowTarget = go;
}

void AudioVolumes::FollowTarget() {
    platform::SceneObject* listener = audioListenerTr.Get();
    platform::SceneObject* target = audioListenerFollowTarget.Get();
    // Copies the position only, not the rotation. If either object is gone, the listener stays
    // where it was last put.
    if (listener && target) listener->transform().SetPosition(target->transform().position());
}

}  // namespace nyxGame
