// The fuzz targets, in sections (each opens with a "// ---" line):
//   helpers      text of bytes, script lines, the data folder, reads of every type
//   the list     every target by name
//   the targets  trail table, save store, competition file, texts, scripts, settings

#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "fuzz/MemoryFileSystem.h"
#include "platform/audio/Audio.h"
#include "platform/base/Error.h"
#include "platform/io/CsvReader.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SaveStore.h"
#include "platform/io/Settings.h"
#include "progress/CompetitionStoredData.h"
#include "progress/Constant.h"
#include "progress/GameSettings.h"
#include "progress/PlayerData.h"
#include "progress/TrailData.h"
#include "services/QuaternionConvertor.h"
#include "services/Vector3Convertor.h"

namespace Testing {

// --- helpers

namespace {

using Key = MyGame::Constant::SaveKey;

// Reading every member as every type looks each one up by name, a walk along the store's members; the
// first 64 cover the kinds of value a file can hold.
constexpr std::size_t MembersReadEveryWay = 64;

// The view shares the caller's bytes, so it holds only as long as they do. It may contain zero
// bytes and broken UTF-8, and no terminator follows it.
std::string_view Text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// One entry as a line of the script's own form.
std::string ScriptLine(const ::InputScript::Entry& entry) {
    // Plain {} in fmt prints a floating-point number in the shortest form that reads back to the
    // same value, which is why the InputScript target can compare times and points with == after a
    // second parse.
    switch (entry.kind) {
    case ::InputScript::Kind::Tap:
        return fmt::format("{} tap {} {}", entry.time, entry.value.x, entry.value.y);
    case ::InputScript::Kind::Joystick:
        return fmt::format("{} joystick {} {}", entry.time, entry.value.x, entry.value.y);
    case ::InputScript::Kind::Click:
        return fmt::format("{} click {}", entry.time, entry.name);
    case ::InputScript::Kind::Background:
        return fmt::format("{} background", entry.time);
    case ::InputScript::Kind::Key:
        return fmt::format("{} key {}", entry.time, entry.name);
    case ::InputScript::Kind::Gamepad:
        // The entry's name chooses the form: a press adds its button, a stick adds two axes, and
        // other gamepad names stand alone.
        if (entry.name == "press")
            return fmt::format("{} gamepad press {}", entry.time,
                               ::InputScript::PadButtonName(entry.padButton));
        if (entry.name == "stick")
            return fmt::format("{} gamepad stick {} {}", entry.time, entry.value.x, entry.value.y);
        return fmt::format("{} gamepad {}", entry.time, entry.name);
    }
    // Reached only by a kind that has no case above. Without a default label, compilers can warn
    // when a new kind is missing here.
    return {};
}

// The data folder in a place of its own for a while.
class DataFolderOverride {
public:
    explicit DataFolderOverride(const std::filesystem::path& folder) {
        // The override lasts for the object's lifetime. The destructor sets an empty one instead
        // of bringing back an earlier one, so these objects must not be nested, and a copy would
        // end the override too early.
        Platform::DataFolder::SetOverride(folder);
    }
    ~DataFolderOverride() { Platform::DataFolder::SetOverride({}); }
    DataFolderOverride(const DataFolderOverride&) = delete;
    DataFolderOverride& operator=(const DataFolderOverride&) = delete;
};

bool SameEntry(const ::InputScript::Entry& a, const ::InputScript::Entry& b) {
    return a.time == b.time && a.kind == b.kind && a.value == b.value && a.name == b.name && a.key == b.key &&
           a.padButton == b.padButton;
}

// Called outside the try blocks that catch rejections, so the std::logic_error leaves the entry
// point instead of passing for refused input. Being noreturn, it lets the code after a check rely
// on what was checked.
template <typename... Args> [[noreturn]] void Broken(fmt::format_string<Args...> format, Args&&... args) {
    throw std::logic_error(fmt::format(format, std::forward<Args>(args)...));
}

// Reads a key as a type, or nothing when the store refuses it.
template <Platform::SaveValue T>
std::optional<T> TryRead(const Platform::SaveStore& store, std::string_view key) {
    // Only Platform::Error becomes an empty result. Another exception passes through and so counts
    // as a failure of the reader, not as a refusal.
    try {
        return store.Read<T>(key);
    } catch (const Platform::Error&) {
        return std::nullopt;
    }
}

// NaN is unequal to itself, so a plain == would report a NaN that was kept as a value that was
// lost.
bool SameFloat(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : a == b;
}

// Seven significant digits keep a float to within a relative 5e-7, but subnormals have fewer digits.
bool CloseFloat(float written, float read) {
    // Infinity minus infinity is NaN, and the comparison below would then be false even for a
    // value kept exactly, so values that are not finite are compared directly.
    if (std::isnan(written) || std::isinf(written))
        return SameFloat(written, read);
    // For 1234.5678, seven digits give 1234.568, off by about 0.0002 where about 0.0012 is
    // allowed. Close to zero the relative part shrinks to nothing, and the two smallest float
    // steps are the margin that remains. A finite value read back as NaN or infinity fails here.
    return std::fabs(written - read) <=
           1e-6f * std::fabs(written) + 2.0f * std::numeric_limits<float>::denorm_min();
}

// Every member read as each type: the answers of the wider types must agree with the narrower ones.
void ReadEveryType(const Platform::SaveStore& store, std::string_view key) {
    // Each type is read on its own and a refusal is kept as an empty result, so the checks below
    // can compare which types were accepted as well as their values.
    const auto int32 = TryRead<std::int32_t>(store, key);
    const auto int64 = TryRead<std::int64_t>(store, key);
    const auto single = TryRead<float>(store, key);
    const auto dual = TryRead<double>(store, key);
    const auto text = TryRead<std::string>(store, key);
    // The rule runs one way only: a 64-bit integer need not read as a 32-bit one, since
    // 3000000000, for example, is beyond 2147483647.
    if (int32 && (!int64 || *int64 != *int32))
        Broken("key '{}' reads as the 32-bit integer {} but not as the same 64-bit integer", key, *int32);
    if (single && !std::isfinite(*single))
        Broken("key '{}' reads as the float {}", key, *single);
    // Here too the reverse is allowed: 1e300 is a finite double but lies outside the range of a
    // float.
    if (single && !dual)
        Broken("key '{}' reads as a float but not as a double", key);
    if (dual && !std::isfinite(*dual))
        Broken("key '{}' reads as the double {}", key, *dual);
    // Asking for the two wide types is enough, because the checks above have already shown that a
    // 32-bit integer comes with a 64-bit one and a float with a double.
    if (text && (int64 || dual))
        Broken("key '{}' reads both as text and as a number", key);
}

} // namespace

// --- the list

std::span<const FuzzTargets::Target> FuzzTargets::All() {
    // Static storage keeps the span, and the reference that Find returns, valid for the whole run;
    // the libFuzzer program holds on to such a pointer. The array's size is written out, so it
    // must change with the list: a size too large would leave entries with an empty name and a
    // null function.
    static constexpr std::array<Target, 7> targets = {{
        {"trail_table", &FuzzTargets::TrailTable},
        {"save_store", &FuzzTargets::SaveStore},
        {"competition_file", &FuzzTargets::CompetitionFile},
        {"vector3_text", &FuzzTargets::Vector3Text},
        {"quaternion_text", &FuzzTargets::QuaternionText},
        {"input_script", &FuzzTargets::InputScript},
        {"settings_file", &FuzzTargets::SettingsFile},
    }};
    return targets;
}

// Names must match exactly. The first match wins, so a name used twice would hide the later
// target.
const FuzzTargets::Target& FuzzTargets::Find(std::string_view name) {
    for (const Target& target : All())
        if (target.name == name)
            return target;
    throw Platform::Error(fmt::format("There is no fuzz target named '{}'", name));
}

// --- the targets

void FuzzTargets::TrailTable(std::span<const std::uint8_t> bytes) {
    const std::string_view text = Text(bytes);
    // Cells are views into their own line, whatever the line holds.
    for (std::size_t start = 0; start <= text.size();) {
        // A carriage return and a line feed each end a line, so a pair of them yields an empty
        // line in between. Without another break the search gives npos, which min cuts down to the
        // end of the text.
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Empty cells are skipped, since an empty view need not point into the line. A cell may
        // end exactly where the line ends.
        for (const std::string_view cell : Platform::CsvReader::SplitCells(line))
            if (!cell.empty() &&
                (cell.data() < line.data() || cell.data() + cell.size() > line.data() + line.size()))
                Broken("a cell of line '{}' lies outside the line", line);
        // Steps over the break. On the last line end equals the text's size, so start passes it
        // and the loop stops; empty input still gives one empty line.
        start = end + 1;
    }

    std::map<std::int32_t, MyGame::TrailData> rows;
    try {
        // The table reader gets the whole text, not the lines cut above. Only this call sits in
        // the try, so the row checks cannot be mistaken for a rejection.
        rows = MyGame::TrailData::ReadTable(text, "GameData/Trails");
    } catch (const Platform::Error&) {
        return;
    }
    for (const auto& [id, row] : rows) {
        if (row.Id != id)
            Broken("the row stored under id {} holds id {}", id, row.Id);
        // A speed must be above zero; MaxSpeed itself is allowed.
        if (!std::isfinite(row.Speed) || !(row.Speed > 0.0f) || row.Speed > MyGame::TrailData::MaxSpeed)
            Broken("trail {} has the speed {}", id, row.Speed);
        // Ids start at 1, while level, income and price may be zero.
        if (row.Id < 1 || row.Level < 0 || row.Income < 0 || row.Price < 0)
            Broken("trail {} has the level {}, income {} and price {}", id, row.Level, row.Income, row.Price);
    }
}

void FuzzTargets::SaveStore(std::span<const std::uint8_t> bytes) {
    MemoryFileSystem files;
    // Declared after the files, so it is destroyed before them and they outlive it.
    const auto layer = Platform::FileSystem::Replace(files);
    const std::filesystem::path file = "/fuzz/Saves/Player.json";
    files.Put(file, std::string(Text(bytes)));

    // An optional lets the store be opened inside the try and used after it.
    std::optional<Platform::SaveStore> reader;
    try {
        reader.emplace(file, Platform::SaveStore::Access::Read);
    } catch (const Platform::Error&) {
        return;
    }
    // The store accepted it, so it is small and shallow enough for the library's own reading; a map by
    // name keeps these checks quick for a file of many members (a repeated name keeps its last value).
    const auto original = nlohmann::json::parse(Text(bytes));
    // The library keeps an object's members sorted by name, so the members read are the first 64
    // by name, whatever their order in the file. The loop still walks the rest but reads none of
    // them.
    std::size_t checked = 0;
    for (const auto& member : original.items())
        if (++checked <= MembersReadEveryWay)
            ReadEveryType(*reader, member.key());

    // The player's record as the game loads it; a key that does not read stops the game there.
    const auto mapLevel = TryRead<std::int32_t>(*reader, Key::MapLevel);
    const auto distance = TryRead<float>(*reader, Key::LevelDistance);
    const auto trailLevel = TryRead<std::int32_t>(*reader, Key::TrailLevel);
    const auto selectedTrail = TryRead<std::int32_t>(*reader, Key::SelectedTrail);
    const auto characterLevel = TryRead<std::int32_t>(*reader, Key::CharacterLevel);
    const auto selectedCharacter = TryRead<std::int32_t>(*reader, Key::SelectedCharacter);
    const auto money = TryRead<std::int64_t>(*reader, Key::Money);
    // The optionals are asked whether they hold a value, not what it is, so a stored 0 goes on to
    // the round trip.
    if (!mapLevel || !distance || !trailLevel || !selectedTrail || !characterLevel || !selectedCharacter ||
        !money)
        return;
    // The values pass through the record's setters, and everything below is compared with its
    // getters. What must survive the save is therefore what the record holds, not what the file
    // first said.
    MyGame::PlayerData data;
    data.SetMapLevel(*mapLevel);
    data.SetLevelDistance(*distance);
    data.SetTrailLevel(*trailLevel);
    data.SetSeletedTrailId(*selectedTrail);
    data.SetCharacterLevel(*characterLevel);
    data.SetSeletedCharacter(*selectedCharacter);
    data.SetMoney(*money);

    // Written back the way a save writes it: the record's keys come back exactly, other members as they were.
    Platform::SaveStore writer(file, Platform::SaveStore::Access::Write);
    writer.Write(Key::MapLevel, data.MapLevel());
    writer.Write(Key::LevelDistance, data.LevelDistance());
    writer.Write(Key::TrailLevel, data.TrailLevel());
    writer.Write(Key::SelectedTrail, data.SeletedTrailId());
    writer.Write(Key::CharacterLevel, data.CharacterLevel());
    writer.Write(Key::SelectedCharacter, data.SeletedCharacter());
    writer.Write(Key::Money, data.Money());
    // The file is opened again only after the commit, so the checks see what reached the file and
    // not what the writer holds.
    writer.Commit();
    const Platform::SaveStore again(file, Platform::SaveStore::Access::Read);
    // These reads skip TryRead on purpose: a key just written that the store now refuses throws
    // out of the target and counts as a failure.
    if (again.Read<std::int32_t>(Key::MapLevel) != data.MapLevel() ||
        !SameFloat(again.Read<float>(Key::LevelDistance), data.LevelDistance()) ||
        again.Read<std::int32_t>(Key::TrailLevel) != data.TrailLevel() ||
        again.Read<std::int32_t>(Key::SelectedTrail) != data.SeletedTrailId() ||
        again.Read<std::int32_t>(Key::CharacterLevel) != data.CharacterLevel() ||
        again.Read<std::int32_t>(Key::SelectedCharacter) != data.SeletedCharacter() ||
        again.Read<std::int64_t>(Key::Money) != data.Money())
        Broken("the saved record does not read back as it was written");
    // The raw file is parsed by the library, independently of the store, and compared with the
    // parse of the input. Names in Key::All are left out, and a member that was lost fails as
    // well, because at() throws for a missing name.
    const auto committed = nlohmann::json::parse(*files.Find(file));
    for (const auto& member : original.items())
        if (std::find(Key::All.begin(), Key::All.end(), member.key()) == Key::All.end() &&
            committed.at(member.key()) != member.value())
            Broken("member '{}' changed on saving", member.key());
}

void FuzzTargets::CompetitionFile(std::span<const std::uint8_t> bytes) {
    const std::string_view text = Text(bytes);
    MyGame::CompetitionStoredData data;
    try {
        data = MyGame::CompetitionStoredData::ParseCompetitionText(text, "CompetitionData.json");
    } catch (const Platform::Error&) {
        return;
    }
    // Every accepted member is a level's decimal text holding its count as written.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    // The parse above is told not to throw and marks text that is not JSON as discarded. For that,
    // and for null, there are no members to compare.
    if (!parsed.is_null() && !parsed.is_discarded())
        for (const auto& member : parsed.items()) {
            const std::string& name = member.key();
            const auto& value = member.value();
            // Names are compared as text, not as numbers: "07" does not match level 7, because
            // to_string gives "7".
            const auto found = std::find_if(data.data.begin(), data.data.end(), [&](const auto& entry) {
                return std::to_string(entry.first) == name;
            });
            if (found == data.data.end())
                Broken("member '{}' was accepted but names no level read", name);
            // Comparing the printed form also catches a change of type: 3.0 prints as "3.0" and a
            // string prints with its quotes, so neither passes for 3 wins.
            if (value.dump() != std::to_string(found->second))
                Broken("member '{}' holds {} but reads as {} wins", name, value.dump(), found->second);
        }
    // What the game writes it can read again, with room left for the wins still to come.
    const std::string written = data.CompetitionText();
    // TextLength must foretell the written size to the byte; the limit is a separate condition.
    if (written.size() != data.TextLength() || written.size() > MyGame::CompetitionStoredData::MaxTextLength)
        Broken("the wins are written in {} bytes, told as {}, allowed {}", written.size(), data.TextLength(),
               MyGame::CompetitionStoredData::MaxTextLength);
    // Parsed outside any try, so a refusal of the game's own text escapes as a failure.
    const MyGame::CompetitionStoredData again =
        MyGame::CompetitionStoredData::ParseCompetitionText(written, "written");
    if (again.data != data.data)
        Broken("the wins do not read back as they were written");
}

void FuzzTargets::Vector3Text(std::span<const std::uint8_t> bytes) {
    // Takes one token through a read, a write and a second read. A refused first read ends the
    // check quietly, but the second is outside the try, since the converter must accept its own
    // output.
    const auto check = [](const nlohmann::json& token) {
        glm::vec3 value;
        try {
            value = MyGame::Vector3Convertor::Read(token);
        } catch (const Platform::Error&) {
            return;
        }
        const glm::vec3 again = MyGame::Vector3Convertor::Read(MyGame::Vector3Convertor::Write(value));
        for (int i = 0; i < 3; ++i)
            if (!CloseFloat(value[i], again[i]))
                Broken("component {} was {} but reads back as {}", i, value[i], again[i]);
    };
    // Here the bytes are the content of a string, while the parse at the end takes them as JSON:
    // [1,2,3] is first a string of seven characters and later an array of three numbers. Building
    // a string token does not check its UTF-8.
    check(nlohmann::json(std::string(Text(bytes))));
    // A serialiser may hand over any token it built, even one holding text that is not UTF-8.
    check(nlohmann::json::array({std::string(Text(bytes))}));
    const auto parsed = nlohmann::json::parse(Text(bytes), nullptr, false);
    if (!parsed.is_discarded())
        check(parsed);
}

void FuzzTargets::QuaternionText(std::span<const std::uint8_t> bytes) {
    const auto check = [](const nlohmann::json& token) {
        glm::quat value;
        try {
            value = MyGame::QuaternionConvertor::Read(token);
        } catch (const Platform::Error&) {
            return;
        }
        // The vector converter must accept each token that the rotation converter accepted, or its
        // Error escapes. The angles serve the messages and the test for finite values: the sine of
        // an infinite angle is NaN, so no rotation can be expected from one.
        const glm::vec3 angles = MyGame::Vector3Convertor::Read(token);
        if (!std::isfinite(angles.x) || !std::isfinite(angles.y) || !std::isfinite(angles.z))
            return;
        if (std::fabs(glm::length(value) - 1.0f) > 1e-4f)
            Broken("the angles {} {} {} give a rotation of length {}", angles.x, angles.y, angles.z,
                   glm::length(value));
        // The same rotation comes back, whichever of its two quaternions.
        const glm::quat again = MyGame::QuaternionConvertor::Read(MyGame::QuaternionConvertor::Write(value));
        // A quaternion and its negative are the same rotation, with a dot product of 1 or -1,
        // hence the absolute value. The dot is the cosine of half the angle between the rotations,
        // so 1e-5 below 1 allows a difference of about half a degree.
        if (std::fabs(glm::dot(value, again)) < 1.0f - 1e-5f)
            Broken("the angles {} {} {} do not read back as the same rotation", angles.x, angles.y, angles.z);
    };
    check(nlohmann::json(std::string(Text(bytes))));
    // A serialiser may hand over any token it built, even one holding text that is not UTF-8.
    check(nlohmann::json::array({std::string(Text(bytes))}));
    const auto parsed = nlohmann::json::parse(Text(bytes), nullptr, false);
    if (!parsed.is_discarded())
        check(parsed);
}

void FuzzTargets::InputScript(std::span<const std::uint8_t> bytes) {
    const std::string_view text = Text(bytes);
    // The leading :: is needed, because inside this method the bare name InputScript means the
    // method itself.
    std::optional<::InputScript> script;
    try {
        script.emplace(::InputScript::Parse(text, "fuzz.txt"));
    } catch (const Platform::Error&) {
        return;
    }
    // One more than the line breaks: "a\nb" has two lines, and empty text counts as one.
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const ::InputScript::Entry* previous = nullptr;
    std::string written;
    for (const ::InputScript::Entry& entry : script->Entries()) {
        // Equal times are allowed, but time must not run backwards from one entry to the next.
        if (!std::isfinite(entry.time) || entry.time < 0.0 || (previous && entry.time < previous->time))
            Broken("line {} has the time {} after {}", entry.line, entry.time,
                   previous ? previous->time : 0.0);
        // Line numbers must rise strictly, so one line gives at most one entry.
        if (entry.line < 1 || entry.line > lines || (previous && entry.line <= previous->line))
            Broken("an entry names line {} of {}", entry.line, lines);
        if (!std::isfinite(entry.value.x) || !std::isfinite(entry.value.y))
            Broken("line {} holds the point {} {}", entry.line, entry.value.x, entry.value.y);
        // Each axis is limited on its own, so a corner such as 1 1 passes although its length is
        // about 1.41.
        if (entry.kind == ::InputScript::Kind::Joystick &&
            (std::fabs(entry.value.x) > 1.0f || std::fabs(entry.value.y) > 1.0f))
            Broken("line {} holds the joystick axes {} {}", entry.line, entry.value.x, entry.value.y);
        if (entry.kind == ::InputScript::Kind::Key && entry.key == Platform::Key::Unknown)
            Broken("line {} presses no known key", entry.line);
        // The name has to stay a single word, as ScriptLine writes it unquoted at the end of its
        // line.
        if (entry.kind == ::InputScript::Kind::Click &&
            (entry.name.empty() || entry.name.find_first_of(" \t\r\v\f\n#") != std::string::npos))
            Broken("line {} clicks the name '{}'", entry.line, entry.name);
        written += ScriptLine(entry);
        written += '\n';
        previous = &entry;
    }
    const ::InputScript again = ::InputScript::Parse(written, "written");
    // Sizes are compared first, so the index below is valid in both lists.
    if (again.Entries().size() != script->Entries().size())
        Broken("{} entries were written but {} read back", script->Entries().size(), again.Entries().size());
    for (std::size_t i = 0; i < again.Entries().size(); ++i)
        if (!SameEntry(again.Entries()[i], script->Entries()[i]))
            Broken("entry {} does not read back as '{}'", i, ScriptLine(script->Entries()[i]));
}

void FuzzTargets::SettingsFile(std::span<const std::uint8_t> bytes) {
    using MyGame::GameSettings;
    MemoryFileSystem files;
    const auto layer = Platform::FileSystem::Replace(files);
    const DataFolderOverride folder("/fuzz");
    // Asked for only after the override is set, so that the path follows the folder chosen above.
    const std::filesystem::path file = Platform::Settings::FilePath();
    files.Put(file, std::string(Text(bytes)));

    // Preferences never stop the game: whatever the file holds, the switches load.
    Platform::Audio audio([] { return 0.0; });
    GameSettings::Apply(audio);
    // Taken from the audio after Apply, so the checks judge the switches that took effect.
    const GameSettings::Switches loaded{audio.SoundEnabled(), audio.MusicEnabled(), audio.VibrationEnabled()};
    // Loading must leave the file as it was, byte for byte, even when its content is unusable.
    if (*files.Find(file) != Text(bytes))
        Broken("reading the settings changed the file");
    const std::pair<std::string_view, bool> switches[] = {{GameSettings::SoundKey, loaded.sound},
                                                          {GameSettings::MusicKey, loaded.music},
                                                          {GameSettings::VibrationKey, loaded.vibration}};
    std::optional<Platform::SaveStore> store;
    try {
        // A refused file leaves the store empty, which the checks below treat like a file without
        // any switches.
        store.emplace(file, Platform::SaveStore::Access::Read);
    } catch (const Platform::Error&) {
    }
    for (const auto& [key, on] : switches) {
        const std::optional<std::int32_t> stored =
            store && store->HasKey(key) ? TryRead<std::int32_t>(*store, key) : std::nullopt;
        // A stored 0 means off and 1 means on. A 2, a value of another type, a missing key or a
        // refused file all give the default, on.
        const bool expected = stored && (*stored == 0 || *stored == 1) ? *stored == 1 : true;
        if (on != expected)
            Broken("the switch '{}' loads as {}", key, on);
    }

    // The player switches sound over: the file then holds the switches in use beside what read.
    GameSettings::Set(audio, GameSettings::SoundKey, !loaded.sound);
    const auto written = nlohmann::json::parse(*files.Find(file));
    // Only sound was set, so it is expected flipped: loaded as on, it is stored as 0. Music and
    // vibration must be in the file too, even if it lacked them before.
    if (written.at(GameSettings::SoundKey) != (loaded.sound ? 0 : 1) ||
        written.at(GameSettings::MusicKey) != (loaded.music ? 1 : 0) ||
        written.at(GameSettings::VibrationKey) != (loaded.vibration ? 1 : 0))
        Broken("the stored switches are not the ones in use: {}", written.dump());
    // The store read it, so it is a small, shallow object the library reads too.
    const nlohmann::json original = store ? nlohmann::json::parse(Text(bytes)) : nlohmann::json::object();
    // When the store refused the input, the original is an empty object and nothing has to be
    // kept.
    for (const auto& member : original.items())
        if (member.key() != GameSettings::SoundKey && member.key() != GameSettings::MusicKey &&
            member.key() != GameSettings::VibrationKey && written.at(member.key()) != member.value())
            Broken("member '{}' changed on storing a switch", member.key());
    // Loads afresh from the file, not from the audio, so sound must now differ from the first load
    // and the other two must not.
    const GameSettings::Switches again = GameSettings::Load();
    if (again.sound == loaded.sound || again.music != loaded.music || again.vibration != loaded.vibration)
        Broken("the stored switches do not load as they were set");
}

} // namespace Testing
