#pragma once

#include <vector>

#include "platform/audio/Synth.h"

namespace Platform {

// A loop composed as notes on a beat grid and rendered through the synthesizer: each note is an
// instrument (a tone whose pitch and length the note sets) at a beat. The rendered loop is exactly its
// length; tails that ring past the end are folded onto the start, so it repeats without a click.
class Sequencer {
public:
    Sequencer(float beatsPerMinute, int beats);

    // A pitched note: the instrument at the MIDI note's frequency, held for lengthBeats.
    void Note(const Synth::Tone& instrument, float beat, float lengthBeats, int midiNote,
              float velocity = 1.0f);
    // A hit that keeps the instrument's own pitch and length (drums).
    void Hit(const Synth::Tone& instrument, float beat, float velocity = 1.0f);

    double Seconds() const;
    double BeatSeconds() const { return 60.0 / m_BeatsPerMinute; }
    std::vector<float> Render(Synth& synth) const;

private:
    struct Event {
        Synth::Tone tone;
        double start = 0.0;
    };

    float m_BeatsPerMinute;
    int m_Beats;
    std::vector<Event> m_Events;
};

} // namespace Platform
