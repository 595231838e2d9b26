/*
 * Plays whole game sessions against a recording audio backend and checks which sounds, tracks and
 * levels were asked for. The fixture writes a save, starts a HUD session on it and reads the
 * backend's event list, while the race and determinism tests step a Session directly. Event counts
 * add up over a session unless the recorder is cleared, so the order of taps and checks matters.
 * The sound bank tests render the clips themselves, measure their loudness and compare them with
 * the clips the engine hands to the backend.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "content/audio/Loudness.h"
#include "content/audio/SoundBank.h"
#include "flow/GameMain.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/io/DataFolder.h"
#include "services/GameAudio.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"
#include "ui/main/UIMain.h"

using MyGame::GameAudio;
using Platform::RecordingAudioBackend;
using Sound = GameAudio::Sound;
using Kind = RecordingAudioBackend::Kind;

namespace {

class GameAudioTest : public ::testing::Test {
protected:
    // The data folder override is static state that would outlast the test, so it is reset here
    // for the next one.
    ~GameAudioTest() override { Platform::DataFolder::SetOverride({}); }

    Platform::Audio& Audio() { return hud->session->Engine().Audio(); }
    RecordingAudioBackend& Recorder() { return *Audio().Recorder(); }
    std::size_t Count(std::string_view name) { return Recorder().EffectCount(name); }
    // The level of the last music call of that kind, or -1.
    float LastMusicVolume() {
        float volume = -1.0f;
        for (const RecordingAudioBackend::Event& event : Recorder().Events())
            if (event.kind == Kind::Music || event.kind == Kind::MusicVolume)
                volume = event.volume;
        return volume;
    }
    // Changes of level alone are skipped, so ducking the music does not alter the answer; it is
    // empty when no track was started.
    std::string_view LastTrack() {
        std::string_view track;
        for (const RecordingAudioBackend::Event& event : Recorder().Events())
            if (event.kind == Kind::Music)
                track = event.Name();
        return track;
    }
    // The save must be on disk before the session is made, as the session starts from that folder.
    // ASSERT_TRUE needs a function returning void, which is why the accessors are used only after
    // this has run.
    void Start(const Testing::MainHudSession::Save& save) {
        Testing::MainHudSession::WriteSave(dir, save);
        hud = std::make_unique<Testing::MainHudSession>(dir);
        ASSERT_TRUE(hud->RunUntil([] { return MyGame::UIMain::HasInstance(); }, 5.0));
        hud->Run(0.1);
    }

    // Declared before hud, so it is destroyed after it and the folder outlives the session using
    // it.
    Testing::TempDir dir;
    std::unique_ptr<Testing::MainHudSession> hud;
};

} // namespace

TEST_F(GameAudioTest, AScriptedSessionPlaysTheMainModesSounds) {
    Testing::MainHudSession::Save save;
    save.money = 1000;
    // Starting at 530 leaves 22 to go, which lets the level end within the 15 seconds waited for
    // below.
    save.levelDistance = 530.0f; // the first road is 552 long
    Start(save);
    EXPECT_EQ(LastTrack(), Sound::MainMusic);

    // Eight taps 0.125 s apart make one second of tapping, the span the coin limits below rely on.
    for (int i = 0; i < 8; ++i) {
        hud->TapBackground();
        hud->Run(0.125);
    }
    EXPECT_EQ(Count(Sound::Tap), 8u);
    // A set keeps distinct pitches only: eight taps must give at least seven, so one repeat is
    // tolerated.
    std::set<float> pitches;
    float tapVolume = 0.0f, coinVolume = 0.0f;
    for (const RecordingAudioBackend::Event& event : Recorder().Events()) {
        if (event.Name() == Sound::Tap) {
            pitches.insert(event.pitch);
            tapVolume = event.volume;
        }
        if (event.Name() == Sound::Coin)
            coinVolume = event.volume;
    }
    EXPECT_GE(pitches.size(), 7u) << "taps vary in pitch";
    // Income comes every 0.33 s while tapping: a soft coin for each, never more than four a second.
    EXPECT_GE(Count(Sound::Coin), 2u);
    EXPECT_LE(Count(Sound::Coin), 4u);
    EXPECT_LT(coinVolume, tapVolume);

    hud->Tap("NextTrailBuyButton");
    EXPECT_EQ(Count(Sound::Purchase), 1u);
    // The count is cumulative, so staying at 1 shows that the refused purchase made no sound.
    hud->Tap("NextTrailBuyButton"); // the third trail costs more than is left: no chime
    EXPECT_EQ(Count(Sound::Purchase), 1u);
    hud->Tap("BagButton");
    hud->Run(0.5);
    hud->Tap("BagCloseButton");
    EXPECT_EQ(Count(Sound::BagOpen), 1u);
    EXPECT_EQ(Count(Sound::BagClose), 1u);

    ASSERT_TRUE(hud->RunUntil([] { return MyGame::UIMain::Instance().LevelCompleteShown(); }, 15.0));
    EXPECT_EQ(Count(Sound::Confetti), 1u);
    EXPECT_EQ(Count(Sound::LevelComplete), 1u);
    EXPECT_TRUE(Audio().MusicDucked());
    // The product is 0.2, so the last level sent to the backend must lie below that.
    EXPECT_LT(LastMusicVolume(), 0.4f * 0.5f) << "quieter under the level-complete screen";

    hud->Run(3.0); // the next button fades in
    hud->Tap("NextButton");
    EXPECT_GE(Count(Sound::Button), 1u);
    // HasInstance is asked first, so Instance is not called while there is no main screen between
    // the two levels.
    ASSERT_TRUE(hud->RunUntil(
        [] { return MyGame::UIMain::HasInstance() && !MyGame::UIMain::Instance().LevelCompleteShown(); },
        5.0));
    hud->Run(0.1);
    EXPECT_FALSE(Audio().MusicDucked());
    EXPECT_EQ(Audio().Music(), Sound::MainMusic);
}

// The keen player of --auto-buy races once the race button opens, steering to the items and claiming.
TEST(GameAudioRaceTest, ARaceHasItsMusicCountdownPickupsRushWindLandingFanfareAndCoins) {
    Testing::TempDir dir;
    Testing::MainHudSession::Save save;
    save.trailLevel = 3;
    save.selectedTrail = 3;
    Testing::MainHudSession::WriteSave(dir, save);
    Session::Options options;
    options.dataDir = dir.Path();
    options.seed = 5;
    options.autoBuy = true;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    // Each check guards the next: the state is read only once a GameMain exists and has a state.
    const auto inState = [](MyGame::GameMain::States state) {
        return MyGame::GameMain::HasInstance() && MyGame::GameMain::Instance().HasState() &&
               MyGame::GameMain::Instance().State() == state;
    };
    // Steps at 60 per second, so 60.0 allows 3600 steps. The condition is tested before each step
    // and once more on return, so it can run twice after coming true and must tolerate that.
    const auto stepUntil = [&session](auto done, double seconds) {
        for (long long i = 0; i < static_cast<long long>(seconds * 60.0) && !done(); ++i)
            session.Step();
        return done();
    };
    ASSERT_TRUE(stepUntil([&] { return inState(MyGame::GameMain::States::Competition); }, 60.0));
    Platform::Audio& audio = session.Engine().Audio();
    EXPECT_EQ(audio.Music(), Sound::RaceMusic);
    RecordingAudioBackend& recorder = *audio.Recorder();
    // Drops what the main mode recorded, so that the exact counts below belong to the race and its
    // return.
    recorder.Clear();

    std::vector<float> pickupPitches;
    bool ducked = false;
    // Index of the first event not yet looked at. It keeps a pickup from being added twice,
    // although the whole list is fetched again on every poll.
    std::size_t seen = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            const std::vector<RecordingAudioBackend::Event> events = recorder.Events();
            for (; seen < events.size(); ++seen)
                if (events[seen].Name() == Sound::ItemPickup)
                    pickupPitches.push_back(events[seen].pitch);
            // Latched, because the music need not be ducked any more when the loop ends.
            ducked = ducked || audio.MusicDucked();
            return inState(MyGame::GameMain::States::Main);
        },
        120.0));
    // The exact counts and the running index hold only if the recorder kept every event, so the
    // total must stay below its capacity.
    ASSERT_LT(recorder.Total(), RecordingAudioBackend::Capacity);

    EXPECT_EQ(recorder.EffectCount(Sound::CountdownBeep), 3u);
    EXPECT_EQ(recorder.EffectCount(Sound::CountdownGo), 1u);
    EXPECT_GE(pickupPitches.size(), 2u);
    // One rise between neighbouring pickups is enough; the pitch may also fall.
    bool climbed = false;
    for (std::size_t i = 1; i < pickupPitches.size(); ++i)
        climbed = climbed || pickupPitches[i] > pickupPitches[i - 1];
    EXPECT_TRUE(climbed) << "quick pickups climb in pitch";
    std::size_t windStarts = 0, windStops = 0;
    for (const RecordingAudioBackend::Event& event : recorder.Events()) {
        windStarts += event.kind == Kind::LoopStart && event.Name() == Sound::Wind ? 1 : 0;
        // Stops are counted whatever their name, so another loop ending during the race would fail
        // the check too.
        windStops += event.kind == Kind::LoopStop ? 1 : 0;
    }
    EXPECT_EQ(windStarts, 1u) << "the player's flight only";
    EXPECT_EQ(windStops, 1u);
    for (const std::string_view name :
         {Sound::Rush, Sound::Landing, Sound::ResultsFanfare, Sound::ClaimCoins})
        EXPECT_EQ(recorder.EffectCount(name), 1u) << name;
    EXPECT_TRUE(ducked) << "quieter under the results";
    // The main mode has only just been reached; one more step is given before its music and level
    // are checked.
    session.Step();
    EXPECT_EQ(audio.Music(), Sound::MainMusic);
    EXPECT_FALSE(audio.MusicDucked());
    session.Quit();
    // There is no fixture destructor here, so the override is reset by hand.
    Platform::DataFolder::SetOverride({});
}

// Sound has its own random draws: switching everything off changes nothing in the game.
TEST(GameAudioDeterminismTest, TheGameRunsTheSameWithSoundOnAndOff) {
    nlohmann::ordered_json reports[2];
    for (int silent = 0; silent < 2; ++silent) {
        // Made anew for each run, so the second does not continue from the first one's save.
        Testing::TempDir dir;
        if (silent)
            dir.Write("Settings.json", R"({"Sound":0,"Music":0,"Vibration":0})");
        Session::Options options;
        options.dataDir = dir.Path();
        options.seed = 3;
        options.tapsPerSecond = 4.0;
        options.autoBuy = true;
        Session session(options, std::make_unique<MyGame::StreaklineGame>());
        session.Boot();
        // 60 * 150 = 9000 steps, or 150 seconds of play at 60 steps per second.
        for (int i = 0; i < 60 * 150; ++i)
            session.Step();
        EXPECT_EQ(session.Engine().Audio().SoundEnabled(), !silent);
        session.Quit();
        reports[silent] = session.Report();
        Platform::DataFolder::SetOverride({});
    }
    // The reports are compared as text, so the order of their keys counts as well as the values.
    EXPECT_EQ(reports[0].dump(), reports[1].dump());
    EXPECT_GE(reports[0]["progress"]["MapLevel"].get<int>(), 2) << "the run passed a level end";
}

TEST(SoundBankTest, EveryHookNamesASoundOfTheBankAndEverySoundIsAudible) {
    const std::vector<MyGame::SoundBank::Entry> bank = MyGame::SoundBank::Render();
    const std::string_view names[] = {
        Sound::Tap,        Sound::Coin,          Sound::Purchase, Sound::BagOpen,       Sound::BagClose,
        Sound::Button,     Sound::LevelComplete, Sound::Confetti, Sound::CountdownBeep, Sound::CountdownGo,
        Sound::ItemPickup, Sound::Rush,          Sound::Wind,     Sound::Landing,       Sound::ResultsFanfare,
        Sound::ClaimCoins, Sound::MainMusic,     Sound::RaceMusic};
    // Together with the lookups below, the equal sizes rule out a clip in the bank that no hook
    // names, as long as the names differ.
    ASSERT_EQ(bank.size(), std::size(names));
    for (const std::string_view name : names) {
        const auto found =
            std::find_if(bank.begin(), bank.end(), [name](const auto& e) { return e.clip->name == name; });
        ASSERT_NE(found, bank.end()) << name;
        const std::vector<float>& samples = found->clip->samples;
        ASSERT_FALSE(samples.empty()) << name;
        float peak = 0.0f;
        for (const float s : samples) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
        }
        // An effect as loud as every other, or as loud as the ceiling lets it be; a song at the ceiling.
        const double loudness = MyGame::Loudness::Measure(samples, found->clip->loops);
        // Either measure will do: a clip whose peak reaches the ceiling first may stay quieter
        // than the common loudness.
        EXPECT_TRUE(std::fabs(loudness - MyGame::SoundBank::ClipLoudness) < 0.01 ||
                    std::fabs(peak - MyGame::SoundBank::ClipPeak) < 1e-4)
            << name << ": " << loudness << " dB, peak " << peak;
    }
    // Dereferences the search result unchecked, so it must be given only names that the loop above
    // has found.
    const auto seconds = [&bank](std::string_view name) {
        return std::find_if(bank.begin(), bank.end(), [name](const auto& e) { return e.clip->name == name; })
            ->clip->Seconds();
    };
    EXPECT_LT(seconds(Sound::Tap), 0.1);
    EXPECT_GT(seconds(Sound::MainMusic), 8.0);
    EXPECT_GT(seconds(Sound::RaceMusic), 8.0);
}

// The bank the game installs renders when a sound is first to be heard (or when asked), once for every
// engine, to exactly the samples a render of its own gives.
TEST(SoundBankTest, TheInstalledBankRendersToTheSamplesOfItsOwnRender) {
    const std::vector<MyGame::SoundBank::Entry> fresh = MyGame::SoundBank::Render();
    Platform::Engine engine;
    MyGame::SoundBank::Install(engine.Audio());
    for (const MyGame::SoundBank::Entry& entry : fresh)
        EXPECT_TRUE(engine.Audio().Has(entry.clip->name)) << entry.clip->name;
    MyGame::SoundBank::Prepare();
    Platform::RecordingAudioBackend& recorder = *engine.Audio().Recorder();
    for (const MyGame::SoundBank::Entry& entry : fresh) {
        if (entry.music) {
            engine.Audio().PlayMusic(entry.clip->name, 0.0f);
            ASSERT_EQ(recorder.Events().back().Name(), entry.clip->name);
        } else {
            engine.Audio().StopLoop(entry.clip->name, 0.0f);
            // Effects are started as loops as well, so that the last recorded event carries the
            // clip to compare.
            engine.Audio().StartLoop(entry.clip->name);
            ASSERT_EQ(recorder.Events().back().Name(), entry.clip->name);
        }
        // The name checks above ensure that the last event belongs to this entry. The samples are
        // compared for exact equality, without a tolerance.
        const Platform::AudioClip& installed = *recorder.Events().back().clip;
        EXPECT_EQ(installed.samples, entry.clip->samples) << entry.clip->name;
        EXPECT_EQ(installed.loops, entry.clip->loops) << entry.clip->name;
    }
}
