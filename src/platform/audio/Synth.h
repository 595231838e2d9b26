#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// The game's small synthesizer: oscillators, noise, envelopes and one-pole filters, rendered straight
// into a sample buffer at AudioClip::SampleRate. It draws noise from its own generator, never from the
// game's, so sound never changes what the game does.
class Synth {
public:
    enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise };

    // Attack rises to full, decay falls to the sustain level, which holds until the tone's length is
    // over; release then falls to silence. A sustain of 0 makes a plucked or struck sound.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.0f;
        float release = 0.05f;
    };

    struct Tone {
        Wave wave = Wave::Sine;
        float frequency = 440.0f;
        // The frequency at the end of the tone's length, reached along an exponential glide; 0 holds.
        float endFrequency = 0.0f;
        float seconds = 0.1f; // until the release starts
        Envelope envelope;
        float volume = 1.0f;
        float duty = 0.5f; // the square wave's share of high
        float vibratoHz = 0.0f;
        float vibratoSemitones = 0.0f;
        float lowpassHz = 0.0f;  // 0: open
        float highpassHz = 0.0f; // 0: open
    };

    explicit Synth(std::uint32_t noiseSeed = 0x5EED1234u);

    // Adds the tone into out from startSeconds, growing out to hold the whole tone.
    void Add(std::vector<float>& out, double startSeconds, const Tone& tone);
    // Adds the tone into a loop of fixed length: what runs past the end continues at the start.
    void AddWrapped(std::vector<float>& loop, double startSeconds, const Tone& tone);

    static float ToneSeconds(const Tone& tone) { return tone.seconds + tone.envelope.release; }
    static float NoteFrequency(int midiNote);
    static std::size_t SamplesFor(double seconds);
    // Scales the buffer so its loudest sample is at peak (a silent buffer stays silent).
    static void Normalize(std::vector<float>& samples, float peak);

private:
    template <typename Sink> void Dispatch(const Tone& tone, Sink&& sink);
    template <Wave W, typename Sink> void Render(const Tone& tone, Sink&& sink);
    float Noise();

    std::uint32_t m_NoiseState;
};

} // namespace Platform
