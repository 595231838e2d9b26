#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform {

// Samples made later, by one render that may fill several clips at once: the first Make runs it,
// whichever thread asks, and any other caller waits until it is done. Once Make has returned, the
// samples it wrote are there for every thread.
class DeferredSamples {
public:
    explicit DeferredSamples(std::function<void()> render) : m_Render(std::move(render)) {}
    void Make() {
        std::call_once(m_Once, [this] { m_Render(); });
    }

private:
    std::once_flag m_Once;
    std::function<void()> m_Render;
};

// A sound rendered to memory: mono samples in [-1, 1] at the engine's one sample rate. A looping clip
// (music, wind) repeats without a seam: its end runs straight into its start.
//
// A clip may name itself before its samples exist (a bank that renders when a sound is first heard):
// whatever reads samples calls Ready first, which makes them if they are still to come. Names and the
// loop flag are there from the start.
struct AudioClip {
    static constexpr int SampleRate = 44100;

    std::string name;
    std::vector<float> samples;
    bool loops = false;
    std::shared_ptr<DeferredSamples> deferred;

    void Ready() const {
        if (deferred)
            deferred->Make();
    }
    double Seconds() const {
        Ready();
        return static_cast<double>(samples.size()) / SampleRate;
    }
};

} // namespace Platform
