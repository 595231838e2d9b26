#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"
#include "support/LogCapture.h"

namespace Testing {

// Names the target in test output instead of dumping its bytes.
inline void PrintTo(const FuzzTargets::Target& target, std::ostream* out) {
    *out << target.name;
}

} // namespace Testing

namespace {

namespace fs = std::filesystem;

// Every file of every target's corpus, the inputs that once found a fault among them, goes through the
// same entry point as the fuzz program. An escaping exception fails the test; a crash or a sanitizer
// report stops the test program itself.
class CorpusReplayTest : public testing::TestWithParam<Testing::FuzzTargets::Target> {};

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(CorpusReplayTest, EveryCorpusFileIsReadOrRejectedCleanly) {
    const fs::path folder = fs::path(STREAKLINE_FUZZ_CORPUS) / GetParam().name;
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    const Testing::LogCapture log;
    int replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::vector<std::uint8_t> bytes = ReadBytes(entry.path());
        try {
            GetParam().entry(bytes);
        } catch (const std::exception& error) {
            ADD_FAILURE() << entry.path().filename() << ": " << error.what();
        }
        ++replayed;
    }
    EXPECT_GT(replayed, 0) << "the corpus of " << GetParam().name << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplayTest,
                         testing::ValuesIn(Testing::FuzzTargets::All().begin(),
                                           Testing::FuzzTargets::All().end()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
