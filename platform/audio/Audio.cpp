/*
 * Keeps a list of voices, one for each sound a source has started, and moves them along on a clock
 * of its own at the end of each frame. Source calls such as Play or Pause go through the service,
 * which changes the voice, then either writes a record or passes the change to an output that
 * knows the sound by the voice's id. The clock, not the output, decides when a clip wraps or ends,
 * so the output is told to stop or to play again. A voice has two separate pauses, its own and the
 * global one, and moves on when both are off. Gain and pan are worked out again every frame.
 */
#include "platform/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/ModuleNames.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

// ---- the playing sounds ----

namespace {

// Between the two limits the fade is kNearDistance / d, which meets full loudness without a jump
// at 1 unit. At 500 units it has come down to 0.002, so the cut to 0 is hardly a step.
constexpr float kNearDistance = 1;
constexpr float kFarDistance = 500;

// A missing service is a set-up mistake; say so once, not per call.
void WarnNoService() {
    // One flag serves the whole process, so a second engine without the service stays quiet too.
    // The atomic exchange lets just one caller see false, even when several threads get here
    // together.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) Log::Warning("AudioSource: there is no audio service; nothing is played.");
}

}  // namespace

// The state of one started sound. The names are copied at the start so that a record can still be
// written after the clip or source is gone. The id is the output's key for the sound; ids count up
// from 1, which leaves 0 free to mean no sound.
struct Audio::Voice {
    uint64_t id = 0;
    Ref<AudioSource> source;
    Ref<AudioClip> clip;
    std::string clipName;
    std::string sourceName;
    bool oneShot = false;
    float scale = 1;
    // Seconds into the clip, moved by real time times pitch; delay is the real seconds still to
    // wait before the voice begins.
    double time = 0;
    double delay = 0;
    // The source's own pause, kept apart from the global pause so that lifting one does not lift
    // the other.
    bool ownPause = false;
    bool begun = false;  // past its delay, handed to the output
    float gain = 0;
    float pan = 0;
};

// What the service needs from a real sound device. Sounds are named by voice id, and a call for an
// id the output does not hold must be harmless, because Begin updates the gain before it calls
// Start.
class Audio::Output {
public:
    virtual ~Output() = default;
    virtual void Start(uint64_t id, const AudioClip& clip, bool loop, float pitch, float gain, float pan, bool paused) = 0;
    virtual void Stop(uint64_t id) = 0;
    virtual void SetPaused(uint64_t id, bool paused) = 0;
    virtual void SetGain(uint64_t id, float gain, float pan) = 0;
    // The clock wrapped a looping sound: play it again if the output let it end.
    virtual void Looped(uint64_t id) = 0;
};

