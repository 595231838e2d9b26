/*
 * Notes and hits are turned from beats into seconds as they are added, each with its own copy of
 * the instrument, and Render mixes them in that order into one buffer of the loop's length.
 */
#include "platform/audio/Sequencer.h"

#include <cmath>

#include "platform/base/Error.h"

namespace Platform {

Sequencer::Sequencer(float beatsPerMinute, int beats) : m_BeatsPerMinute(beatsPerMinute), m_Beats(beats) {
    // Written as a negation so that a NaN tempo is refused too.
    if (!(beatsPerMinute > 0.0f) || beats <= 0)
        throw Error("A loop needs a positive tempo and length, not " + std::to_string(beatsPerMinute) +
                    " beats per minute over " + std::to_string(beats) + " beats");
}

void Sequencer::Note(const Synth::Tone& instrument, float beat, float lengthBeats, int midiNote,
                     float velocity) {
    Event event;
    event.tone = instrument;
    // The glide is kept as a ratio, so it spans the same interval at any pitch: an instrument
    // going from 100 to 50 Hz, played at 440, ends at 220.
    const float ratio =
        instrument.endFrequency > 0.0f ? instrument.endFrequency / instrument.frequency : 0.0f;
    event.tone.frequency = Synth::NoteFrequency(midiNote);
    event.tone.endFrequency = ratio > 0.0f ? event.tone.frequency * ratio : 0.0f;
    event.tone.seconds = static_cast<float>(lengthBeats * BeatSeconds());
    event.tone.volume *= velocity;
    event.start = beat * BeatSeconds();
    m_Events.push_back(event);
}

void Sequencer::Hit(const Synth::Tone& instrument, float beat, float velocity) {
    Event event;
    event.tone = instrument;
    event.tone.volume *= velocity;
    event.start = beat * BeatSeconds();
    m_Events.push_back(event);
}

double Sequencer::Seconds() const {
    return m_Beats * BeatSeconds();
}

std::vector<float> Sequencer::Render(Synth& synth) const {
    // Eight beats at 120 per minute last 4 seconds, or 176400 samples.
    std::vector<float> loop(Synth::SamplesFor(Seconds()), 0.0f);
    for (const Event& event : m_Events)
        synth.AddWrapped(loop, event.start, event.tone);
    return loop;
}

} // namespace Platform
