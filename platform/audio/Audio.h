#pragma once
// Sound: clips (engine assets read from WAV or Ogg Vorbis files), sources
// that play them on scene objects, one listener, a master volume and a
// global pause.
//
// Add the service once per engine: engine.AddService<Audio>(engine,
// settings). The recording backend (the default) plays nothing and keeps a
// record of what would be heard, with times and volumes, for tests to read;
// the mixer backend plays through SDL2_mixer. When no sound device can be
// opened the service warns and records instead, so a run never fails for
// want of sound.
//
// Playback runs on real (unscaled) time: the service's own clock advances
// every playing sound at the end of each frame by the frame's real time
// times the pitch, so time, isPlaying and the natural end of a clip are the
// same on every backend. A clip started in a frame reads time 0 in that
// frame.
//
// Loudness: the source's volume (0 to 1), times a one-shot's scale, times
// the master volume, 0 while muted; with a spatial blend above 0 it fades
// with the distance to the listener (full within 1 unit, inversely with
// distance up to 500 units, silent beyond) and pans to the listener's side.
// Without a listener distances are measured from the world origin.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace platform {

class Registry;
class Audio;

class AudioSource final : public Component {
    NYX_CLASS(AudioSource, Component)
public:
    Ref<AudioClip> clip;
    float volume = 1;        // 0 to 1
    float pitch = 1;         // playback speed, 0 to 3
    bool loop = false;
    float spatialBlend = 0;  // 0 plain, 1 fully placed in the world
    bool mute = false;       // silent, but the clip plays on
    bool playOnAwake = true; // plays the clip whenever the source is switched on
    // Kept for the authored data; there are no effects or reverb zones to bypass.
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;

    // Starts the clip from the beginning (again, when it plays already).
    void Play();
    // Starts it after `delay` real seconds; at once for 0 or less. It counts
    // as playing from the call on.
    void PlayDelayed(float delay);
    // Pause keeps the place (and pauses the one-shots); UnPause goes on from it.
    void Pause();
    void UnPause();
    // Stops the clip and the one-shots; time goes back to 0.
    void Stop();
    // Plays a clip once over whatever the source plays, its volume scaled.
    // It does not count in isPlaying or time.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);

    // The clip is playing or waiting for its delay; false while paused.
    bool isPlaying() const;
    // Seconds into the clip, 0 when stopped.
    float time() const;
    int32_t timeSamples() const;

    void OnEnabledStep() override;
    void OnDisabledStep() override;
    void OnRemoved() override;

private:
    Audio* service() const;
};

// The ears of the scene. Only the first one switched on (of those still on)
// hears; switching on a second one is reported as a warning.
class AudioListener final : public Component {
    NYX_CLASS(AudioListener, Component)
public:
    void OnEnabledStep() override;
    void OnDisabledStep() override;
};

enum class AudioBackend { Recording, Mixer };

struct AudioSettings {
    AudioBackend backend = AudioBackend::Recording;
    // The mixer's output device by name; empty for the system's default.
    std::string device;
    int frequency = 48000;
    int channels = 2;
    int bufferFrames = 1024;
};

enum class AudioEvent { Play, OneShot, Stop, End, Pause, UnPause };

// One thing the recording backend saw.
struct AudioRecord {
    AudioEvent event = AudioEvent::Play;
    std::string clip;    // the clip's name
    std::string source;  // the source's object name
    double time = 0;     // real seconds since the engine started
    float volume = 0;    // the source's volume times the one-shot's scale
    float pitch = 1;
    bool loop = false;
    float gain = 0;      // what reaches the output: volume, master, mute and distance
};

// A sound that is playing (or paused, or waiting for its delay).
struct AudioVoice {
    std::string clip;
    std::string source;
    bool oneShot = false;
    bool loop = false;
    bool paused = false;   // by its source or by the global pause
    bool waiting = false;  // its delay has not passed yet
    double time = 0;
    float gain = 0;
    float pan = 0;         // -1 left to 1 right
};

class Audio final : public EngineService {
public:
    explicit Audio(Engine& engine, AudioSettings settings = {});
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The backend in use: Recording when asked, or when no device could be opened.
    AudioBackend backend() const;

    float masterVolume() const { return master_; }
    // Clamped to 0..1; applies to every playing sound at once.
    void SetMasterVolume(float volume);
    // While on, every sound is held where it is and new ones wait.
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // The listener that hears, none when there is none.
    AudioListener* listener() const;

    // The recording backend's record; empty on the mixer backend.
    const std::vector<AudioRecord>& records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    std::vector<AudioVoice> voices() const;

    // Frame hooks.
    void EndOfFrame() override;
    void ComponentRemoved(Component& component) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Voice;
    class Output;
    class MixerOutput;

    void StartMain(AudioSource& source, double delay);
    void StartOneShot(AudioSource& source, AudioClip& clip, float scale);
    void StopSource(AudioSource& source);
    void PauseSource(AudioSource& source, bool paused);
    const Voice* MainVoice(const AudioSource& source) const;
    void ListenerSwitched(AudioListener& listener, bool on);

    void Begin(Voice& v);
    void Finish(std::size_t index, AudioEvent why);
    void Record(AudioEvent event, const Voice& v);
    void UpdateGain(Voice& v, bool force);
    void SetVoicePaused(Voice& v, bool ownPause);
    float VolumeOf(const Voice& v) const;
    float PitchOf(const Voice& v) const;

    Engine& engine_;
    AudioSettings settings_;
    std::unique_ptr<Output> output_;  // none: recording
    float master_ = 1;
    bool paused_ = false;
    uint64_t nextVoice_ = 1;
    std::vector<std::unique_ptr<Voice>> voices_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<AudioRecord> records_;
};

// Registers the key codes, the sound classes and the interface skin in the
// engine module.
void registerMediaTypes(Registry& registry);

}  // namespace platform