// Plays through SDL2_mixer, one channel per sound. Clips are decoded on first
// use and kept; a pitch other than 1 plays a resampled copy made at start.
class Audio::MixerOutput final : public Audio::Output {
public:
    static std::unique_ptr<MixerOutput> Open(const AudioSettings& s, std::string& reason) {
        // The audio subsystem is counted by SDL, so each successful start needs one matching quit:
        // here when the device fails to open, otherwise in the destructor.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
            return nullptr;
        }
        const char* device = s.device.empty() ? nullptr : s.device.c_str();
        // The device may settle on another frequency or channel count than the one asked for, so
        // the real values are read back with Mix_QuerySpec below. Resample depends on them to find
        // its way through the samples.
        if (Mix_OpenAudioDevice(s.frequency, MIX_DEFAULT_FORMAT, s.channels, s.bufferFrames, device,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
            reason = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto m = std::unique_ptr<MixerOutput>(new MixerOutput());
        m->decoders_ = Mix_Init(MIX_INIT_OGG);
        if (!(m->decoders_ & MIX_INIT_OGG)) Log::Info(std::string("Audio: Ogg files cannot be decoded: ") + Mix_GetError());
        Mix_QuerySpec(&m->frequency_, &m->format_, &m->channels_);
        Mix_AllocateChannels(32);
        // Must stay as long as the mixer's channel list, since Play looks for a free channel by
        // walking owner_.
        m->owner_.assign(32, 0);
        return m;
    }

    ~MixerOutput() override {
        // Order matters: channels stop before their chunks are freed, and chunks are freed while
        // the mixer is still open. Freeing a resampled chunk releases its header alone; its
        // samples belong to the vector beside it and go when chunks_ is destroyed.
        Mix_HaltChannel(-1);
        for (auto& [key, c] : chunks_) {
            if (c && c->chunk) Mix_FreeChunk(c->chunk);
        }
        Mix_CloseAudio();
        if (decoders_) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(uint64_t id, const AudioClip& clip, bool loop, float pitch, float gain, float pan, bool paused) override {
        Sound s;
        s.chunk = ChunkFor(clip, pitch);
        if (!s.chunk) return;  // silent: a made-up clip, pitch 0, or a file that does not decode
        s.loop = loop;
        s.gain = gain;
        s.pan = pan;
        s.waiting = paused;
        // Play stores the chosen channel in the sound, so it must be given the entry in the map
        // and not the local copy.
        auto& sound = sounds_[id] = s;
        if (!paused) Play(id, sound);
    }

    void Stop(uint64_t id) override {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) return;
        // A channel whose sound has ended may have been taken by another one. Without the
        // ownership test this would cut off the newer sound.
        if (Owns(id, it->second.channel)) {
            Mix_HaltChannel(it->second.channel);
            owner_[static_cast<std::size_t>(it->second.channel)] = 0;
        }
        sounds_.erase(it);
    }

    void SetPaused(uint64_t id, bool paused) override {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) return;
        Sound& s = it->second;
        // A sound started while paused has no channel yet. Resuming it is its first real start,
        // and pausing it again changes nothing.
        if (s.waiting) {
            if (!paused) {
                s.waiting = false;
                Play(id, s);
            }
            return;
        }
        if (!Owns(id, s.channel)) return;
        if (paused) Mix_Pause(s.channel);
        else Mix_Resume(s.channel);
    }

    void SetGain(uint64_t id, float gain, float pan) override {
        auto it = sounds_.find(id);
        if (it == sounds_.end()) return;
        // Stored even when no channel is held, so that a waiting sound starts with the latest
        // loudness.
        it->second.gain = gain;
        it->second.pan = pan;
        if (Owns(id, it->second.channel)) Apply(it->second);
    }

