#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "content/StreaklineGame.h"
#include "content/audio/Loudness.h"
#include "content/audio/SoundBank.h"
#include "flow/GameMain.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/io/DataFolder.h"
#include "platform/world/Engine.h"
#include "services/GameAudio.h"
#include "support/TempDir.h"
#include "ui/main/MainHudSession.h"

using MyGame::Loudness;
using MyGame::SoundBank;
using Sound = MyGame::GameAudio::Sound;

namespace {

// The recording backend that also mixes what it is given through the device backends' mixer, so a
// test hears the output a player would, sample for sample, one frame of the game at a time.
class ListeningBackend : public Platform::RecordingAudioBackend {
public:
    void PlayEffect(const Platform::AudioClip& clip, float volume, float pitch) override {
        RecordingAudioBackend::PlayEffect(clip, volume, pitch);
        m_Mixer.PlayEffect(clip, volume, pitch);
        m_Played.push_back({clip.name, volume});
    }
    void StartLoop(int loopId, const Platform::AudioClip& clip, float volume) override {
        RecordingAudioBackend::StartLoop(loopId, clip, volume);
        m_Mixer.StartLoop(loopId, clip, volume);
        m_Played.push_back({clip.name, volume});
    }
    void StopLoop(int loopId, float fadeSeconds) override {
        RecordingAudioBackend::StopLoop(loopId, fadeSeconds);
        m_Mixer.StopLoop(loopId, fadeSeconds);
    }
    void PlayMusic(const Platform::AudioClip* track, float volume, float fadeSeconds) override {
        RecordingAudioBackend::PlayMusic(track, volume, fadeSeconds);
        m_Mixer.PlayMusic(track, volume, fadeSeconds);
    }
    void SetMusicVolume(float volume, float fadeSeconds) override {
        RecordingAudioBackend::SetMusicVolume(volume, fadeSeconds);
        m_Mixer.SetMusicVolume(volume, fadeSeconds);
    }
    void SetPaused(bool paused) override {
        RecordingAudioBackend::SetPaused(paused);
        m_Mixer.SetPaused(paused);
    }

    // Mixes one frame of the game's sound and keeps its loudest sample.
    void Listen(double seconds) {
        m_Owed += seconds * Platform::AudioClip::SampleRate;
        const auto frames = static_cast<std::size_t>(m_Owed);
        m_Owed -= static_cast<double>(frames);
        m_Buffer.resize(2 * frames);
        m_Mixer.Render(m_Buffer.data(), frames);
        for (const float s : m_Buffer)
            m_Peak = std::max(m_Peak, std::fabs(s));
    }

    struct Played {
        std::string name;
        float volume = 0.0f;
    };
    const std::vector<Played>& Heard() const { return m_Played; }
    double PeakDb() const { return Loudness::ToDb(m_Peak); }

private:
    Platform::AudioMixer m_Mixer{Platform::AudioClip::SampleRate};
    std::vector<Played> m_Played;
    std::vector<float> m_Buffer;
    double m_Owed = 0.0;
    float m_Peak = 0.0f;
};

const std::vector<SoundBank::Entry>& Bank() {
    static const std::vector<SoundBank::Entry> bank = SoundBank::Render();
    return bank;
}

const SoundBank::Entry& Find(std::string_view name) {
    const auto found = std::find_if(Bank().begin(), Bank().end(),
                                    [name](const SoundBank::Entry& e) { return e.clip->name == name; });
    if (found == Bank().end())
        throw Platform::Error("No sound named '" + std::string(name) + "' in the bank");
    return *found;
}

// A clip's loudness as heard at a volume, after the mixer's master gain.
double HeardDb(const Platform::AudioClip& clip, float volume) {
    return Loudness::Measure(clip.samples, clip.loops) +
           Loudness::ToDb(static_cast<double>(volume) * Platform::AudioMixer::MasterGain);
}

struct Heard {
    double loudest = Loudness::Silence;
    double softest = -Loudness::Silence;
    std::string loudestName, softestName;
    void Add(const std::string& name, double db) {
        if (db > loudest) {
            loudest = db;
            loudestName = name;
        }
        if (db < softest) {
            softest = db;
            softestName = name;
        }
    }
};

// A session of the keen player from the given save for a span of game time, heard through the mixer.
struct Listening {
    Heard effects;
    double peakDb = 0.0;
    std::map<std::string, double> byName;
};

template <typename Done>
Listening Listen(const Testing::MainHudSession::Save& save, std::uint64_t seed, double seconds, Done done) {
    Testing::TempDir dir;
    Testing::MainHudSession::WriteSave(dir, save);
    Session::Options options;
    options.dataDir = dir.Path();
    options.seed = seed;
    options.tapsPerSecond = 4.0;
    options.autoBuy = true;
    Session session(options, std::make_unique<MyGame::StreaklineGame>());
    session.Boot();
    auto backend = std::make_unique<ListeningBackend>();
    ListeningBackend& ears = *backend;
    session.Engine().Audio().SetBackend(std::move(backend));
    for (long long i = 0; i < static_cast<long long>(seconds * 60.0) && !done(); ++i) {
        session.Step();
        ears.Listen(Session::FrameSeconds);
    }
    Listening heard;
    for (const ListeningBackend::Played& played : ears.Heard()) {
        const double db = HeardDb(*Find(played.name).clip, played.volume);
        heard.effects.Add(played.name, db);
        heard.byName[played.name] = db;
    }
    heard.peakDb = ears.PeakDb();
    session.Quit();
    Platform::DataFolder::SetOverride({});
    return heard;
}

bool InState(MyGame::GameMain::States state) {
    return MyGame::GameMain::HasInstance() && MyGame::GameMain::Instance().HasState() &&
           MyGame::GameMain::Instance().State() == state;
}

} // namespace

