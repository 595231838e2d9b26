/*
 * Drives the mixer with no audio device: the tests make the game's calls and then call Render
 * themselves in the device's place. Calls wait in a queue until Render takes them up, so voices
 * are counted after a render. The clips hold one constant value, which turns an expected sample
 * into a plain product of clip value, volume and AudioMixer::MasterGain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "support/AllocationCounter.h"

using Platform::AudioClip;
using Platform::AudioMixer;

namespace {

// With equal samples throughout, the output level does not depend on the playing position or on
// how samples are interpolated at other pitches.
AudioClip Constant(float value, std::size_t samples, bool loops = false) {
    AudioClip clip;
    clip.name = "Constant";
    clip.samples.assign(samples, value);
    clip.loops = loops;
    return clip;
}

class AudioMixerTest : public ::testing::Test {
protected:
    // Renders frames and returns the left channel, checking that the right one matches.
    std::vector<float> Render(std::size_t frames) {
        // The filler of -9 lies far outside the output range, so a frame that Render leaves
        // unwritten fails the value checks instead of passing as silence.
        std::vector<float> stereo(2 * frames, -9.0f);
        mixer.Render(stereo.data(), frames);
        std::vector<float> left(frames);
        for (std::size_t f = 0; f < frames; ++f) {
            left[f] = stereo[2 * f];
            EXPECT_EQ(stereo[2 * f], stereo[2 * f + 1]);
        }
        return left;
    }

    // The mixer runs at the clips' own rate, so at pitch 1 a frame uses up one sample and 100
    // samples last 100 frames.
    AudioMixer mixer{AudioClip::SampleRate};
};

} // namespace

TEST_F(AudioMixerTest, AnEffectPlaysAtItsVolumeAndPitchThenItsVoiceIsFree) {
    const AudioClip clip = Constant(0.5f, 100);
    mixer.PlayEffect(clip, 0.5f, 1.0f);
    std::vector<float> out = Render(150);
    EXPECT_FLOAT_EQ(out[10], 0.5f * 0.5f * AudioMixer::MasterGain);
    EXPECT_EQ(out[120], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);

    // An octave up it lasts half as long.
    mixer.PlayEffect(clip, 1.0f, 2.0f);
    // At pitch 2 the 100 samples are gone after 50 frames: frame 45 still sounds and frame 55 is
    // silent.
    out = Render(100);
    EXPECT_GT(out[45], 0.0f);
    EXPECT_EQ(out[55], 0.0f);
}

TEST_F(AudioMixerTest, MusicCrossFadesAndLoops) {
    const AudioClip first = Constant(0.4f, 1000, true);
    // The opposite sign makes the cross-fade visible, as the sum moves from plus to minus and
    // passes zero in the middle.
    const AudioClip second = Constant(-0.4f, 1000, true);
    mixer.PlayMusic(&first, 1.0f, 0.0f);
    std::vector<float> out = Render(2500); // past the clip's end: it loops
    EXPECT_FLOAT_EQ(out[2400], 0.4f * AudioMixer::MasterGain);

    const float fade = 0.01f; // 441 frames
    mixer.PlayMusic(&second, 1.0f, fade);
    out = Render(1000);
    EXPECT_NEAR(out[0], 0.4f * AudioMixer::MasterGain, 0.01f);
    // Frame 220 of 441 is half way: 0.4 * 0.5 - 0.4 * 0.5 = 0. A cut from one track to the other
    // would show a full level here.
    EXPECT_NEAR(out[220], 0.0f, 0.01f) << "half way both tracks are at half";
    EXPECT_FLOAT_EQ(out[900], -0.4f * AudioMixer::MasterGain);
    EXPECT_EQ(mixer.ActiveVoices(), 1u) << "the old track is gone once silent";

    mixer.SetMusicVolume(0.5f, 0.0f);
    // The second track is still playing, so half volume gives -0.4 * 0.5 = -0.2 before the master
    // gain.
    EXPECT_FLOAT_EQ(Render(10)[5], -0.2f * AudioMixer::MasterGain);
    // A null clip stops the music, and with no fade its voice is free after the next render.
    mixer.PlayMusic(nullptr, 0.0f, 0.0f);
    EXPECT_EQ(Render(10)[5], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0u);
}

TEST_F(AudioMixerTest, PausedIsSilentAndHoldsItsPlace) {
    const AudioClip clip = Constant(0.5f, 100);
    mixer.PlayEffect(clip, 1.0f, 1.0f);
    Render(60);
    mixer.SetPaused(true);
    // 60 of the 100 samples are used up before the pause. The 500 paused frames use none, so 40
    // remain: after resuming, frame 30 sounds and frame 45 does not.
    EXPECT_EQ(Render(500)[250], 0.0f);
    mixer.SetPaused(false);
    const std::vector<float> out = Render(100);
    EXPECT_GT(out[30], 0.0f) << "the rest of the effect is still to come";
    EXPECT_EQ(out[45], 0.0f);
}

TEST_F(AudioMixerTest, LoopsStopByIdAndTheOutputNeverClips) {
    const AudioClip loud = Constant(1.0f, 50, true);
    mixer.StartLoop(1, loud, 1.0f);
    mixer.StartLoop(2, loud, 1.0f);
    // The unclamped sum is twice the master gain, so this check needs a gain of at least 0.5 to
    // reach full scale.
    EXPECT_FLOAT_EQ(Render(10)[5], 1.0f) << "two full loops sum past full scale and are held there";
    mixer.StopLoop(1, 0.0f);
    EXPECT_FLOAT_EQ(Render(10)[5], AudioMixer::MasterGain);
    EXPECT_EQ(mixer.ActiveVoices(), 1u);
}

TEST_F(AudioMixerTest, BusyVoicesGiveWayToTheNewestAndAFullQueueDropsCalls) {
    const AudioClip clip = Constant(0.01f, 100000);
    for (std::size_t i = 0; i < AudioMixer::MaxVoices + 5; ++i)
        mixer.PlayEffect(clip, 1.0f, 1.0f);
    // The calls take effect in a render, so one frame is enough to start the voices. The clip is
    // far too long for a voice to become free by ending.
    Render(1);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::MaxVoices);

    for (std::size_t i = 0; i < AudioMixer::QueueSize + 10; ++i)
        mixer.SetMusicVolume(1.0f, 0.0f);
    // The render above emptied the queue, so the first QueueSize calls fit and exactly the last 10
    // are dropped.
    EXPECT_EQ(mixer.DroppedCalls(), 10u);
    Render(1);
    mixer.SetMusicVolume(1.0f, 0.0f);
    // The count is a running total: it stays at 10 and does not go back to zero when there is room
    // again.
    EXPECT_EQ(mixer.DroppedCalls(), 10u) << "room again once the device thread drained the queue";
}

TEST_F(AudioMixerTest, RenderAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    const AudioClip effect = Constant(0.1f, 5000);
    const AudioClip music = Constant(0.1f, 5000, true);
    std::vector<float> stereo(2 * 1024);
    Testing::AllocationCounter counter;
    // Clips and the output buffer are made before counting starts, so what is counted comes from
    // the mixer's own calls and Render.
    counter.Start();
    for (int i = 0; i < 50; ++i) {
        mixer.PlayEffect(effect, 1.0f, 1.3f);
        // The track changes after 1024 frames while a fade of 0.05 s takes 2205, so each change
        // after the first falls within a fade that is still running.
        mixer.PlayMusic(i % 2 ? &music : &effect, 1.0f, 0.05f);
        mixer.Render(stereo.data(), 1024);
    }
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
}

// Clips whose samples come later (a bank rendered when first heard) are made on the game thread when
// handed to the mixer, by one render for all of them, and sound as if they had been there all along.
TEST_F(AudioMixerTest, ClipsWithDeferredSamplesAreMadeWhenFirstPlayed) {
    AudioClip effect, loop, music;
    int renders = 0;
    // The three clips share this one object and the function writes to them by reference, so they
    // must outlive its first use.
    const auto deferred = std::make_shared<Platform::DeferredSamples>([&] {
        ++renders;
        effect.samples.assign(100, 0.5f);
        loop.samples.assign(100, 0.25f);
        music.samples.assign(100, 0.125f);
    });
    for (AudioClip* clip : {&effect, &loop, &music})
        clip->deferred = deferred;
    loop.loops = music.loops = true;

    mixer.PlayEffect(effect, 1.0f, 1.0f);
    // Checked before any Render, which shows that the samples are made in PlayEffect and not on
    // the thread that renders.
    EXPECT_EQ(renders, 1);
    EXPECT_FLOAT_EQ(Render(10)[5], 0.5f * AudioMixer::MasterGain);
    mixer.StartLoop(1, loop, 1.0f);
    mixer.PlayMusic(&music, 1.0f, 0.0f);
    // The other two clips were filled by the same run, so playing them does not run the function
    // again.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(loop.Seconds(), 100.0 / AudioClip::SampleRate);
}

// Seconds of a clip whose samples are still to come makes them first.
TEST(AudioClip, ReadyMakesDeferredSamplesOnceWhoeverAsks) {
    AudioClip clip;
    int renders = 0;
    clip.deferred = std::make_shared<Platform::DeferredSamples>([&] {
        ++renders;
        clip.samples.assign(AudioClip::SampleRate / 2, 0.0f);
    });
    // Half a sample rate's worth of samples is 0.5 s; without making them first, the clip would
    // have none to measure.
    EXPECT_EQ(clip.Seconds(), 0.5);
    clip.Ready();
    EXPECT_EQ(renders, 1);
}