    void Looped(uint64_t id) override {
        auto it = sounds_.find(id);
        if (it == sounds_.end() || it->second.waiting) return;
        Sound& s = it->second;
        // The source's loop flag may have been switched on after the sound started as a single
        // play. In that case the channel has run out and is played again, this time endlessly; a
        // channel that is already repeating is left alone.
        s.loop = true;
        if (!Owns(id, s.channel) || !Mix_Playing(s.channel)) Play(id, s);
    }

private:
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> data;  // samples of a resampled copy; the chunk only points at them
    };
    // One sound as the output sees it. The chunk is borrowed from chunks_, and channel is -1 until
    // Play gets one.
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
        bool loop = false;
        bool waiting = false;  // started while paused: begins when resumed
        float gain = 0;
        float pan = 0;
    };

    MixerOutput() = default;

    // True when the channel was last given to this sound. It says nothing about whether the sound
    // is still heard; Looped asks Mix_Playing for that.
    bool Owns(uint64_t id, int channel) const {
        return channel >= 0 && static_cast<std::size_t>(channel) < owner_.size() &&
               owner_[static_cast<std::size_t>(channel)] == id;
    }

    void Apply(const Sound& s) {
        // Gain 0.5 gives volume 64 out of 128. For pan, the far side is turned down and the near
        // side stays full: pan 0.5 gives left 128 and right 255, pan -1 gives left 255 and right
        // 0.
        int v = static_cast<int>(std::lround(std::clamp(s.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_Volume(s.channel, v);
        float pan = std::clamp(s.pan, -1.0f, 1.0f);
        auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - pan)));
        auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + pan)));
        Mix_SetPanning(s.channel, left, right);
    }

    // Takes a free channel (more when all are busy), sets its loudness, then starts.
    void Play(uint64_t id, Sound& s) {
        int channel = -1;
        for (std::size_t c = 0; c < owner_.size(); ++c) {
            // Mix_Playing also counts a paused channel as playing, so a paused sound keeps its
            // channel and is not overwritten.
            if (!Mix_Playing(static_cast<int>(c))) {
                channel = static_cast<int>(c);
                break;
            }
        }
        if (channel < 0) {
            // With 32 busy channels the count goes to 64 and the new sound takes channel 32, the
            // first of the added ones.
            channel = static_cast<int>(owner_.size());
            Mix_AllocateChannels(static_cast<int>(owner_.size() * 2));
            owner_.resize(owner_.size() * 2, 0);
        }
        s.channel = channel;
        // A channel keeps the volume of its last sound, so the new values go in before the first
        // sample is played.
        Apply(s);
        if (Mix_PlayChannel(channel, s.chunk, s.loop ? -1 : 0) < 0) {
            // Without a channel the sound stays in the map but is silent; Owns turns down -1, so
            // later calls for it do no harm.
            s.channel = -1;
            return;
        }
        owner_[static_cast<std::size_t>(channel)] = id;
    }

    // Finds or makes the samples for a clip at a pitch. Pitch is rounded to hundredths and used in
    // the key, so 1.254 and 1.25 share the copy under 125, and a pitch below 0.005 rounds to 0 and
    // gives no sound.
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch) {
        if (clip.path().empty()) return nullptr;
        int step = static_cast<int>(std::lround(std::clamp(pitch, 0.0f, 3.0f) * 100));
        if (step <= 0) return nullptr;
        // The reference stays good when the copy is inserted further down, because a std::map does
        // not move its elements.
        auto& base = chunks_[{clip.path(), 100}];
        if (!base) {
            // The entry is kept even when loading fails, so a bad file is tried and reported once
            // per path, not at every play.
            base = std::make_unique<Chunk>();
            base->chunk = Mix_LoadWAV(clip.path().c_str());
            if (!base->chunk) Log::Error("Audio: " + clip.path() + ": " + Mix_GetError());
        }
        if (!base->chunk || step == 100) return base->chunk;
        auto& copy = chunks_[{clip.path(), step}];
        if (!copy) copy = Resample(*base->chunk, step / 100.0);
        // When the format could not be resampled the copy has no chunk, and the clip plays at its
        // own pitch.
        return copy->chunk ? copy->chunk : base->chunk;
    }

    // Linear resampling of the decoded samples; formats other than 16-bit,
    // 32-bit and float samples play at their own pitch.
    std::unique_ptr<Chunk> Resample(const Mix_Chunk& in, double pitch) {
        auto out = std::make_unique<Chunk>();
        int bytes = SDL_AUDIO_BITSIZE(format_) / 8;
        bool isFloat = SDL_AUDIO_ISFLOAT(format_);
        bool known = (bytes == 2 && !isFloat) || bytes == 4;
        if (!known || channels_ <= 0) return out;
        std::size_t frameBytes = static_cast<std::size_t>(bytes * channels_);
        std::size_t frames = in.alen / frameBytes;
        // Pitch 2 turns 48000 frames into 24000, and pitch 0.5 turns them into 96000; played at
        // the device's rate they last half or twice as long.
        auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
        if (frames == 0 || outFrames == 0) return out;
        out->data.resize(outFrames * frameBytes);
        // Reads one sample of one channel. The bytes are copied out with memcpy because the buffer
        // is plain bytes and need not be aligned for the sample type.
        auto read = [&](std::size_t frame, int ch) -> double {
            const uint8_t* p = in.abuf + frame * frameBytes + static_cast<std::size_t>(ch * bytes);
            if (bytes == 2) {
                int16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            if (isFloat) {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            int32_t v;
            std::memcpy(&v, p, 4);
            return v;
        };
        for (std::size_t i = 0; i < outFrames; ++i) {
            // At pitch 1.5, output frame 1 lies at 1.5, so it is half of input frame 1 and half of
            // frame 2. Past the last input frame i1 stays on that frame, which keeps the read
            // inside the buffer.
            double at = static_cast<double>(i) * pitch;
            auto i0 = std::min(static_cast<std::size_t>(at), frames - 1);
            std::size_t i1 = std::min(i0 + 1, frames - 1);
            double f = at - static_cast<double>(i0);
            for (int ch = 0; ch < channels_; ++ch) {
                double v = read(i0, ch) * (1 - f) + read(i1, ch) * f;
                uint8_t* q = out->data.data() + i * frameBytes + static_cast<std::size_t>(ch * bytes);
                if (bytes == 2) {
                    auto s = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
                    std::memcpy(q, &s, 2);
                } else if (isFloat) {
                    auto s = static_cast<float>(v);
                    std::memcpy(q, &s, 4);
                } else {
                    auto s = static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
                    std::memcpy(q, &s, 4);
                }
            }
        }
        // The chunk points into data without copying it, so the vector must not be resized from
        // here on. Moving the owning pointer into the map leaves the vector where it is.
        out->chunk = Mix_QuickLoad_RAW(out->data.data(), static_cast<Uint32>(out->data.size()));
        return out;
    }

    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    int decoders_ = 0;
    std::vector<uint64_t> owner_;  // the sound each channel plays, 0 for none
    std::map<uint64_t, Sound> sounds_;
    std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> chunks_;
};

// ---- the service ----

Audio::Audio(Engine& engine, AudioSettings settings) : engine_(engine), settings_(std::move(settings)) {
    if (settings_.backend == AudioBackend::Mixer) {
        std::string reason;
        output_ = MixerOutput::Open(settings_, reason);
        if (!output_) {
            Log::Warning("Audio: no sound device could be opened; sounds are recorded instead.");
            Log::Info("Audio: " + reason);
        }
    }
    // Listeners switched on before the service existed still count, in creation order.
    for (AudioListener* l : engine_.FindObjectsOfType<AudioListener>()) {
        // AudioListener::OnEnabledStep finds no service before this point and does nothing, so
        // this is where those listeners get onto the list.
        if (l->enabled()) listeners_.emplace_back(l);
    }
}

// Defined here because Voice and Output are complete types in this file but not in the header, and
// the unique_ptr members need them complete to delete them.
Audio::~Audio() = default;

AudioBackend Audio::backend() const { return output_ ? AudioBackend::Mixer : AudioBackend::Recording; }

void Audio::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    for (auto& v : voices_) UpdateGain(*v, false);
}

