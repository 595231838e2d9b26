/*
 * Checks the sound bank and its switches through a recording backend, which notes the calls it
 * gets. Tests act on Audio and then read the newest event with Last, or compare Total before and
 * after to show that a call was held back. Time comes from the member now, moved by hand, so rules
 * about intervals give the same result on any machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/RecordingHaptics.h"
#include "platform/base/Error.h"

using Platform::Audio;
using Platform::AudioClip;
using Platform::RecordingAudioBackend;
using Kind = RecordingAudioBackend::Kind;

namespace {

std::shared_ptr<const AudioClip> Clip(std::string name, bool loops = false) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(100, 0.1f);
    clip->loops = loops;
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        // Tick is a one-shot and Wind a loop. The two tracks have different base volumes, 0.5 and
        // 0.8, so a recorded volume shows which one was used.
        audio.AddEffect(Clip("Tick"));
        audio.AddEffect(Clip("Wind", true));
        audio.AddMusic(Clip("Calm", true), 0.5f);
        audio.AddMusic(Clip("Lively", true), 0.8f);
    }
    RecordingAudioBackend& Recorder() { return *audio.Recorder(); }
    // At least one call must have been recorded before this is used, since back() on an empty list
    // is undefined.
    RecordingAudioBackend::Event Last() { return Recorder().Events().back(); }

    // Declared before audio, whose clock reads it: members are initialised in order of
    // declaration.
    double now = 0.0;
    Audio audio{[this] { return now; }};
};

} // namespace

TEST_F(AudioTest, TheSwitchesSilenceEffectsLoopsAndMusic) {
    EXPECT_TRUE(audio.Play("Tick", 0.5f, 1.5f));
    EXPECT_EQ(Last().Name(), "Tick");
    EXPECT_FLOAT_EQ(Last().volume, 0.5f);
    EXPECT_FLOAT_EQ(Last().pitch, 1.5f);
    audio.StartLoop("Wind");
    audio.PlayMusic("Calm");

    const std::size_t before = Recorder().Total();
    audio.SetSoundEnabled(false);
    EXPECT_EQ(Last().kind, Kind::LoopStop) << "a running loop ends with the sound";
    EXPECT_FALSE(audio.Play("Tick"));
    audio.StartLoop("Wind");
    // The one added event is the loop's stop. The refused Tick and Wind send nothing to the
    // backend.
    EXPECT_EQ(Recorder().Total(), before + 1);

    audio.SetMusicEnabled(false);
    EXPECT_EQ(Last().kind, Kind::Music);
    EXPECT_EQ(Last().clip, nullptr);
    audio.PlayMusic("Lively");
    EXPECT_EQ(audio.Music(), "Lively") << "the choice is kept while music is off";
    EXPECT_EQ(Last().clip, nullptr) << "but not heard";
    audio.SetMusicEnabled(true);
    // Lively was chosen while music was off, so switching it on must start that track at its own
    // volume and not go back to Calm.
    EXPECT_EQ(Last().Name(), "Lively");
    EXPECT_FLOAT_EQ(Last().volume, 0.8f);
}

TEST_F(AudioTest, MusicCrossFadesOnceAndDucks) {
    audio.PlayMusic("Calm", 2.0f);
    EXPECT_EQ(Last().Name(), "Calm");
    EXPECT_FLOAT_EQ(Last().fadeSeconds, 2.0f);
    const std::size_t calls = Recorder().Total();
    audio.PlayMusic("Calm");
    // Asking for the track that is already playing must not reach the backend, or the music would
    // start over.
    EXPECT_EQ(Recorder().Total(), calls) << "the chosen track plays on";

    audio.SetMusicDucked(true);
    EXPECT_EQ(Last().kind, Kind::MusicVolume);
    EXPECT_FLOAT_EQ(Last().volume, 0.5f * Audio::DuckedMusicLevel);
    audio.PlayMusic("Lively");
    // Ducking belongs to the music as a whole and not to one track, so a track started while
    // ducked begins at the lowered level.
    EXPECT_FLOAT_EQ(Last().volume, 0.8f * Audio::DuckedMusicLevel);
    audio.SetMusicDucked(false);
    EXPECT_FLOAT_EQ(Last().volume, 0.8f);
    audio.StopMusic();
    EXPECT_EQ(Last().clip, nullptr);
    EXPECT_EQ(audio.Music(), "");
}

TEST_F(AudioTest, RulesSpreadLimitAndRaiseThePitch) {
    Audio::EffectRules spread;
    spread.pitchSpread = 2.0f;
    audio.AddEffect(Clip("Tap"), spread);
    std::set<float> pitches;
    for (int i = 0; i < 50; ++i) {
        audio.Play("Tap");
        // Turns a pitch ratio back into semitones: a ratio of 2 is 12 semitones, and the limit of
        // 2 semitones is a ratio of about 1.12.
        const float semitones = 12.0f * std::log2(Last().pitch);
        EXPECT_LE(std::fabs(semitones), 2.0001f);
        pitches.insert(Last().pitch);
    }
    EXPECT_GT(pitches.size(), 40u) << "a fast thumb does not hear one note";

    Audio::EffectRules limited;
    limited.minInterval = 0.25f;
    audio.AddEffect(Clip("Coin"), limited);
    int played = 0;
    // At 60 frames a second the interval is 15 frames, so plays fall at 0, 0.25 and so on up to
    // 1.75 s, which makes 8. Ending just short of 2 s keeps out a ninth.
    for (now = 0.0; now < 1.999; now += 1.0 / 60.0)
        played += audio.Play("Coin") ? 1 : 0;
    EXPECT_EQ(played, 8) << "four a second";

    Audio::EffectRules rising;
    rising.riseSemitones = 1.0f;
    rising.riseWindow = 0.5f;
    rising.riseSteps = 3;
    audio.AddEffect(Clip("Pickup"), rising);
    const struct {
        double at;
        float semitones;
    } cases[] = {{10.0, 0}, {10.2, 1}, {10.4, 2}, {10.6, 3}, {10.8, 3}, {12.0, 0}, {12.3, 1}};
    for (const auto& c : cases) {
        now = c.at;
        audio.Play("Pickup");
        EXPECT_NEAR(12.0f * std::log2(Last().pitch), c.semitones, 1e-4) << "at " << c.at;
    }
}

TEST_F(AudioTest, TheBankRefusesUnknownAndRepeatedNames) {
    EXPECT_THROW(audio.Play("Nope"), Platform::Error);
    EXPECT_THROW(audio.PlayMusic("Tick"), Platform::Error);
    // Calm is already a music track, so effects and music share one set of names.
    EXPECT_THROW(audio.AddEffect(Clip("Calm")), Platform::Error);
    EXPECT_THROW(audio.SetBackend(nullptr), Platform::Error);
    EXPECT_TRUE(audio.Has("Lively"));
}

TEST_F(AudioTest, ANewBackendTakesOverMusicLoopsAndPause) {
    audio.PlayMusic("Calm");
    audio.StartLoop("Wind");
    audio.SetPaused(true);
    audio.SetBackend(std::make_unique<RecordingAudioBackend>());
    // Recorder now refers to the new backend, which starts with no events, so these three are
    // exactly what was handed over.
    const std::vector<RecordingAudioBackend::Event> events = Recorder().Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::LoopStart);
    // The pause comes before the music, and the single Resume below is enough to lift it.
    EXPECT_EQ(events[1].kind, Kind::Pause);
    EXPECT_EQ(events[2].Name(), "Calm");
    audio.SetPaused(false);
    EXPECT_EQ(Last().kind, Kind::Resume);
}

TEST_F(AudioTest, VibrationFollowsItsSwitch) {
    auto haptics = std::make_unique<Platform::RecordingHaptics>();
    // The motor is read through this reference after ownership moves to audio; moving the unique
    // pointer leaves the object where it is.
    const Platform::RecordingHaptics& motor = *haptics;
    audio.Vibrate(0.5f, 0.1f); // no motor: nothing
    audio.SetHaptics(std::move(haptics));
    audio.Vibrate(3.0f, 0.1f);
    // A count of one shows that the call made before there was a motor was dropped and not saved
    // for later. The strength of 3 was brought down to 1.
    EXPECT_EQ(motor.Rumbles(), 1u);
    EXPECT_FLOAT_EQ(motor.LastStrength(), 1.0f);
    audio.SetVibrationEnabled(false);
    audio.Vibrate(0.5f, 0.1f);
    EXPECT_EQ(motor.Rumbles(), 1u);
}

TEST_F(AudioTest, TheRecorderKeepsTheLatestCallsWithinItsCapacity) {
    for (std::size_t i = 0; i < RecordingAudioBackend::Capacity + 7; ++i)
        audio.Play("Tick", static_cast<float>(i));
    EXPECT_EQ(Recorder().Total(), RecordingAudioBackend::Capacity + 7);
    const std::vector<RecordingAudioBackend::Event> events = Recorder().Events();
    ASSERT_EQ(events.size(), RecordingAudioBackend::Capacity);
    // Calls 0 to 6 were pushed out, which leaves 7 as the oldest, and the events come back from
    // oldest to newest.
    EXPECT_FLOAT_EQ(events.front().volume, 7.0f);
    EXPECT_FLOAT_EQ(events.back().volume, static_cast<float>(RecordingAudioBackend::Capacity + 6));
}
