#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "content/audio/SoundBank.h"
#include "services/GameAudio.h"

using MyGame::SoundBank;
using Sound = MyGame::GameAudio::Sound;

// Each sound's noise comes from its own name: a sound added at any place in the bank (here one of the
// noisiest, put back at a new place) changes no sample of any other.
TEST(SoundBankTest, ASoundInsertedAnywhereLeavesEveryOtherSoundsSamplesAsTheyWere) {
    struct Case {
        std::string_view inserted;
        std::size_t at;
    };
    for (const Case& c : {Case{Sound::Wind, 0}, Case{Sound::Confetti, 3}}) {
        SCOPED_TRACE(c.inserted);
        std::vector<std::string_view> without = SoundBank::Names();
        std::erase(without, c.inserted);
        std::vector<std::string_view> with = without;
        with.insert(with.begin() + static_cast<std::ptrdiff_t>(c.at), c.inserted);
        const std::vector<SoundBank::Entry> before = SoundBank::Render(without);
        const std::vector<SoundBank::Entry> after = SoundBank::Render(with);
        ASSERT_EQ(after.size(), before.size() + 1);
        for (const SoundBank::Entry& entry : before) {
            const auto same = std::find_if(after.begin(), after.end(), [&](const SoundBank::Entry& e) {
                return e.clip->name == entry.clip->name;
            });
            ASSERT_NE(same, after.end()) << entry.clip->name;
            EXPECT_EQ(same->clip->samples, entry.clip->samples) << entry.clip->name;
        }
    }
}
