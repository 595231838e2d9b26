/*
 * Checks the SDL audio backend against a driver picked through SDL_AUDIODRIVER, and the haptics on
 * a machine without a motor. The variable has to be set before a backend is built, so both audio
 * tests make their AudioDriver first; being destroyed last, it also puts the environment back
 * after the backend has closed.
 */
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/base/Error.h"
#include "platform/render/SdlAudioBackend.h"
#include "platform/render/SdlHaptics.h"

namespace {

// Sets SDL_AUDIODRIVER for the test and puts the old value back afterwards.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        // The text is copied because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_Old = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (m_Old)
            ::setenv("SDL_AUDIODRIVER", m_Old->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Empty when the variable was unset, so the destructor removes it instead of leaving an empty
    // string.
    std::optional<std::string> m_Old;
};

} // namespace

TEST(SdlAudioBackendTest, OpensTheDeviceTakesEveryCallAndClosesAgain) {
    const AudioDriver driver("dummy");
    Platform::AudioClip clip;
    clip.name = "Beep";
    clip.samples.assign(4410, 0.25f);
    for (int round = 0; round < 2; ++round) { // the device opens again after closing
        // Scoped to the round, so the device is closed before the next round opens it.
        std::unique_ptr<Platform::SdlAudioBackend> backend;
        ASSERT_NO_THROW(backend = std::make_unique<Platform::SdlAudioBackend>());
        EXPECT_GT(backend->OutputRate(), 0);
        EXPECT_GE(backend->Channels(), 1);
        backend->PlayEffect(clip, 1.0f, 1.2f);
        backend->StartLoop(1, clip, 0.5f);
        backend->StopLoop(1, 0.1f);
        backend->PlayMusic(&clip, 0.5f, 0.2f);
        backend->SetMusicVolume(0.2f, 0.1f);
        backend->SetPaused(true);
        backend->SetPaused(false);
        backend->PlayMusic(nullptr, 0.0f, 0.0f);
        EXPECT_EQ(backend->Mixer().DroppedCalls(), 0u);
    }
}

TEST(SdlAudioBackendTest, NoDeviceIsAnErrorWithTheReason) {
    const AudioDriver driver("no-such-driver");
    try {
        Platform::SdlAudioBackend backend;
        FAIL() << "opened a device through a driver that does not exist";
    } catch (const Platform::Error& error) {
        // The message must name the driver asked for, or a failure could not be traced to the
        // setting.
        EXPECT_NE(std::string(error.what()).find("no-such-driver"), std::string::npos) << error.what();
    }
}

TEST(SdlHapticsTest, WithoutAMotorARumbleDoesNothing) {
    Platform::SdlHaptics haptics;
    if (haptics.HasDevice())
        GTEST_SKIP() << "this machine has a vibration device";
    haptics.Rumble(1.0f, 0.2f);
}
