#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Testing {

// The readers of untrusted text, each wrapped as one fuzz entry point. An entry point takes any bytes;
// a rejection with Platform::Error is a fine outcome and stays inside. Anything else escapes: another
// exception, a broken round trip (std::logic_error naming what broke), or a sanitizer report. The
// libFuzzer programs and the corpus replay test call the same entry points.
class FuzzTargets {
public:
    using EntryPoint = void (*)(std::span<const std::uint8_t> bytes);
    struct Target {
        std::string_view name;
        EntryPoint entry;
    };

    static std::span<const Target> All();
    // The target of that name; an Error when there is none.
    static const Target& Find(std::string_view name);

    // The trail table: CsvReader's cells and records through the table reader.
    static void TrailTable(std::span<const std::uint8_t> bytes);
    // A save store file: every member read as every type, then the player's keys
    // written back, committed and read again.
    static void SaveStore(std::span<const std::uint8_t> bytes);
    // The competition wins file: parsed, written and parsed again to the same wins.
    static void CompetitionFile(std::span<const std::uint8_t> bytes);
    // The vector converter on the bytes as a string token, in an array, and, when they are JSON, on that
    // token.
    static void Vector3Text(std::span<const std::uint8_t> bytes);
    // The rotation converter, the same way.
    static void QuaternionText(std::span<const std::uint8_t> bytes);
    // An input script: every accepted entry within its rules, and the entries written out as lines
    // read back the same.
    static void InputScript(std::span<const std::uint8_t> bytes);
    // The settings file: the switches never stop the game and read as stored where they are 0 or 1;
    // storing a switch writes a file that reads back as the switches in use, other members kept.
    static void SettingsFile(std::span<const std::uint8_t> bytes);
};

} // namespace Testing