void Audio::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& v : voices_) {
        // A voice with its own pause is already held, and one still waiting for its delay is
        // unknown to the output; EndOfFrame stops counting its delay while paused_ is set.
        if (v->ownPause || !v->begun) continue;  // their state does not change
        Record(paused ? AudioEvent::Pause : AudioEvent::UnPause, *v);
        if (output_) output_->SetPaused(v->id, paused);
    }
}

AudioListener* Audio::listener() const {
    for (const auto& l : listeners_) {
        if (l && l->isActiveAndEnabled()) return l.Get();
    }
    return nullptr;
}

void Audio::ListenerSwitched(AudioListener& listener, bool on) {
    // Removing the listener first, along with entries whose object is gone, keeps it from being
    // listed twice. It also means that a listener switched off and on again goes to the back,
    // behind those that stayed on.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; }),
                     listeners_.end());
    if (!on) return;
    listeners_.emplace_back(&listener);
    if (listeners_.size() > 1) {
        Log::Warning("There are " + FormatInt(static_cast<int64_t>(listeners_.size())) +
                         " audio listeners in the scene; only the first one hears.",
                     &listener);
    }
}

// Finds the source's main sound, the one isPlaying and time speak of. There is at most one, since
// StartMain finishes the old one before it adds the next.
const Audio::Voice* Audio::MainVoice(const AudioSource& source) const {
    for (const auto& v : voices_) {
        if (!v->oneShot && v->source.Get() == &source) return v.get();
    }
    return nullptr;
}

float Audio::VolumeOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    if (!s) return 0;
    float volume = std::isfinite(s->volume) ? std::clamp(s->volume, 0.0f, 1.0f) : 0.0f;
    // The scale has no upper limit here: volume 0.5 with scale 3 gives 1.5. UpdateGain applies the
    // master volume first and clamps afterwards, so a master of 0.5 gives a gain of 0.75, not 0.5.
    if (v.oneShot) volume *= std::isfinite(v.scale) ? std::max(0.0f, v.scale) : 0.0f;
    return volume;
}

float Audio::PitchOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    if (!s || !std::isfinite(s->pitch)) return 1;
    return std::clamp(s->pitch, 0.0f, 3.0f);
}

