// The libFuzzer program of one target, chosen when it is built (STREAKLINE_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "platform/base/Debug.h"

namespace {

const Testing::FuzzTargets::Target* g_Target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Rejected inputs log warnings by the million; the log would cost more than the reading.
    Platform::Debug::SetSink([](Platform::Debug::Level, std::string_view) {});
    g_Target = &Testing::FuzzTargets::Find(STREAKLINE_FUZZ_TARGET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_Target->entry(std::span<const std::uint8_t>(data, size));
    return 0;
}
