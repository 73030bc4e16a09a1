// The global object's sound volumes, music track and listener follow.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "services/GameGlobal.h"
#include "services/SoundVolumeUpdater.h"

namespace nyxGame {

namespace {

// The key holds the profile number alone, so all save slots of a profile share one set of volumes:
// profile 2 uses "2.sound". Loading and storing both build the key here and must keep agreeing on
// it.
std::string SoundKey(int32_t profile) { return platform::FormatInt(profile) + ".sound"; }

// The settings asset's volumes. An authored array shorter than the ten
// categories is filled up with full volume, so every category has a slot.
std::vector<float>* Volumes(GameGlobal& g) {
    // The pointer leads into the settings asset itself, so a write through it changes the volumes
    // that every reader of the asset sees. It is null without an asset, which each caller has to
    // check.
    DataAsset* data = g.dataAsset.Get();
    if (!data) return nullptr;
    if (data->volume.size() < static_cast<std::size_t>(kVolumeTypeCount)) {
        data->volume.resize(kVolumeTypeCount, 1.0f);
    }
    return &data->volume;
}

void SetMasterVolume(GameGlobal& g, float volume) {
    if (platform::Audio* audio = g.engine().GetService<platform::Audio>()) audio->SetMasterVolume(volume);
}

// Every part, the one after the last separator too (ListEntries drops it when
// empty): the stored count of parts decides whether the volumes are read.
std::vector<std::string_view> SplitAtSeparator(std::string_view text) {
    // The parts are views into the given text, which must outlive them. Ten values that each end
    // in a separator give eleven parts, the last one empty; an empty text gives one empty part.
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

bool WarnIfInvalid(VolumeType type, const GameGlobal& g) {
    // True means the type was rejected. Callers must leave then, because the type is used as an
    // index right after.
    if (IsValidVolumeType(type)) return false;
    platform::Log::Warning("There is no sound volume type " + platform::FormatInt(static_cast<int32_t>(type)) + ".",
                           &g);
    return true;
}

}  // namespace

void GameGlobal::LoadSoundVolumeSettings() {
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    std::vector<float>* volumes = Volumes(*this);
    if (!provider || !volumes) return;
    // Kept in a local because the parts below point into it. Without a stored text the volumes
    // stay as they are.
    const std::string text = provider->GetString(SoundKey(loadSaveProfileIdx), "");
    if (text.empty()) return;
    const std::vector<std::string_view> parts = SplitAtSeparator(text);
    // Fewer parts than categories rejects the whole text, so no partial set is applied; extra
    // parts are ignored.
    if (parts.size() < static_cast<std::size_t>(kVolumeTypeCount)) return;
    for (int i = 0; i < kVolumeTypeCount; ++i) {
        // A stored value that does not read keeps the volume it has (silencing
        // the category would lose the player's sound for a damaged entry);
        // one out of range is held to 0..1.
        const std::optional<float> v = platform::ParseFloat(parts[static_cast<std::size_t>(i)]);
        // NaN needs its own test, since std::clamp would let it through.
        if (!v || std::isnan(*v)) continue;
        (*volumes)[static_cast<std::size_t>(i)] = std::clamp(*v, 0.0f, 1.0f);
    }
    UpdateAudioVolumes();
}

void GameGlobal::UpdateAudioVolumes() {
    if (std::vector<float>* volumes = Volumes(*this)) {
        SetMasterVolume(*this, (*volumes)[static_cast<std::size_t>(VolumeType::Main)]);
    }
    // The updaters run even without a settings asset; only the master volume is skipped then.
    for (SoundVolumeUpdater* u : engine().FindObjectsOfType<SoundVolumeUpdater>()) u->UpdateVolume();
}

void GameGlobal::ApplySoundVolumeChanges() {
    UpdateAudioVolumes();
    LoadSaveProviderBase* provider = loadSaveProvider.Get();
    std::vector<float>* volumes = Volumes(*this);
    if (!provider || !volumes) return;
    std::string text;
    for (int i = 0; i < kVolumeTypeCount; ++i) {
        text += platform::FormatFloat((*volumes)[static_cast<std::size_t>(i)]);
        text.push_back(kListSeparator);
    }
    // Goes straight to the provider, past the pending key store.
    provider->SetString(SoundKey(loadSaveProfileIdx), text);
}

float GameGlobal::GetSoundVolume(VolumeType type) {
    // An invalid type reads as silence, a missing settings asset as full volume.
    if (WarnIfInvalid(type, *this)) return 0.0f;
    std::vector<float>* volumes = Volumes(*this);
    return volumes ? (*volumes)[static_cast<std::size_t>(type)] : 1.0f;
}

void GameGlobal::ChangeSoundVolumeBy(VolumeType type, int32_t amount) {
    if (WarnIfInvalid(type, *this)) return;
    std::vector<float>* volumes = Volumes(*this);
    if (!volumes) return;
    float& volume = (*volumes)[static_cast<std::size_t>(type)];
    // The amount is in percent points: 0.5 changed by 10 gives 60, stored as 0.6, while 0.95
    // changed by 10 gives 1.05 and is held at 1. The result stays in memory until
    // ApplySoundVolumeChanges writes it out.
    const float scaled = volume * 100.0f + static_cast<float>(amount);
    volume = std::clamp(scaled / 100.0f, 0.0f, 1.0f);
    if (type == VolumeType::Main) SetMasterVolume(*this, volume);
    if (type == VolumeType::Music) {
        if (platform::AudioSource* music = musicSource.Get()) music->volume = volume;
    }
}

void GameGlobal::PlayMusic(platform::AudioClip* clip, bool onlyIfNonePlaying) {
    platform::AudioSource* music = musicSource.Get();
    if (!music) {
        music = gameObject().AddComponent<platform::AudioSource>();
        music->playOnAwake = false;
        music->bypassEffects = true;
        music->bypassListenerEffects = true;
        music->bypassReverbZones = true;
        music->loop = true;
        musicSource = music;
    } else if (onlyIfNonePlaying && music->isPlaying() && music->clip.Get() == clip) {
        return;
    }
    // Checked before Stop, so a request without a clip leaves the current track untouched.
    if (!clip) {
        platform::Log::Error("You did not specify any music clip to play.", this);
        return;
    }
    music->Stop();
    music->clip = clip;
    music->mute = false;
    music->volume = GetSoundVolume(VolumeType::Music);
    music->Play();
}

void GameGlobal::StopMusic() {
    // The source is kept, and the next PlayMusic uses it again.
    if (platform::AudioSource* music = musicSource.Get()) music->Stop();
}

void GameGlobal::SetAudioListenerFollow(platform::SceneObject* go) {
    if (!audioListener) return;
    // No target ends the following and puts the listener back at the origin.
    if (!go) {
        audioListenerFollowTarget = nullptr;
        if (platform::SceneObject* listener = audioListenerTr.Get()) {
            listener->transform().SetPosition(platform::Vector3(0, 0, 0));
        }
        return;
    }
    audioListenerFollowTarget = go;
}

}  // namespace nyxGame