// Works out gain and pan from the source, the master volume and the listener, keeps them on the
// voice, and tells the output when they have changed. With its source gone a voice gets 0 for
// both.
void Audio::UpdateGain(Voice& v, bool force) {
    float gain = 0, pan = 0;
    if (const AudioSource* s = v.source.Get()) {
        gain = s->mute ? 0.0f : VolumeOf(v) * master_;
        float blend = std::isfinite(s->spatialBlend) ? std::clamp(s->spatialBlend, 0.0f, 1.0f) : 0.0f;
        if (blend > 0 && s->owner()) {
            Vector3 ear;
            Vector3 right = Vector3::Right();
            if (AudioListener* l = listener()) {
                ear = l->transform().position();
                right = l->transform().right();
            }
            Vector3 to = s->transform().position() - ear;
            float d = to.Magnitude();
            float fade = d <= kNearDistance ? 1.0f : (d >= kFarDistance ? 0.0f : kNearDistance / d);
            // The blend mixes the plain and the placed loudness. With blend 0.5 at 10 units, fade
            // is 0.1 and the factor is 0.5 + 0.05 = 0.55.
            gain *= (1 - blend) + blend * fade;
            // At the same spot as the ear there is no direction, and dividing by d would fail, so
            // pan stays 0.
            if (d > 1e-6f) pan = blend * std::clamp(Vector3::Dot(to * (1.0f / d), right), -1.0f, 1.0f);
        }
        gain = std::clamp(gain, 0.0f, 1.0f);
    }
    bool changed = std::fabs(gain - v.gain) > 1e-6f || std::fabs(pan - v.pan) > 1e-6f;
    v.gain = gain;
    v.pan = pan;
    if ((changed || force) && output_ && v.begun) output_->SetGain(v.id, gain, pan);
}

// Adds a record when no output is in use. Volume, pitch and loop are read from the source at this
// moment, so after the source is gone they come out as 0, 1 and false.
void Audio::Record(AudioEvent event, const Voice& v) {
    if (output_) return;
    AudioRecord r;
    r.event = event;
    r.clip = v.clipName;
    r.source = v.sourceName;
    r.time = engine_.time().unscaledTime;
    r.volume = VolumeOf(v);
    r.pitch = PitchOf(v);
    r.loop = !v.oneShot && v.source && v.source->loop;
    r.gain = v.gain;
    records_.push_back(std::move(r));
}

void Audio::Begin(Voice& v) {
    // Set before UpdateGain and Record. The gain has to be fresh by the time Record and Start read
    // it, so UpdateGain comes first; the SetGain it may send finds no such sound in the output yet
    // and is ignored.
    v.begun = true;
    v.delay = 0;
    v.time = 0;
    UpdateGain(v, false);
    Record(v.oneShot ? AudioEvent::OneShot : AudioEvent::Play, v);
    if (output_ && v.clip) {
        bool loop = !v.oneShot && v.source && v.source->loop;
        output_->Start(v.id, *v.clip, loop, PitchOf(v), v.gain, v.pan, paused_ || v.ownPause);
    }
}

void Audio::Finish(std::size_t index, AudioEvent why) {
    // Takes the voice out of the list but keeps it alive until the event is recorded and the
    // output stopped. Later voices move down by one, and a caller's reference to this voice is
    // dead on return.
    std::unique_ptr<Voice> v = std::move(voices_[index]);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    if (!v->begun) return;  // never heard: nothing to record or stop
    Record(why, *v);
    if (output_) output_->Stop(v->id);
}

void Audio::StartMain(AudioSource& source, double delay) {
    // Playing again replaces the main sound and leaves the one-shots alone. A main sound still
    // waiting for its delay disappears without a Stop record.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i]->oneShot && voices_[i]->source.Get() == &source) {
            Finish(i, AudioEvent::Stop);
            break;
        }
    }
    auto v = std::make_unique<Voice>();
    // The new voice has its own pause off, so Play after Pause is heard from the beginning unless
    // the global pause is on.
    v->id = nextVoice_++;
    v->source = &source;
    v->clip = source.clip;
    v->clipName = source.clip ? source.clip->name() : std::string();
    v->sourceName = source.objectName();
    v->delay = std::isfinite(delay) ? std::max(0.0, delay) : 0.0;
    // The reference outlives the move, since only the pointer goes into the list and the voice
    // stays at its address.
    Voice& ref = *v;
    voices_.push_back(std::move(v));
    if (ref.delay <= 0) Begin(ref);
}

