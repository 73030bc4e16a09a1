/*
 * Checks the ten category volumes from their stored text to the sounds that use them. A text under
 * "<profile>.sound" is read into the data asset's volume array, and from there the values go to
 * the engine's master volume, the music source and the updater components. Changing a volume edits
 * the array, while applying also pushes it to the updaters and writes the text back. The block
 * tests drive the same global object through blocks, whose fields must be set before Created()
 * checks them. The listener tests build on the same fixture and step frames to see the listener
 * move.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "cirq/ValueHolders.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "services/AudioBlocks.h"
#include "services/GameGlobal.h"
#include "services/SoundVolumeUpdater.h"
#include "tests/services/ServicesTestUtil.h"

using namespace nyxGame;
using nyxCirqKit::BlockReturn;
using platform::AudioEvent;
using platform::AudioSource;
using platform::LogLevel;
using platform::Vector3;

namespace {

// The character that ends each value in a stored volume text.
const std::string US = "\x1F";

// Puts a separator after the last value too, so splitting the text gives one part more than there
// are values: ten values make eleven parts, nine make ten and eight make nine. The tests on short
// texts depend on this.
std::string Stored(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* p : parts) out += std::string(p) + US;
    return out;
}

// Adds an audio service and an empty settings asset to the key store fixture. Tests reach the
// volumes through `data`, the same object the global one uses, so a write on either side is seen
// on the other.
class VolumesTest : public servicestest::KeyStoreFixture {
protected:
    void SetUp() override {
        // The base must run first, since it provides the engine and the global object used below.
        KeyStoreFixture::SetUp();
        audio = &engine->AddService<platform::Audio>(*engine);
        data = engine->AddAsset<DataAsset>("Settings");
        global->dataAsset = data;
    }

    // Reads the array directly instead of asking the global object. The index is unchecked, so the
    // array must be long enough for the category.
    float Vol(VolumeType t) const { return data->volume[static_cast<std::size_t>(t)]; }
    // A source with an updater of the category on a new object.
    AudioSource* UpdatedSource(const char* name, VolumeType type) {
        platform::SceneObject* o = engine->CreateObject(name);
        // The source goes on before the updater, because the updater picks up its object's source
        // when it is added.
        AudioSource* s = o->AddComponent<AudioSource>();
        o->AddComponent<SoundVolumeUpdater>()->volumeType = type;
        return s;
    }
    // One minute of mono sound: 44100 * 60 samples at 44100 a second. That is far longer than the
    // few frames a test steps, so a clip does not run out during a check.
    platform::AudioClip* Clip(const char* name) {
        return static_cast<platform::AudioClip*>(
            engine->AddAsset(platform::AudioClip::Create(name, 44100 * 60, 1, 44100)));
    }
    // Counts the recorded starts of a clip. A restart adds one and a clip that simply plays on
    // does not, which isPlaying() could not tell apart.
    int PlaysOf(const std::string& clip) const {
        int n = 0;
        for (const auto& r : audio->records()) n += r.event == AudioEvent::Play && r.clip == clip;
        return n;
    }
    // Calls Created() at once, so it suits blocks that need no connected field, or tests of a
    // missing one. A block with a connected field is built by hand, with the field set before
    // Created().
    template <class B> std::shared_ptr<B> Block() {
        auto b = std::make_shared<B>();
        b->Created();
        return b;
    }
    // Line("Play Music", "x") gives "[Audio/Sound (nyxGame)/Play Music] in [//]: x", the form in
    // which a block reports its errors.
    static std::string Line(const std::string& name, const std::string& message) {
        return "[Audio/Sound (nyxGame)/" + name + "] in [//]: " + message;
    }

    platform::Audio* audio = nullptr;
    DataAsset* data = nullptr;
};

// ---- stored volumes ----

TEST_F(VolumesTest, StoredVolumesAreReadPerProfileAndReachListenerAndUpdaters) {
    // A value's place in the text is its category's number: Main is at 0, Effects at 3 and Custom3
    // at 9. Halves, quarters and eighths are exact in a float, so the checks can ask for equality.
    provider->texts["0.sound"] = Stored({"0.5", "1", "1", "0.25", "1", "1", "1", "1", "1", "1"});
    provider->texts["1.sound"] = Stored({"0.75", "1", "1", "0.125", "1", "1", "1", "1", "1", "0.5"});
    AudioSource* effects = UpdatedSource("Fx", VolumeType::Effects);

    global->LoadSoundVolumeSettings();
    EXPECT_EQ(Vol(VolumeType::Main), 0.5f);
    EXPECT_EQ(Vol(VolumeType::Effects), 0.25f);
    EXPECT_EQ(audio->masterVolume(), 0.5f);
    EXPECT_EQ(effects->volume, 0.25f);

    // The index picks the key, here "1.sound", and the load that follows brings in that profile's
    // values.
    global->loadSaveProfileIdx = 1;
    global->LoadSoundVolumeSettings();
    EXPECT_EQ(audio->masterVolume(), 0.75f);
    EXPECT_EQ(effects->volume, 0.125f);
    EXPECT_EQ(Vol(VolumeType::Custom3), 0.5f);
}

TEST_F(VolumesTest, ApplyStoresTheTenVolumesUnderTheActiveProfileAndReadsBackUnchanged) {
    // These values try the number format: 1 is written without a point, 1e-5 as "1E-05", and
    // 0.333333 keeps its six digits.
    data->volume = {1, 0.9f, 0.53f, 0, 0.125f, 1e-5f, 0.333333f, 1, 0.5f, 0.75f};
    global->loadSaveProfileIdx = 2;
    AudioSource* voice = UpdatedSource("Voice", VolumeType::Voice);
    global->ApplySoundVolumeChanges();

    const std::string text = Stored({"1", "0.9", "0.53", "0", "0.125", "1E-05", "0.333333", "1", "0.5", "0.75"});
    EXPECT_EQ(provider->texts["2.sound"], text);
    EXPECT_FALSE(provider->HasKey("0.sound"));
    // Voice is at place 4 and so gets 0.125, which shows that applying reaches the updaters as
    // well as the store.
    EXPECT_EQ(voice->volume, 0.125f);
    EXPECT_EQ(provider->saves, 0);  // permanent only at the provider's next save

    const std::vector<float> before = data->volume;
    // Overwrites all ten volumes first, so the comparison passes only if the load really restores
    // them. Equality holds only if the text form loses no precision.
    data->volume.assign(kVolumeTypeCount, 1.0f);
    global->LoadSoundVolumeSettings();
    EXPECT_EQ(data->volume, before);
}

TEST_F(VolumesTest, StoredValuesOutOfRangeAreClampedAndUnreadableOnesKeepTheirVolume) {
    // 0.6 is the result of none of the readable texts, so finding it afterwards means the volume
    // was kept.
    data->volume.assign(kVolumeTypeCount, 0.6f);
    const struct {
        const char* stored;
        float expected;
    } cases[] = {
        {"1.5", 1.0f},   {"-0.25", 0.0f}, {"Infinity", 1.0f}, {"-Infinity", 0.0f}, {"0.3", 0.3f},
        {"abc", 0.6f},   {"", 0.6f},      {"NaN", 0.6f},      {"0.5.5", 0.6f},
    };
    // More cases than volumes would be cut off by the loop that builds the text, and the checking
    // loop would then index past the array.
    static_assert(std::size(cases) <= kVolumeTypeCount);
    std::string text;
    // Nine cases fill places 0 to 8 and "1" fills the tenth, so the text has enough parts to be
    // accepted. The empty case leaves two separators side by side.
    for (std::size_t i = 0; i < kVolumeTypeCount; ++i) text += (i < std::size(cases) ? cases[i].stored : "1") + US;
    provider->texts["0.sound"] = text;
    global->LoadSoundVolumeSettings();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(data->volume[i], cases[i].expected) << "stored \"" << cases[i].stored << "\"";
    }
}

// The three short texts split into too few parts: an empty text, eight values with a final
// separator (nine parts), and three values without one (three parts). They are refused as a whole,
// so even their readable zeros are not taken over.
TEST_F(VolumesTest, TextsWithFewerThanTenPartsOrNoneChangeNothing) {
    // Differs from the 1.0 held for Main, so a push of the unchanged volumes would show as 1.0
    // here.
    audio->SetMasterVolume(0.8f);
    for (const std::string& text : {std::string(), Stored({"0", "0", "0", "0", "0", "0", "0", "0"}),
                                   std::string("0") + US + "0" + US + "0"}) {
        provider->texts["0.sound"] = text;
        global->LoadSoundVolumeSettings();
        EXPECT_EQ(data->volume, std::vector<float>(kVolumeTypeCount, 1.0f));
        EXPECT_EQ(audio->masterVolume(), 0.8f);  // not even pushed out
    }
    // Nine values and the final separator still make ten parts: the empty tenth keeps its volume.
    provider->texts["0.sound"] = Stored({"0", "0", "0", "0", "0", "0", "0", "0", "0"});
    global->LoadSoundVolumeSettings();
    EXPECT_EQ(Vol(VolumeType::Custom2), 0.0f);
    EXPECT_EQ(Vol(VolumeType::Custom3), 1.0f);
}

TEST_F(VolumesTest, ShortAuthoredVolumeArrayIsFilledUpWithFullVolume) {
    data->volume = {0.5f, 0.25f};
    EXPECT_EQ(global->GetSoundVolume(VolumeType::Music), 1.0f);
    // The missing tenth volume first counts as 1 and then loses 50 percent, giving 0.5. The two
    // authored values stay as they are.
    global->ChangeSoundVolumeBy(VolumeType::Custom3, -50);
    EXPECT_EQ(data->volume, (std::vector<float>{0.5f, 0.25f, 1, 1, 1, 1, 1, 1, 1, 0.5f}));
}

// ---- changing volumes ----

TEST_F(VolumesTest, StepsOfTenGoDownToAlmostNothingAndUpToFull) {
    auto get = Block<nyxGame_Audio_GetVolume>();
    get->type = VolumeType::Ambient;
    for (int i = 1; i <= 10; ++i) {
        global->ChangeSoundVolumeBy(VolumeType::Ambient, -10);
        EXPECT_NEAR(Vol(VolumeType::Ambient), 1.0f - 0.1f * static_cast<float>(i), 1e-5f);
        // The tenth step is checked apart below, because rounding leaves it slightly above zero.
        // In the nine before it the whole percent must come out exactly: 90, 80 and so on down to
        // 10.
        if (i < 10) {
            EXPECT_EQ(get->RunAndGetInt(), 100 - 10 * i) << "step " << i;
        }
    }
    // Single-precision rounding leaves a trace above zero, which reads as 0 percent.
    EXPECT_GT(Vol(VolumeType::Ambient), 0.0f);
    EXPECT_EQ(get->RunAndGetInt(), 0);

    // The sum is clamped to the range 0 to 1, so a large step lands exactly on an end and also
    // clears the rounding trace left by the small steps.
    global->ChangeSoundVolumeBy(VolumeType::Ambient, 250);
    EXPECT_EQ(Vol(VolumeType::Ambient), 1.0f);
    global->ChangeSoundVolumeBy(VolumeType::Ambient, -1000);
    EXPECT_EQ(Vol(VolumeType::Ambient), 0.0f);
}

// 0.53 in single precision is slightly less than 0.53, and times 100 it stays just under 53, so
// cutting off the fraction gives 52. The float block returns the stored value untouched.
TEST_F(VolumesTest, GetVolumeTruncatesTheSinglePrecisionPercent) {
    provider->texts["0.sound"] = Stored({"1", "1", "0.53", "1", "1", "1", "1", "1", "1", "1"});
    global->LoadSoundVolumeSettings();
    auto get = Block<nyxGame_Audio_GetVolume>();
    get->type = VolumeType::GUI;
    EXPECT_EQ(get->RunAndGetInt(), 52);
    auto getFloat = Block<nyxGame_Audio_GetVolumeFloat>();
    getFloat->type = VolumeType::GUI;
    EXPECT_EQ(getFloat->RunAndGetFloat(), 0.53f);
}

TEST_F(VolumesTest, OnlyMainAndMusicAreHeardAtOnceOtherCategoriesWaitForTheUpdaters) {
    AudioSource* effects = UpdatedSource("Fx", VolumeType::Effects);
    // Music must be started first, as this is what makes the music source whose volume is checked.
    global->PlayMusic(Clip("theme"), false);
    AudioSource* music = GameGlobal::musicSource.Get();
    ASSERT_NE(music, nullptr);

    global->ChangeSoundVolumeBy(VolumeType::Main, -40);
    global->ChangeSoundVolumeBy(VolumeType::Music, -70);
    global->ChangeSoundVolumeBy(VolumeType::Effects, -50);
    // The results for Main and Music are compared with a small tolerance, since 1 - 0.4 and 1 -
    // 0.7 need not round to the nearest float of 0.6 and 0.3. The 0.5 of Effects is exact.
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_EQ(effects->volume, 1.0f);
    EXPECT_TRUE(provider->texts.empty());

    // Hands the volumes to the updaters but stores nothing. Storing takes ApplySoundVolumeChanges.
    global->UpdateAudioVolumes();
    EXPECT_EQ(effects->volume, 0.5f);
    EXPECT_TRUE(provider->texts.empty());
}

TEST_F(VolumesTest, ChangeAndApplyBlocksStoreTheChangeAndAMissingAmountIsAnError) {
    AudioSource* gui = UpdatedSource("Gui", VolumeType::GUI);
    auto change = std::make_shared<nyxGame_Audio_ChangeVolume>();
    auto amount = std::make_shared<nyxCirqKit::Int_Value>();
    amount->value = -25;
    change->type = VolumeType::GUI;
    // The field gets a plain pointer, so `amount` remains the owner and has to outlive the block's
    // runs.
    change->amount = amount.get();
    change->Created();
    ASSERT_TRUE(change->blockIsValid);
    EXPECT_FALSE(change->stopAllOnError);
    // Takes 25 percent off the held volume, while the source stays at 1. The apply block then
    // brings 0.75 to the source and the store.
    EXPECT_EQ(change->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(gui->volume, 1.0f);
    EXPECT_EQ(Block<nyxGame_Audio_ApplyVolumeChanges>()->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(gui->volume, 0.75f);
    EXPECT_EQ(provider->texts["0.sound"], Stored({"1", "1", "0.75", "1", "1", "1", "1", "1", "1", "1"}));

    auto noAmount = Block<nyxGame_Audio_ChangeVolume>();
    EXPECT_FALSE(noAmount->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Change Volume", "You need to specify an amount.")));
}

TEST_F(VolumesTest, UnknownCategoryIsReportedAndChangesNothing) {
    // The categories run from 0 to 9, so 10 is the first number past the end.
    const auto bad = static_cast<VolumeType>(10);
    global->ChangeSoundVolumeBy(bad, -50);
    EXPECT_EQ(global->GetSoundVolume(bad), 0.0f);
    EXPECT_EQ(data->volume, std::vector<float>(kVolumeTypeCount, 1.0f));
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "There is no sound volume type 10."));
}

// ---- the volume updater ----

TEST_F(VolumesTest, UpdaterTakesItsObjectsSourceAndSetsItOnTheSecondFrame) {
    data->volume[static_cast<std::size_t>(VolumeType::Voice)] = 0.4f;
    AudioSource* voice = UpdatedSource("Voice", VolumeType::Voice);
    auto* updater = voice->gameObject().GetComponent<SoundVolumeUpdater>();
    EXPECT_EQ(updater->audioSource.Get(), voice);
    Frames(1);
    EXPECT_EQ(voice->volume, 1.0f);
    Frames(1);
    EXPECT_EQ(voice->volume, 0.4f);

    // A source set on the updater is kept; the updater of a source-less object does nothing.
    platform::SceneObject* bare = engine->CreateObject("Bare");
    auto* lone = bare->AddComponent<SoundVolumeUpdater>();
    EXPECT_FALSE(lone->audioSource);
    // Without a source the call must simply return.
    lone->UpdateVolume();
    lone->audioSource = voice;
    // Main is still at 1 while the source stands at 0.4, so reading 1 afterwards proves the write
    // went to a source on another object.
    lone->volumeType = VolumeType::Main;
    lone->UpdateVolume();
    EXPECT_EQ(voice->volume, 1.0f);
}

// ---- music ----

TEST_F(VolumesTest, MusicLoopsOnTheGlobalObjectAtTheMusicVolume) {
    data->volume[static_cast<std::size_t>(VolumeType::Music)] = 0.7f;
    platform::AudioClip* theme = Clip("theme");
    global->PlayMusic(theme, true);
    AudioSource* music = GameGlobal::musicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(&music->gameObject(), &global->gameObject());
    EXPECT_FALSE(music->playOnAwake);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->bypassEffects && music->bypassListenerEffects && music->bypassReverbZones);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip.Get(), theme);
    EXPECT_EQ(music->volume, 0.7f);
    EXPECT_EQ(PlaysOf("theme"), 1);

    // Time has to pass first. At time zero, a track that plays on and one that starts again would
    // look the same.
    Frames(3);
    const float playedFor = music->time();
    EXPECT_GT(playedFor, 0.0f);
    // The second argument decides what happens when the same clip is already playing: true lets it
    // go on, false starts it again from zero.
    global->PlayMusic(theme, true);  // already playing: goes on
    EXPECT_EQ(PlaysOf("theme"), 1);
    EXPECT_EQ(music->time(), playedFor);
    global->PlayMusic(theme, false);  // restarts
    EXPECT_EQ(PlaysOf("theme"), 2);
    EXPECT_EQ(music->time(), 0.0f);

    global->PlayMusic(Clip("battle"), true);  // another clip always replaces it
    EXPECT_EQ(PlaysOf("battle"), 1);
    EXPECT_EQ(GameGlobal::musicSource.Get(), music);
    // Changing tracks reuses the one source instead of adding another to the global object.
    EXPECT_EQ(global->gameObject().GetComponents<AudioSource>().size(), 1u);

    global->StopMusic();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(VolumesTest, MusicWithoutAClipLogsAndLeavesTheTrackAlone) {
    global->PlayMusic(nullptr, true);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "You did not specify any music clip to play."));
    ASSERT_NE(GameGlobal::musicSource.Get(), nullptr);  // made all the same

    global->PlayMusic(Clip("theme"), false);
    // The second argument false would restart a clip, but a null clip is refused before that and
    // the theme plays on.
    global->PlayMusic(nullptr, false);
    EXPECT_TRUE(GameGlobal::musicSource->isPlaying());
    EXPECT_EQ(GameGlobal::musicSource->clip->name(), "theme");
    global->StopMusic();
    global->StopMusic();  // harmless when stopped
}

// The clip is checked twice. Created() reports a field that is not connected, and Run() reports a
// connected field whose value is no audio clip.
TEST_F(VolumesTest, PlayMusicBlockChecksItsClip) {
    auto none = Block<nyxGame_Audio_PlayMusic>();
    EXPECT_FALSE(none->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Play Music", "The music clip must be set.")));

    auto holder = std::make_shared<nyxCirqKit::AssetObject_Value>();
    auto play = std::make_shared<nyxGame_Audio_PlayMusic>();
    play->clip = holder.get();
    play->Created();
    ASSERT_TRUE(play->blockIsValid);
    // The value is changed after Created() and is looked at when the block runs, so the wrong
    // asset type shows up there.
    holder->value = engine->AddAsset<DataAsset>("Not a clip");
    EXPECT_EQ(play->Run(BlockReturn::OK), BlockReturn::Error);
    EXPECT_TRUE(log->Contains(LogLevel::Error, Line("Play Music", "The music clip is invalid.")));
    EXPECT_FALSE(play->blockIsValid);

    // The failed run left the first block marked invalid, so the good case needs a new one.
    auto good = std::make_shared<nyxGame_Audio_PlayMusic>();
    good->clip = holder.get();
    good->Created();
    holder->value = Clip("theme");
    EXPECT_EQ(good->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(PlaysOf("theme"), 1);
    EXPECT_EQ(Block<nyxGame_Audio_StopMusic>()->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(GameGlobal::musicSource->isPlaying());
}

// ---- the listener ----

class ListenerTest : public VolumesTest {
protected:
    // Builds the listener by hand as a child of the global object and fills both references to it:
    // the object to move and the static component. The target starts away from the origin, so
    // following it can be seen.
    void SetUp() override {
        VolumesTest::SetUp();
        platform::SceneObject* o = engine->CreateObject("Audio Listener");
        o->SetParent(&global->gameObject(), false);
        global->audioListenerTr = o;
        GameGlobal::audioListener = o->AddComponent<platform::AudioListener>();
        target = engine->CreateObject("Hero");
        target->transform().SetPosition(Vector3(3, 0, 4));
    }
    Vector3 ListenerAt() const { return global->audioListenerTr->transform().position(); }
    platform::SceneObject* target = nullptr;
};

TEST_F(ListenerTest, ListenerFollowsItsTargetEveryFrameAndGoesHomeWithoutOne) {
    global->SetAudioListenerFollow(target);
    Frames(1);
    EXPECT_EQ(ListenerAt(), Vector3(3, 0, 4));
    // Moving the target between frames shows that its position is read again each time and not
    // kept from the first call.
    target->transform().SetPosition(Vector3(-1, 2, 5));
    Frames(1);
    EXPECT_EQ(ListenerAt(), Vector3(-1, 2, 5));

    auto follow = Block<nyxGame_Audio_Follow>();  // empty target field
    // An empty field clears the target and sends the listener to its home position at once, before
    // another frame is stepped.
    EXPECT_EQ(follow->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(global->audioListenerFollowTarget);
    EXPECT_EQ(ListenerAt(), Vector3(0, 0, 0));
    target->transform().SetPosition(Vector3(9, 9, 9));
    Frames(1);
    EXPECT_EQ(ListenerAt(), Vector3(0, 0, 0));
}

// Losing the target by destruction differs from clearing it: an empty field sends the listener
// home, whereas a destroyed target leaves it at its last place.
TEST_F(ListenerTest, FollowBlockTakesTheObjectOfItsField) {
    auto holder = std::make_shared<nyxCirqKit::WorldObject_Value>();
    holder->value = target;
    auto follow = std::make_shared<nyxGame_Audio_Follow>();
    follow->target = holder.get();
    follow->Created();
    follow->Run(BlockReturn::OK);
    Frames(1);
    EXPECT_EQ(ListenerAt(), Vector3(3, 0, 4));
    // A destroyed target counts as none: the listener stays where it was.
    engine->DestroyNow(target);
    Frames(1);
    EXPECT_EQ(ListenerAt(), Vector3(3, 0, 4));
}

TEST_F(ListenerTest, WithoutAListenerFollowingDoesNothing) {
    GameGlobal::audioListener = nullptr;
    // Position (1, 1, 1) is neither the target's place (3, 0, 4) nor home (0, 0, 0), so a move by
    // either call would show.
    global->audioListenerTr->transform().SetPosition(Vector3(1, 1, 1));
    global->SetAudioListenerFollow(target);
    EXPECT_FALSE(global->audioListenerFollowTarget);
    global->SetAudioListenerFollow(nullptr);
    EXPECT_EQ(ListenerAt(), Vector3(1, 1, 1));
}

}  // namespace