// What each sound of the bank is heard at, at its own volume: the effects within 3 dB of each other,
// the music well under them; no clip past the bank's ceiling.
TEST(SoundMixTest, TheEffectsAreHeardWithinThreeDecibelsOfEachOtherAndTheMusicUnderThem) {
    Heard effects;
    double loudestMusic = Loudness::Silence;
    for (const SoundBank::Entry& entry : Bank()) {
        EXPECT_LE(Loudness::PeakDb(entry.clip->samples), Loudness::ToDb(SoundBank::ClipPeak) + 1e-6)
            << entry.clip->name;
        if (entry.music)
            loudestMusic = std::max(loudestMusic, HeardDb(*entry.clip, entry.musicVolume));
        else
            effects.Add(entry.clip->name, HeardDb(*entry.clip, entry.rules.volume));
    }
    EXPECT_LE(effects.loudest - effects.softest, 3.0)
        << effects.loudestName << " " << effects.loudest << " dB, " << effects.softestName << " "
        << effects.softest;
    EXPECT_LE(loudestMusic, effects.softest - 6.0);
}

// A minute of the main mode and a whole race from a racer's save, heard through the mixer the device
// backends run: the loudest sample stays under -6 dBFS, and every effect played is heard within 3 dB of
// the others at the volume it was played at.
TEST(SoundMixTest, AMinuteOfTheMainModeAndARacePeakUnderMinusSixDecibels) {
    Testing::MainHudSession::Save fresh;
    const Listening main = Listen(fresh, 1, 60.0, [] { return false; });
    Testing::MainHudSession::Save racer;
    racer.trailLevel = 3;
    racer.selectedTrail = 3;
    bool raced = false;
    const Listening race = Listen(racer, 5, 240.0, [&raced] {
        raced = raced || InState(MyGame::GameMain::States::Competition);
        return raced && InState(MyGame::GameMain::States::Main);
    });
    ASSERT_TRUE(raced);
    for (const std::string_view name : {Sound::Tap, Sound::Coin, Sound::Purchase})
        EXPECT_TRUE(main.byName.contains(std::string(name))) << name;
    for (const std::string_view name :
         {Sound::CountdownBeep, Sound::CountdownGo, Sound::Wind, Sound::ResultsFanfare})
        EXPECT_TRUE(race.byName.contains(std::string(name))) << name;
    for (const Listening* heard : {&main, &race}) {
        EXPECT_LT(heard->peakDb, -6.0);
        EXPECT_LE(heard->effects.loudest - heard->effects.softest, 3.0)
            << heard->effects.loudestName << " " << heard->effects.loudest << " dB, "
            << heard->effects.softestName << " " << heard->effects.softest;
    }
}

TEST(SoundMixTest, EachModesMusicRunsAMinuteBeforeItRepeats) {
    for (const std::string_view name : {Sound::MainMusic, Sound::RaceMusic}) {
        EXPECT_TRUE(Find(name).clip->loops) << name;
        EXPECT_GE(Find(name).clip->Seconds(), 60.0) << name;
    }
}