void Audio::StartOneShot(AudioSource& source, AudioClip& clip, float scale) {
    auto v = std::make_unique<Voice>();
    v->id = nextVoice_++;
    v->source = &source;
    v->clip = &clip;
    v->clipName = clip.name();
    v->sourceName = source.objectName();
    v->oneShot = true;
    v->scale = scale;
    // A one-shot joins its source's pause.
    if (const Voice* main = MainVoice(source)) v->ownPause = main->ownPause;
    Voice& ref = *v;
    voices_.push_back(std::move(v));
    Begin(ref);
}

void Audio::StopSource(AudioSource& source) {
    // Walks backwards because Finish erases, and the entries that then shift have already been
    // looked at.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        if (voices_[i]->source.Get() == &source) Finish(i, AudioEvent::Stop);
    }
}

void Audio::PauseSource(AudioSource& source, bool paused) {
    for (auto& v : voices_) {
        if (v->source.Get() != &source || v->ownPause == paused) continue;
        // Set even under the global pause or before the voice has begun. When the global pause
        // ends, SetPaused skips the voices marked here, and so they stay held.
        v->ownPause = paused;
        if (!v->begun || paused_) continue;  // the global pause holds it either way
        Record(paused ? AudioEvent::Pause : AudioEvent::UnPause, *v);
        if (output_) output_->SetPaused(v->id, paused);
    }
}

std::vector<AudioVoice> Audio::voices() const {
    std::vector<AudioVoice> out;
    for (const auto& v : voices_) {
        AudioVoice a;
        a.clip = v->clipName;
        a.source = v->sourceName;
        a.oneShot = v->oneShot;
        a.loop = !v->oneShot && v->source && v->source->loop;
        a.paused = paused_ || v->ownPause;
        a.waiting = !v->begun;
        a.time = v->time;
        a.gain = v->gain;
        a.pan = v->pan;
        out.push_back(std::move(a));
    }
    return out;
}

void Audio::EndOfFrame() {
    // Voices that begin in this pass stay at time 0 until the next frame, because the countdown
    // and the advance are separate branches.
    const double dt = engine_.time().unscaledDeltaTime;
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = *voices_[i];
        if (!v.source || !v.clip) {
            // Finish destroys the voice v refers to and moves the next one into this index, so the
            // loop goes on without touching v or raising i.
            Finish(i, AudioEvent::Stop);  // its source or clip is gone
            continue;
        }
        if (!paused_ && !v.ownPause) {
            if (!v.begun) {
                // With frames of 0.02 seconds a delay of 0.05 goes to 0.03, 0.01 and -0.01, so the
                // sound begins at the third frame's end and the extra 0.01 is dropped. The small
                // tolerance keeps a rounding leftover from costing one more frame.
                v.delay -= dt;
                if (v.delay <= 1e-9) Begin(v);
            } else {
                v.time += dt * PitchOf(v);
                double length = v.clip->length();
                if (v.time >= length) {
                    // A 2 second clip at 1.95 that advances by 0.1 reaches 2.05 and wraps to 0.05,
                    // so loops do not drift. A clip of length 0 ends even when looping, as fmod by
                    // 0 gives no number.
                    if (!v.oneShot && v.source->loop && length > 0) {
                        v.time = std::fmod(v.time, length);
                        if (output_) output_->Looped(v.id);
                    } else {
                        Finish(i, AudioEvent::End);
                        continue;
                    }
                }
            }
        }
        // Done every frame, paused or not, so that moved objects and changed volume or mute
        // settings take effect without a call from the source.
        UpdateGain(v, false);
        ++i;
    }
}

void Audio::ComponentRemoved(Component& component) {
    // Takes the component out of the voices or the listener list when it is removed, so no later
    // frame has to deal with it.
    if (auto* s = dynamic_cast<AudioSource*>(&component)) StopSource(*s);
    if (auto* l = dynamic_cast<AudioListener*>(&component)) ListenerSwitched(*l, false);
}

// ---- components ----

