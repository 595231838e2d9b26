#include <benchmark/benchmark.h>

#include <vector>

#include "content/audio/SoundBank.h"
#include "platform/audio/AudioMixer.h"

namespace {

// Start-up: every effect and both music loops rendered by the synthesizer and the sequencer.
void RenderSoundBank(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MyGame::SoundBank::Render());
}
BENCHMARK(RenderSoundBank)->Unit(benchmark::kMillisecond);

// One device buffer of 1024 stereo frames (23 ms of sound at 44.1 kHz) with the music and range(0)
// effects sounding at once, each at its own pitch; the device has 23 ms to spend on it.
void MixDeviceBuffer(benchmark::State& state) {
    const std::vector<MyGame::SoundBank::Entry> bank = MyGame::SoundBank::Render();
    const Platform::AudioClip* music = nullptr;
    const Platform::AudioClip* longest = nullptr;
    for (const MyGame::SoundBank::Entry& entry : bank) {
        if (entry.music)
            music = entry.clip.get();
        else if (!longest || entry.clip->samples.size() > longest->samples.size())
            longest = entry.clip.get();
    }
    Platform::AudioMixer mixer(Platform::AudioClip::SampleRate);
    mixer.PlayMusic(music, 0.4f, 0.0f);
    // Looping, so the voices stay busy however long the measurement runs.
    for (int i = 0; i < state.range(0); ++i)
        mixer.StartLoop(i + 1, *longest, 0.3f);
    std::vector<float> buffer(2 * 1024);
    for (auto _ : state) {
        mixer.Render(buffer.data(), 1024);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["voices"] = static_cast<double>(mixer.ActiveVoices());
}
BENCHMARK(MixDeviceBuffer)->Arg(0)->Arg(8)->Arg(31)->Unit(benchmark::kMicrosecond);

} // namespace
