/*
 * Keeps the state of the game's sound and turns requests by name into backend calls. Effects and
 * tracks sit in two lists that only grow, m_Loops holds the running loops and m_Music the chosen
 * track. The sound and music switches are checked here, before the backend is asked to start
 * anything, while the chosen track and the ducking are remembered even with music off. That kept
 * state lets SetBackend and SetMusicEnabled pick the music up again later.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/RecordingAudioBackend.h"
#include "platform/base/Error.h"

namespace Platform {

namespace {

constexpr float SwitchFadeSeconds = 0.3f;
constexpr std::size_t MaxLoops = 16;

} // namespace

Audio::Audio(std::function<double()> clock) : m_Clock(std::move(clock)) {
    auto recorder = std::make_unique<RecordingAudioBackend>();
    // Taken before the move empties the local pointer; m_Recorder only observes, m_Backend owns.
    m_Recorder = recorder.get();
    m_Backend = std::move(recorder);
    m_Loops.reserve(MaxLoops);
}

// Members are destroyed in reverse order of declaration, which would release the banks' clips
// before m_Backend.
Audio::~Audio() {
    // The backend goes first: a device thread may still be reading the clips.
    m_Backend.reset();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend)
        throw Error("The audio service needs a backend");
    // The old backend must be told before the assignment below destroys it. The loops keep their
    // ids on the new one, so a later StopLoop still finds them.
    for (const Loop& loop : m_Loops)
        m_Backend->StopLoop(loop.id, 0.0f);
    m_Backend = std::move(backend);
    for (const Loop& loop : m_Loops)
        m_Backend->StartLoop(loop.id, *loop.clip, LoopVolume(*loop.clip));
    // Refreshed with every swap, or it would keep pointing into the destroyed backend.
    m_Recorder = dynamic_cast<RecordingAudioBackend*>(m_Backend.get());
    if (m_Paused)
        m_Backend->SetPaused(true);
    if (m_Music >= 0 && m_MusicEnabled)
        m_Backend->PlayMusic(Current()->clip.get(), MusicVolume(), 0.0f);
}

void Audio::AddEffect(std::shared_ptr<const AudioClip> clip, const EffectRules& rules) {
    if (!clip)
        throw Error("An effect needs a clip");
    if (Has(clip->name))
        throw Error("The sound '" + clip->name + "' is already in the bank");
    m_Effects.push_back({std::move(clip), rules});
}

void Audio::AddMusic(std::shared_ptr<const AudioClip> track, float volume) {
    if (!track)
        throw Error("A music track needs a clip");
    if (Has(track->name))
        throw Error("The sound '" + track->name + "' is already in the bank");
    m_Tracks.push_back({std::move(track), volume});
}

bool Audio::Has(std::string_view name) const {
    const auto named = [name](const auto& entry) { return entry.clip->name == name; };
    return std::any_of(m_Effects.begin(), m_Effects.end(), named) ||
           std::any_of(m_Tracks.begin(), m_Tracks.end(), named);
}

Audio::Effect& Audio::FindEffect(std::string_view name) {
    for (Effect& effect : m_Effects)
        if (effect.clip->name == name)
            return effect;
    throw Error("No sound named '" + std::string(name) + "' in the bank");
}

int Audio::FindTrack(std::string_view name) const {
    for (std::size_t i = 0; i < m_Tracks.size(); ++i)
        if (m_Tracks[i].clip->name == name)
            return static_cast<int>(i);
    throw Error("No music named '" + std::string(name) + "' in the bank");
}

bool Audio::Play(std::string_view name, float volume, float pitch) {
    // Looked up before the switch is checked, so an unknown name throws even with sound off.
    Effect& effect = FindEffect(name);
    if (!m_SoundEnabled)
        return false;
    const EffectRules& rules = effect.rules;
    const double now = m_Clock();
    const double sinceLast = now - effect.lastPlayed;
    // A dropped play leaves lastPlayed alone, so the interval runs from the last play that went
    // through: with 0.1 s, plays at 0, 0.06 and 0.12 s sound at 0 and 0.12. playedBefore keeps the
    // initial lastPlayed of 0 from counting as a play.
    if (effect.playedBefore && rules.minInterval > 0.0f && sinceLast < rules.minInterval)
        return false;
    float semitones = 0.0f;
    if (rules.riseSteps > 0) {
        // With riseSteps 3 and riseSemitones 2, quick plays rise by 0, 2, 4, 6 and then stay at 6
        // semitones.
        effect.streak = effect.playedBefore && sinceLast <= rules.riseWindow
                            ? std::min(effect.streak + 1, rules.riseSteps)
                            : 0;
        semitones += rules.riseSemitones * static_cast<float>(effect.streak);
    }
    if (rules.pitchSpread > 0.0f)
        semitones += m_Random.Range(-rules.pitchSpread, rules.pitchSpread);
    effect.lastPlayed = now;
    effect.playedBefore = true;
    // Twelve semitones double the pitch, so +12 gives a factor of 2 and -12 a factor of 0.5.
    m_Backend->PlayEffect(*effect.clip, rules.volume * volume, pitch * std::exp2(semitones / 12.0f));
    return true;
}

void Audio::StartLoop(std::string_view name, float volume) {
    Effect& effect = FindEffect(name);
    if (!m_SoundEnabled || LoopRunning(name))
        return;
    if (m_Loops.size() == MaxLoops)
        throw Error("More than " + std::to_string(MaxLoops) + " sound loops at once; '" + std::string(name) +
                    "' is one too many");
    // The plain clip pointer stays valid because the bank never drops an effect. Each start takes
    // a fresh id, so a restarted loop is not confused with its predecessor still fading out.
    const Loop loop{effect.clip.get(), m_NextLoopId++};
    m_Loops.push_back(loop);
    m_Backend->StartLoop(loop.id, *loop.clip, effect.rules.volume * volume);
}

void Audio::StopLoop(std::string_view name, float fadeSeconds) {
    // Called only for its error on an unknown name; a known effect that isn't looping is simply
    // ignored below.
    FindEffect(name);
    const auto found = std::find_if(m_Loops.begin(), m_Loops.end(),
                                    [name](const Loop& loop) { return loop.clip->name == name; });
    if (found == m_Loops.end())
        return;
    m_Backend->StopLoop(found->id, fadeSeconds);
    m_Loops.erase(found);
}

bool Audio::LoopRunning(std::string_view name) const {
    return std::any_of(m_Loops.begin(), m_Loops.end(),
                       [name](const Loop& loop) { return loop.clip->name == name; });
}

float Audio::LoopVolume(const AudioClip& clip) const {
    for (const Effect& effect : m_Effects)
        if (effect.clip.get() == &clip)
            return effect.rules.volume;
    return 1.0f;
}

void Audio::PlayMusic(std::string_view name, float fadeSeconds) {
    const int track = FindTrack(name);
    if (track == m_Music)
        return;
    // Stored even with music off, so SetMusicEnabled can start this track later.
    m_Music = track;
    if (m_MusicEnabled)
        m_Backend->PlayMusic(Current()->clip.get(), MusicVolume(), fadeSeconds);
}

void Audio::StopMusic(float fadeSeconds) {
    if (m_Music < 0)
        return;
    m_Music = -1;
    if (m_MusicEnabled)
        m_Backend->PlayMusic(nullptr, 0.0f, fadeSeconds);
}

std::string_view Audio::Music() const {
    return m_Music >= 0 ? std::string_view(Current()->clip->name) : std::string_view();
}

void Audio::SetMusicDucked(bool ducked, float fadeSeconds) {
    if (ducked == m_Ducked)
        return;
    // Also kept while nothing plays, since MusicVolume applies it to the next track started.
    m_Ducked = ducked;
    if (m_Music >= 0 && m_MusicEnabled)
        m_Backend->SetMusicVolume(MusicVolume(), fadeSeconds);
}

float Audio::MusicVolume() const {
    // A track at volume 0.8 plays at 0.8 * 0.35 = 0.28 while ducked.
    return m_Music >= 0 ? Current()->volume * (m_Ducked ? DuckedMusicLevel : 1.0f) : 0.0f;
}

void Audio::Vibrate(float strength, float seconds) {
    if (m_VibrationEnabled && m_Haptics)
        m_Haptics->Rumble(std::clamp(strength, 0.0f, 1.0f), seconds);
}

void Audio::SetSoundEnabled(bool enabled) {
    if (enabled == m_SoundEnabled)
        return;
    m_SoundEnabled = enabled;
    if (!enabled) {
        for (const Loop& loop : m_Loops)
            m_Backend->StopLoop(loop.id, SwitchFadeSeconds);
        // The loops are forgotten, so switching sound back on leaves them silent until StartLoop
        // is called again.
        m_Loops.clear();
    }
}

void Audio::SetMusicEnabled(bool enabled) {
    if (enabled == m_MusicEnabled)
        return;
    m_MusicEnabled = enabled;
    // A null clip silences the backend while m_Music keeps the choice for switching back on.
    if (m_Music >= 0)
        m_Backend->PlayMusic(enabled ? Current()->clip.get() : nullptr, enabled ? MusicVolume() : 0.0f,
                             SwitchFadeSeconds);
}

void Audio::SetPaused(bool paused) {
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    m_Backend->SetPaused(paused);
}

} // namespace Platform