Audio* AudioSource::service() const { return owner() ? engine().GetService<Audio>() : nullptr; }

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delay) {
    Audio* audio = service();
    if (!audio) return WarnNoService();
    // Tested before the clip, so a source that is both switched off and empty gives one warning,
    // not two.
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: the source on [" + objectName() + "] is switched off and cannot play.", this);
        return;
    }
    if (!clip) {
        Log::Warning("AudioSource: the source on [" + objectName() + "] has no clip to play.", this);
        return;
    }
    audio->StartMain(*this, delay);
}

void AudioSource::Pause() {
    if (Audio* audio = service()) audio->PauseSource(*this, true);
}

void AudioSource::UnPause() {
    if (Audio* audio = service()) audio->PauseSource(*this, false);
}

void AudioSource::Stop() {
    if (Audio* audio = service()) audio->StopSource(*this);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    Audio* audio = service();
    if (!audio) return WarnNoService();
    if (!oneShot) {
        Log::Warning("AudioSource: the source on [" + objectName() + "] was given no clip to play once.", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: the source on [" + objectName() + "] is switched off and cannot play.", this);
        return;
    }
    audio->StartOneShot(*this, *oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
    const Audio* audio = service();
    const Audio::Voice* v = audio ? audio->MainVoice(*this) : nullptr;
    // The global pause is not looked at: a source held by it alone still counts as playing.
    return v && !v->ownPause;
}

float AudioSource::time() const {
    const Audio* audio = service();
    const Audio::Voice* v = audio ? audio->MainVoice(*this) : nullptr;
    return v ? static_cast<float>(v->time) : 0.0f;
}

int32_t AudioSource::timeSamples() const {
    const Audio* audio = service();
    const Audio::Voice* v = audio ? audio->MainVoice(*this) : nullptr;
    if (!v || !v->clip) return 0;
    // Counted in the clip's own frames, not the device's: 0.5 seconds into a 48000 Hz clip gives
    // 24000.
    return FloatToInt(v->time * v->clip->frequency());
}

void AudioSource::OnEnabledStep() {
    // A source without a clip is passed over quietly here, whereas a direct call to Play would
    // warn.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisabledStep() { Stop(); }

// May come after OnDisabledStep has already stopped everything; StopSource then finds no voices
// and does nothing.
void AudioSource::OnRemoved() { Stop(); }

void AudioListener::OnEnabledStep() {
    if (Audio* audio = engine().GetService<Audio>()) audio->ListenerSwitched(*this, true);
}

void AudioListener::OnDisabledStep() {
    if (Audio* audio = engine().GetService<Audio>()) audio->ListenerSwitched(*this, false);
}

// ---- registration ----

void registerMediaTypes(Registry& r) {
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");
    // The input types are registered from here as well, so one call to registerMediaTypes covers
    // both.
    registerInputTypes(r);

    // The sound's measures can be read but not set, because they come from the file's header or
    // from Create.
    r.Class<AudioClip>("Engine.AudioClip", kEngineModule)
        .Field("file", &AudioClip::file)
        .ReadOnlyProperty("length", [](const AudioClip& c) { return c.length(); })
        .ReadOnlyProperty("samples", [](const AudioClip& c) { return c.samples(); })
        .ReadOnlyProperty("channels", [](const AudioClip& c) { return c.channels(); })
        .ReadOnlyProperty("frequency", [](const AudioClip& c) { return c.frequency(); });
    r.Class<AudioSource>("Engine.AudioSource", kEngineModule)
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("bypassEffects", &AudioSource::bypassEffects)
        .Field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .Field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .ReadOnlyProperty("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .ReadOnlyProperty("time", [](const AudioSource& s) { return s.time(); })
        .ReadOnlyProperty("timeSamples", [](const AudioSource& s) { return s.timeSamples(); })
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("Stop", &AudioSource::Stop)
        .Method("PlayOneShot", &AudioSource::PlayOneShot);
    r.Class<AudioListener>("Engine.AudioListener", kEngineModule);

    // The interface skin has no registration of its own; content and blocks
    // pass skins around as engine objects.
    r.Class<gui::GuiSkin>("Engine.GuiSkin", kEngineModule)
        .Field("fontSize", &gui::GuiSkin::fontSize)
        .Field("cursorColor", &gui::GuiSkin::cursorColor);
}

}  // namespace platform
