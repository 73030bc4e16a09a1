/*
 * Checks how sounds start, run, pause and end in the audio service, and how WAV and Ogg headers
 * are read into a format and a length. Small byte writers build sound files in memory, which go
 * straight to the header reader or through a temporary file to a clip. The playback tests use a
 * fixture whose frames last 0.1 s: a test starts sounds on a source, steps the engine, then
 * compares the service's event records and voices with a list worked out by hand. The service
 * tests build their own engine, because they choose the backend and the SDL sound driver before
 * the service is added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

using namespace platform;

namespace {

// Appends the low 16 bits with the low byte first, as WAV and Ogg store numbers; higher bits of v
// are dropped.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so 0x12345678 becomes the bytes 78 56 34 12.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Reads exactly four characters, so a three-letter literal also writes its terminating zero; a
// shorter one would be read past its end.
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A 16-bit WAV file holding a quiet tone; `claimedBytes` overrides the size
// the data chunk states. An odd-sized chunk before the format tests padding.
std::vector<uint8_t> Wav(int channels, int rate, int frames, int64_t claimedBytes = -1) {
    // The samples are built first because the data chunk has to state their size before they
    // appear.
    std::vector<uint8_t> data;
    for (int i = 0; i < frames; ++i) {
        // The cast goes through int16_t because turning a negative double straight into an
        // unsigned type is undefined. A sample of -1000 becomes 0xFC18, its two's complement form.
        auto v = static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1)));
        // Channels are interleaved: one frame is the same sample repeated once per channel, so a
        // frame takes channels * 2 bytes.
        for (int c = 0; c < channels; ++c) Put16(data, v);
    }
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // Holds the place of the RIFF size, which is filled in once the whole length is known.
    Put32(b, 0);
    PutTag(b, "WAVE");
    PutTag(b, "LIST");
    // States 3 although four bytes follow. A reader has to skip the pad byte too, or it looks for
    // the format chunk one byte early.
    Put32(b, 3);
    PutTag(b, "abc");  // three bytes and the pad
    PutTag(b, "fmt ");
    Put32(b, 16);
    // Format 1 is plain PCM. Then come channels, rate, bytes per second, bytes per frame and bits
    // per sample.
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(channels));
    Put32(b, static_cast<uint32_t>(rate));
    Put32(b, static_cast<uint32_t>(rate * channels * 2));
    Put16(b, static_cast<uint32_t>(channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    // The default of -1 means the true size. The parameter is 64 bits wide so that 0xFFFFFFFF
    // stays a positive claim and is not taken for the default.
    Put32(b, claimedBytes >= 0 ? static_cast<uint32_t>(claimedBytes) : static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // The RIFF size leaves out its own tag and size field. With 1600 mono frames the file has 56
    // bytes of headers and 3200 of samples, 3256 in all, so 3248 is written. It follows the real
    // bytes even when the data chunk claims another size.
    uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

// Appends one Ogg page. The sequence number and checksum are left at zero, which suits reading
// headers but not a decoder that verifies checksums. The segment count is a single byte, so body
// may hold at most 65024 bytes.
void OggPage(std::vector<uint8_t>& b, uint32_t serial, uint64_t granule, const std::vector<uint8_t>& body) {
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(0);
    // The granule position is 64 bits, low half first; in Vorbis it counts the frames finished by
    // the end of the page.
    Put32(b, static_cast<uint32_t>(granule));
    Put32(b, static_cast<uint32_t>(granule >> 32));
    Put32(b, serial);
    Put32(b, 0);
    Put32(b, 0);
    std::vector<uint8_t> segments;
    std::size_t left = body.size();
    do {
        // A segment size of 255 says the packet goes on, so a packet must end with a smaller one.
        // A body of 300 bytes gives 255 and 45; one of exactly 255 gives 255 and 0, which is why
        // the loop runs on after a full segment, and runs once for an empty body.
        segments.push_back(static_cast<uint8_t>(std::min<std::size_t>(left, 255)));
        left -= segments.back();
    } while (segments.back() == 255);
    b.push_back(static_cast<uint8_t>(segments.size()));
    b.insert(b.end(), segments.begin(), segments.end());
    b.insert(b.end(), body.begin(), body.end());
}

// Builds a stream whose length can be found only by choosing the right granule: the last valid one
// of stream 5. codec must have at least six characters; another name than the default makes a
// stream that is not Vorbis.
std::vector<uint8_t> Ogg(int channels, int rate, uint64_t frames, const char* codec = "vorbis") {
    // The identification header: type 1, the codec's name, version, channels, rate.
    std::vector<uint8_t> id(30, 0);
    id[0] = 1;
    for (int i = 0; i < 6; ++i) id[static_cast<std::size_t>(1 + i)] = static_cast<uint8_t>(codec[i]);
    // Bytes 7 to 10 hold the version and stay zero, so the channels land at 11 and the rate at 12
    // to 15.
    id[11] = static_cast<uint8_t>(channels);
    for (int i = 0; i < 4; ++i) id[static_cast<std::size_t>(12 + i)] = static_cast<uint8_t>(rate >> (8 * i));
    std::vector<uint8_t> b;
    OggPage(b, 5, 0, id);
    // An earlier page with half the length: a reader that stops at the first sound page would
    // report 11025 frames for a 22050-frame file.
    OggPage(b, 5, frames / 2, std::vector<uint8_t>(300, 7));
    OggPage(b, 9, 999999, std::vector<uint8_t>(10, 7));  // another stream does not count
    OggPage(b, 5, frames, std::vector<uint8_t>(20, 7));
    // All bits set marks a page without a position. Read as a number it would be a huge length, so
    // a reader has to fall back to the page before it.
    OggPage(b, 5, ~uint64_t{0}, std::vector<uint8_t>(5, 7));  // a page where no packet ends
    return b;
}

std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = ::testing::TempDir() + name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned. A failed write goes unnoticed here and shows up as a failed
    // load.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Gives each test a fresh engine with an audio service that records events, plus two clips: one
// that ends within three frames and one that outlasts every test here.
class AudioTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        registerPlatformTypes(Registry::Instance());
        EngineFixture::SetUp();  // 0.1 s per frame
        // The service and both clips need the engine, so this follows the base set-up.
        audio = &engine->AddService<Audio>(*engine);
        beep = Clip("beep", 0.25f);
        music = Clip("music", 10);
    }

    AudioClip* Clip(const std::string& name, float seconds) {
        // At 100 frames a second a sample lasts 10 ms: 0.25 s makes 25 samples and 10 s makes
        // 1000, which keeps positions easy to work out.
        auto c = AudioClip::Create(name, static_cast<int32_t>(seconds * 100), 1, 100);
        // The engine takes ownership, so the pointer returned is valid only as long as the engine
        // keeps the asset.
        return static_cast<AudioClip*>(engine->AddAsset(std::move(c)));
    }

    AudioSource* Source(const std::string& name, AudioClip* clip = nullptr) {
        auto* s = engine->CreateObject(name)->AddComponent<AudioSource>();
        // The clip is set after the component is added, so play-on-awake finds nothing to play and
        // the first record comes from the test's own call.
        s->clip = clip;
        return s;
    }

    // Reduces the records to event and clip name, in the order they were made; times and volumes
    // are checked separately where they matter.
    std::vector<std::pair<AudioEvent, std::string>> Events() const {
        std::vector<std::pair<AudioEvent, std::string>> out;
        for (const auto& r : audio->records()) out.emplace_back(r.event, r.clip);
        return out;
    }

    // Not owned: the engine holds the service and the clips.
    Audio* audio = nullptr;
    AudioClip* beep = nullptr;
    AudioClip* music = nullptr;
};

using E = AudioEvent;

TEST_F(AudioTest, AClipPlaysOnTheRealClockUntilItsEnd) {
    AudioSource* s = Source("Speaker", beep);
    s->volume = 0.8f;
    engine->SetTimeScale(0);  // sound keeps real time
    s->Play();
    ASSERT_EQ(audio->records().size(), 1u);
    EXPECT_EQ(audio->records()[0].event, E::Play);
    EXPECT_EQ(audio->records()[0].source, "Speaker");
    EXPECT_EQ(audio->records()[0].time, 0);
    EXPECT_FLOAT_EQ(audio->records()[0].volume, 0.8f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);

    engine->Step();
    EXPECT_NEAR(s->time(), 0.1, 1e-6);
    // 0.1 s at 100 samples a second.
    EXPECT_EQ(s->timeSamples(), 10);
    engine->Step();
    EXPECT_TRUE(s->isPlaying());
    engine->Step();  // 0.3 s: past the 0.25 s clip
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(Events(), (std::vector<std::pair<E, std::string>>{{E::Play, "beep"}, {E::End, "beep"}}));
    // The end is noticed on a frame, so it is recorded at 0.3 s and not at 0.25 s.
    EXPECT_NEAR(audio->records()[1].time, 0.3, 1e-9);
}

TEST_F(AudioTest, ALoopWrapsPlayRestartsAndStopRewinds) {
    AudioSource* s = Source("Speaker", beep);
    s->loop = true;
    s->pitch = 0.5f;
    s->Play();
    // The expected place is 0.6 * 0.5 - 0.25 = 0.05 s. Wrapping round records no event, as the
    // list below shows.
    engine->Run(6);  // 0.6 s at half speed is 0.3 s into a 0.25 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05, 1e-6);
    EXPECT_TRUE(audio->records()[0].loop);

    // Playing a source that already plays first stops the old voice, hence the Stop record between
    // the two Play records.
    s->Play();  // from the start again
    EXPECT_EQ(s->time(), 0);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Events(), (std::vector<std::pair<E, std::string>>{
                            {E::Play, "beep"}, {E::Stop, "beep"}, {E::Play, "beep"}, {E::Stop, "beep"}}));
    EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithTheSource) {
    AudioSource* s = Source("Speaker", music);
    s->volume = 0.8f;
    s->Play();
    s->PlayOneShot(beep, 0.5f);
    s->PlayOneShot(beep, 0.25f);
    ASSERT_EQ(audio->records().size(), 3u);
    EXPECT_EQ(audio->records()[1].event, E::OneShot);
    // A one-shot's volume is the source's times its own: 0.8 * 0.5 = 0.4, and 0.8 * 0.25 = 0.2 for
    // the next.
    EXPECT_FLOAT_EQ(audio->records()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(audio->records()[2].volume, 0.2f);
    EXPECT_EQ(audio->voices().size(), 3u);

    engine->Run(3);  // the one-shots end, the music plays on
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3, 1e-6);
    EXPECT_EQ(audio->voices().size(), 1u);

    s->PlayOneShot(beep);
    // Stops both the clip and the one-shot still sounding; the one-shot's Stop is recorded first.
    s->Stop();
    EXPECT_EQ(Events(), (std::vector<std::pair<E, std::string>>{{E::Play, "music"},
                                                               {E::OneShot, "beep"},
                                                               {E::OneShot, "beep"},
                                                               {E::End, "beep"},
                                                               {E::End, "beep"},
                                                               {E::OneShot, "beep"},
                                                               {E::Stop, "beep"},
                                                               {E::Stop, "music"}}));
}

TEST_F(AudioTest, PausesHoldThePlaceAndTheGlobalPauseHoldsEverything) {
    AudioSource* s = Source("Speaker", music);
    s->Play();
    engine->Step();
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    engine->Step();
    // The step taken while paused did not move the place.
    EXPECT_NEAR(s->time(), 0.1, 1e-6);
    s->UnPause();
    engine->Step();
    EXPECT_NEAR(s->time(), 0.2, 1e-6);

    audio->SetPaused(true);
    EXPECT_TRUE(audio->paused());
    AudioSource* late = Source("Late", beep);
    // Play is recorded at once even under the global pause, but the voice starts out paused and
    // gets no Pause record of its own. Lifting the pause therefore records UnPause for both
    // sounds.
    late->Play();  // waits for the pause to end
    engine->Run(5);
    EXPECT_NEAR(s->time(), 0.2, 1e-6);
    EXPECT_EQ(late->time(), 0);
    // Voices stand in the order they were started, so index 1 is the late one.
    EXPECT_TRUE(audio->voices()[1].paused);
    audio->SetPaused(false);
    engine->Step();
    EXPECT_NEAR(s->time(), 0.3, 1e-6);
    EXPECT_NEAR(late->time(), 0.1, 1e-6);
    EXPECT_EQ(Events(), (std::vector<std::pair<E, std::string>>{{E::Play, "music"},
                                                               {E::Pause, "music"},
                                                               {E::UnPause, "music"},
                                                               {E::Pause, "music"},
                                                               {E::Play, "beep"},
                                                               {E::UnPause, "music"},
                                                               {E::UnPause, "beep"}}));
}

TEST_F(AudioTest, ADelayedPlayCountsAsPlayingAndStartsLater) {
    AudioSource* s = Source("Speaker", music);
    s->PlayDelayed(0.25f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(audio->records().empty());
    EXPECT_TRUE(audio->voices()[0].waiting);
    // Two frames make 0.2 s, short of the 0.25 s delay; the third reaches 0.3 s and starts the
    // sound. The Play record is made then, not at the call.
    engine->Run(2);
    EXPECT_TRUE(audio->records().empty());
    engine->Step();
    ASSERT_EQ(audio->records().size(), 1u);
    EXPECT_NEAR(audio->records()[0].time, 0.3, 1e-9);
    // The 0.05 s by which the frame overshot the delay is not skipped: the clip starts at its
    // beginning.
    EXPECT_EQ(s->time(), 0);

    // Stopping a sound still waiting leaves nothing to record.
    AudioSource* other = Source("Other", beep);
    other->PlayDelayed(1);
    other->Stop();
    EXPECT_FALSE(other->isPlaying());
    EXPECT_EQ(audio->records().size(), 1u);
}

TEST_F(AudioTest, LoudnessFollowsVolumeMasterMuteAndDistance) {
    AudioSource* s = Source("Speaker", music);
    s->Play();
    // Steps one frame before reading, so that the change just made has reached the voice.
    auto gain = [&] {
        engine->Step();
        return audio->voices().at(0).gain;
    };
    EXPECT_FLOAT_EQ(gain(), 1.0f);
    s->volume = 0.5f;
    audio->SetMasterVolume(0.5f);
    // Volume times master: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(gain(), 0.25f);
    s->volume = 1.5f;  // read as 1
    audio->SetMasterVolume(2);
    // The master volume is limited when set, so the getter already returns 1.
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(gain(), 1.0f);
    s->mute = true;
    EXPECT_FLOAT_EQ(gain(), 0.0f);
    // Muting silences the voice without stopping it.
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;

    SceneObject* ears = engine->CreateObject("Ears");
    ears->AddComponent<AudioListener>();
    ears->transform().SetPosition({0, 0, 0});
    s->gameObject().transform().SetPosition({10, 0, 0});
    // Fully spatial: at a distance of 10 the gain is 0.1, and a source on the positive x side is
    // panned fully right.
    s->spatialBlend = 1;
    EXPECT_FLOAT_EQ(gain(), 0.1f);
    EXPECT_FLOAT_EQ(audio->voices()[0].pan, 1.0f);
    s->spatialBlend = 0.5f;
    // Half of the flat gain and half of the distant one: 0.5 * 1 + 0.5 * 0.1 = 0.55.
    EXPECT_FLOAT_EQ(gain(), 0.55f);
    s->gameObject().transform().SetPosition({-600, 0, 0});
    s->spatialBlend = 1;
    // Falling off as one over the distance would still leave about 0.0017 at 600, so an exact zero
    // shows that hearing stops at some range.
    EXPECT_FLOAT_EQ(gain(), 0.0f);
    EXPECT_FLOAT_EQ(audio->voices()[0].pan, -1.0f);
}

TEST_F(AudioTest, APlayOnAwakeSourcePlaysWhenSwitchedOnAndStopsWhenSwitchedOff) {
    AudioSource* s = Source("Speaker");
    // The clip is in place before the object is switched off and on, so this time play-on-awake
    // has something to play.
    s->clip = beep;
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_EQ(Events(), (std::vector<std::pair<E, std::string>>{{E::Play, "beep"}, {E::Stop, "beep"}}));

    s->Play();
    // The source is still switched off here, yet the warning is about the missing clip. The full
    // list is compared, so neither call may log a second warning.
    s->PlayOneShot(nullptr);
    EXPECT_EQ(log->Messages(LogLevel::Warning), (std::vector<std::string>{
                                                    "AudioSource: the source on [Speaker] is switched off and cannot play.",
                                                    "AudioSource: the source on [Speaker] was given no clip to play once.",
                                                }));
    AudioSource* quiet = Source("Quiet");
    quiet->Play();
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "AudioSource: the source on [Quiet] has no clip to play."));

    // Destroying a playing source ends its sounds.
    AudioSource* gone = Source("Gone", music);
    gone->Play();
    engine->Destroy(&gone->gameObject());
    // The sounds are checked after a frame has passed. A destroyed source records Stop, not End,
    // since its clip was cut short.
    engine->Step();
    EXPECT_TRUE(audio->voices().empty());
    EXPECT_EQ(audio->records().back().event, E::Stop);
}

TEST_F(AudioTest, OnlyTheFirstListenerHears) {
    SceneObject* a = engine->CreateObject("A");
    auto* first = a->AddComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), first);
    SceneObject* b = engine->CreateObject("B");
    auto* second = b->AddComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), first);
    EXPECT_EQ(log->Messages(LogLevel::Warning),
              std::vector<std::string>{"There are 2 audio listeners in the scene; only the first one hears."});
    // Switching the first listener off hands hearing to the next enabled one. With that one
    // destroyed and the first still off, none is left.
    first->SetEnabled(false);
    EXPECT_EQ(audio->listener(), second);
    engine->DestroyNow(b);
    EXPECT_EQ(audio->listener(), nullptr);
}

TEST(AudioService, WithoutASoundDeviceItWarnsAndRecords) {
    registerPlatformTypes(Registry::Instance());
    struct Case {
        const char* driver;  // SDL_AUDIODRIVER, or none
        const char* device;
    };
    // The first case asks for a device that does not exist; the second names an SDL driver that
    // does not exist. Both must fall back to recording with the same single warning.
    const Case cases[] = {{nullptr, "No Such Sound Device"}, {"no-such-driver", ""}};
    for (const Case& c : cases) {
        LogCapture log;
        // SDL reads the variable when sound is opened, so it is set just before the service is
        // added and cleared right after, to keep it from later tests in the same process.
        if (c.driver) setenv("SDL_AUDIODRIVER", c.driver, 1);
        Engine engine;
        AudioSettings settings;
        settings.backend = AudioBackend::Mixer;
        settings.device = c.device;
        Audio& audio = engine.AddService<Audio>(engine, settings);
        if (c.driver) unsetenv("SDL_AUDIODRIVER");
        EXPECT_EQ(audio.backend(), AudioBackend::Recording);
        EXPECT_EQ(log.Messages(LogLevel::Warning),
                  std::vector<std::string>{"Audio: no sound device could be opened; sounds are recorded instead."});

        auto* clip = static_cast<AudioClip*>(engine.AddAsset(AudioClip::Create("beep", 10, 1, 100)));
        auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        s->Play();
        EXPECT_EQ(audio.records().size(), 1u);
    }
}

TEST(AudioService, TheMixerPlaysFilesAtAnyPitch) {
    registerPlatformTypes(Registry::Instance());
    LogCapture log;
    // SDL's dummy driver accepts sound without any hardware, so the mixer's own path can run on a
    // machine without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine engine;
    AudioSettings settings;
    settings.backend = AudioBackend::Mixer;
    Audio& audio = engine.AddService<Audio>(engine, settings);
    unsetenv("SDL_AUDIODRIVER");
    // An SDL built without the dummy driver falls back to recording, and then there is no mixer to
    // test.
    if (audio.backend() != AudioBackend::Mixer) GTEST_SKIP() << "no dummy sound driver";

    auto* clip = engine.AddAsset<AudioClip>("tone");
    // 1600 frames at 8000 a second last 0.2 s; looping keeps the source playing through the steps.
    ASSERT_TRUE(clip->Load(WriteFile("tone.wav", Wav(1, 8000, 1600))));
    auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->pitch = 1.5f;
    s->spatialBlend = 0.5f;
    s->Play();
    s->PlayOneShot(clip, 0.5f);
    engine.Run(5);
    EXPECT_TRUE(s->isPlaying());
    audio.SetPaused(true);
    engine.Step();
    audio.SetPaused(false);
    s->pitch = 0;  // silent, but still playing
    s->Play();
    engine.Step();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // The mixer backend keeps no records, so the checks here are the playing state and a log
    // without errors.
    EXPECT_TRUE(audio.records().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(SoundFileInfo, HeadersGiveFormatAndLength) {
    struct Case {
        std::vector<uint8_t> bytes;
        int channels, frequency;
        int64_t frames;
    };
    const Case cases[] = {
        {Wav(2, 8000, 4000), 2, 8000, 4000},
        {Wav(1, 22050, 100, 0xFFFFFFFF), 1, 22050, 100},  // claims more than it holds
        {Ogg(2, 44100, 22050), 2, 44100, 22050},
    };
    for (const Case& c : cases) {
        std::string error;
        // The message is filled in on failure, so it is shown if a good file is refused.
        auto info = ReadSoundFileInfo(c.bytes, error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_EQ(info->frequency, c.frequency);
        // The second WAV holds 200 bytes of mono 16-bit samples, so 100 frames, whatever its chunk
        // claims. The Ogg file must give 22050, not the other stream's 999999.
        EXPECT_EQ(info->frames, c.frames);
    }

    // Each entry fails at a later or different point: unknown first bytes, a stream of another
    // codec, a page cut off inside its header, a WAV without chunks, and a Vorbis header with zero
    // channels.
    const std::pair<std::vector<uint8_t>, const char*> bad[] = {
        {{'I', 'D', '3', 4, 0, 0, 0, 0, 0, 0, 0, 0}, "not a WAV or Ogg Vorbis file"},
        {Ogg(2, 44100, 100, "OpusHe"), "the Ogg file holds no Vorbis sound"},
        {{'O', 'g', 'g', 'S', 0, 0}, "the Ogg file is damaged"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "the WAV file has no format chunk"},
        {Ogg(0, 44100, 100), "the Vorbis header is invalid"},
    };
    for (const auto& [bytes, message] : bad) {
        std::string error;
        EXPECT_FALSE(ReadSoundFileInfo(bytes, error));
        EXPECT_EQ(error, message);
    }
}

TEST_F(AudioTest, ClipsLoadTheirLengthFromTheFile) {
    auto* clip = engine->AddAsset<AudioClip>("");
    ASSERT_TRUE(clip->Load(WriteFile("half.wav", Wav(2, 8000, 4000))));
    EXPECT_EQ(clip->name(), "half");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Samples are counted per channel: 4000 for this stereo file, and 4000 / 8000 gives the 0.5 s.
    EXPECT_EQ(clip->samples(), 4000);
    EXPECT_EQ(clip->channels(), 2);

    std::string missing = ::testing::TempDir() + "missing.wav";
    EXPECT_FALSE(clip->Load(missing));
    // Two bytes are too few for any known header; the file opens, so the error differs from that
    // of the missing one.
    EXPECT_FALSE(clip->Load(WriteFile("text.wav", {'h', 'i'})));
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"AudioClip: " + missing + ": cannot be opened",
                                        "AudioClip: " + ::testing::TempDir() + "text.wav: not a WAV or Ogg Vorbis file"}));
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);  // a failed load keeps what was there
}

TEST_F(AudioTest, TheClassesAreRegisteredInTheEngineModule) {
    for (const char* name : {"Engine.AudioClip", "Engine.AudioSource", "Engine.AudioListener", "Engine.GuiSkin"}) {
        // A class is looked up by its full name together with its module.
        EXPECT_NE(Registry::Instance().Find(name, kEngineModule), nullptr) << name;
    }
    AudioSource* s = Source("Speaker", beep);
    // The field is set, the method called and the state read by name alone, and each result is
    // compared with what the C++ object shows.
    Registry::SetField(*s, "volume", Variant(0.25f));
    EXPECT_EQ(s->volume, 0.25f);
    ASSERT_TRUE(Registry::Invoke(s, s->GetType(), "Play", {}, false));
    Variant playing = Registry::GetField(*s, "isPlaying");
    // Get returns a null pointer when the variant holds another type, so this must stop the test
    // before the value is read.
    ASSERT_NE(playing.Get<bool>(), nullptr);
    EXPECT_TRUE(*playing.Get<bool>());
}

}  // namespace
