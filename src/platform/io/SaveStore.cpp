/*
 * Holds one save file as a JSON object in memory, reading members with strict type checks and
 * writing the whole object back on commit. Both constructors feed the text to Parse, where
 * DocumentBuilder turns parser events into a document whose root must be an object; a writer
 * without a file skips this and starts empty. Read converts what is stored, while the Write
 * overloads check or reshape a value before Put places it. Changes stay in m_Data until a Commit,
 * which first passes PrepareCommit.
 */
#include "platform/io/SaveStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/DataFolder.h"
#include "platform/io/FileSystem.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it can end a function that must give a value, as in the default case of
// ReadInteger.
[[noreturn]] void FailKey(const std::filesystem::path& file, std::string_view key, std::string_view problem) {
    throw Error(fmt::format("Save file '{}': key '{}' {}", file.string(), key, problem));
}

// The last branch takes whatever is left, so a type added to SaveValue needs its own branch or
// messages will call it a string.
template <SaveValue T> constexpr std::string_view TypeName() {
    if constexpr (std::same_as<T, std::int32_t>)
        return "a 32-bit integer";
    else if constexpr (std::same_as<T, std::int64_t>)
        return "a 64-bit integer";
    else if constexpr (std::same_as<T, float>)
        return "a 32-bit float";
    else if constexpr (std::same_as<T, double>)
        return "a 64-bit float";
    else
        return "a string";
}

// How a stored value shows in a message: numbers as written, anything else by its kind.
std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.dump();
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "null";
    }
}

// Doubles at or beyond this magnitude round to infinity as floats; below it they round to a finite float.
constexpr double FloatOverflow = 340282356779733661637539395458142568448.0; // 2^128 - 2^103

// The float nearest to a double inside the float range, without relying on the cast's overflow rules.
float NearestFloat(double value) {
    // Doubles between the largest float and FloatOverflow still round to the largest float, but
    // lie outside the range a cast is defined for, so they are clamped. Larger ones would be
    // clamped too, which is why Read refuses them beforehand.
    const double largest = std::numeric_limits<float>::max();
    if (std::fabs(value) > largest)
        return static_cast<float>(std::copysign(largest, value));
    return static_cast<float>(value);
}

// The parser stores an unsigned whole number as unsigned, a negative one as signed, and one with a
// point or exponent as a double, so each form has its own range test. Read as 32-bit, 2147483648
// arrives unsigned and is refused, while -2147483648 arrives signed and passes.
template <std::signed_integral Int>
Int ReadInteger(const std::filesystem::path& file, std::string_view key, const Json& value) {
    constexpr auto lowest = std::numeric_limits<Int>::min();
    constexpr auto highest = std::numeric_limits<Int>::max();
    // FailKey throws, so the casts after each test see only numbers that fit.
    const auto outOfRange = [&] {
        FailKey(file, key, fmt::format("holds {}, out of range for {}", Describe(value), TypeName<Int>()));
    };
    switch (value.type()) {
    // Integers stored by Write are signed even when positive, so both bounds are tested here.
    case Json::value_t::number_integer: {
        const std::int64_t number = value.get<std::int64_t>();
        if (number < lowest || number > highest)
            outOfRange();
        return static_cast<Int>(number);
    }
    case Json::value_t::number_unsigned: {
        const std::uint64_t number = value.get<std::uint64_t>();
        // The comparison is made in unsigned 64 bits; as a signed number, anything from 2^63 up
        // would turn negative and slip under the bound.
        if (number > static_cast<std::uint64_t>(highest))
            outOfRange();
        return static_cast<Int>(number);
    }
    case Json::value_t::number_float: {
        const double number = value.get<double>();
        // 12.0 and 1e3 pass as 12 and 1000; 12.5 is refused rather than rounded.
        if (std::trunc(number) != number)
            FailKey(file, key,
                    fmt::format("holds {}, not a whole number for {}", Describe(value), TypeName<Int>()));
        // The bounds are powers of two, exact as doubles; the upper one is highest + 1.
        if (number < static_cast<double>(lowest) || number >= -static_cast<double>(lowest))
            outOfRange();
        return static_cast<Int>(number);
    }
    default:
        FailKey(file, key, fmt::format("holds {}, not {}", Describe(value), TypeName<Int>()));
    }
}

// Builds the document from the parser's events, refusing nesting beyond SaveStore::MaxDepth. Each open
// object keeps an index of its names, so a member is placed in constant time where the library's own
// builder searches the whole object for every name.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
public:
    // Complete only after the parse has returned true; Parse then moves the document out.
    Json& Result() { return m_Result; }
    const std::string& Problem() const { return m_Problem; }

    // Each event returns true to let the parser go on; false stops it and becomes the result of
    // sax_parse.
    bool null() override { return Place(nullptr); }
    bool boolean(bool value) override { return Place(value); }
    bool number_integer(number_integer_t value) override { return Place(value); }
    bool number_unsigned(number_unsigned_t value) override { return Place(value); }
    bool number_float(number_float_t value, const string_t&) override { return Place(value); }
    // The parser passes its string by mutable reference and allows it to be moved from, which
    // saves a copy.
    bool string(string_t& value) override { return Place(std::move(value)); }
    bool binary(binary_t& value) override { return Place(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // Finds or makes the member that the next value fills. A repeated name gets the index of its
    // first place, so {"a":1,"b":2,"a":3} ends as a = 3, then b = 2.
    bool key(string_t& name) override {
        Frame& frame = m_Open.back();
        Json::object_t& members = frame.value->get_ref<Json::object_t&>();
        // The index copies the name, which leaves the original intact for the move into the member
        // list.
        const auto [found, added] = frame.names.try_emplace(name, members.size());
        if (added)
            // The vector's own emplace_back: the name is known to be new, so no search is needed.
            members.Json::object_t::Container::emplace_back(std::move(name), nullptr);
        // Taken after the append, since growing the vector moves its members. No further member
        // joins this object before the value arrives, so the pointer holds until then.
        m_Member = &(members.begin() + static_cast<std::ptrdiff_t>(found->second))->second;
        return true;
    }

    // Returning false instead of throwing lets Parse put the file's name in front of the message.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
        m_Problem = fmt::format("does not parse: {}", error.what());
        return false;
    }

private:
    // An open container: where it stands in the document and, for an object, the index of each
    // name in its member list. For an array the names stay empty.
    struct Frame {
        Json* value;
        std::unordered_map<std::string, std::size_t> names;
    };

    // Puts a value where the document stands: the root, the next array element or the member just named.
    Json* Put(Json value) {
        // With nothing open, the value is the root, which may be of any kind; Parse checks that it
        // is an object.
        if (m_Open.empty()) {
            m_Result = std::move(value);
            return &m_Result;
        }
        Json& container = *m_Open.back().value;
        if (container.is_array()) {
            container.get_ref<Json::array_t&>().push_back(std::move(value));
            return &container.get_ref<Json::array_t&>().back();
        }
        *m_Member = std::move(value);
        return m_Member;
    }
    bool Place(Json value) {
        Put(std::move(value));
        return true;
    }
    bool Open(Json container) {
        // Checked before the container is placed: the 64th level opens with 63 frames on the
        // stack, and a 65th finds 64 and is refused.
        if (m_Open.size() >= static_cast<std::size_t>(SaveStore::MaxDepth)) {
            m_Problem = fmt::format("is nested more than {} deep", SaveStore::MaxDepth);
            return false;
        }
        // A child's elements live in storage of their own, so the pointer stays good while the parent,
        // which cannot grow until the child closes, keeps it.
        m_Open.push_back({Put(std::move(container)), {}});
        return true;
    }
    bool Close() {
        // m_Member may still point into the closed container. That does no harm, because in an
        // object a name always comes before the next value and sets it again.
        m_Open.pop_back();
        return true;
    }

    Json m_Result;
    std::vector<Frame> m_Open;
    // Where the value after the latest name goes; used only while the innermost open container is
    // an object.
    Json* m_Member = nullptr;
    // Set before an event returns false, so that Parse has a reason to report.
    std::string m_Problem;
};

} // namespace

std::filesystem::path SaveStore::PathOf(std::string_view storeName) {
    // The name must be a single path component, so "Slot1" gives Saves/Slot1.json while "a/b" is
    // refused. The set of characters is given with its length of 2, as its zero character would
    // otherwise end it.
    if (storeName.empty() || storeName == "." || storeName == ".." ||
        storeName.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
        throw Error(fmt::format("The store name '{}' cannot be a file name", storeName));
    return DataFolder::Path() / "Saves" / fmt::format("{}.json", storeName);
}

SaveStore SaveStore::OpenReader(std::string_view storeName) {
    return SaveStore(PathOf(storeName), Access::Read);
}

SaveStore SaveStore::OpenWriter(std::string_view storeName) {
    return SaveStore(PathOf(storeName), Access::Write);
}

SaveStore::SaveStore(std::filesystem::path file, Access access) : m_File(std::move(file)), m_Access(access) {
    FileSystem& files = FileSystem::Current();
    // A missing file is an error only for a reader; a writer keeps the empty object that m_Data
    // starts with.
    if (!files.Exists(m_File)) {
        if (m_Access == Access::Read)
            throw Error(fmt::format("Save file '{}' does not exist", m_File.string()));
        return;
    }
    Parse(files.ReadText(m_File));
}

// The file itself is not touched here; its path serves the messages and a later Commit.
SaveStore::SaveStore(std::filesystem::path file, Access access, std::string_view text)
    : m_File(std::move(file)), m_Access(access) {
    Parse(text);
}

void SaveStore::Parse(std::string_view text) {
    DocumentBuilder builder;
    bool parsed = false;
    // Failure comes in two ways, a false result with the reason in the builder or an exception
    // from the library, and both leave as an Error that names the file.
    try {
        parsed = Json::sax_parse(text, &builder);
    } catch (const Json::exception& error) {
        throw Error(fmt::format("Save file '{}' does not parse: {}", m_File.string(), error.what()));
    }
    if (!parsed)
        throw Error(fmt::format("Save file '{}' {}", m_File.string(), builder.Problem()));
    // m_Data is replaced before the root is checked. Only constructors call Parse, so a throw here
    // leaves no store behind with a wrong root.
    m_Data = std::move(builder.Result());
    if (!m_Data.is_object())
        throw Error(
            fmt::format("Save file '{}' holds {}, not a JSON object", m_File.string(), Describe(m_Data)));
}

// Tells only that the member exists, whatever its kind, so Read may still refuse its value.
bool SaveStore::HasKey(std::string_view key) const {
    return m_Data.contains(key);
}

template <SaveValue T> T SaveStore::Read(std::string_view key) const {
    // An ordered object is searched member by member, so a lookup takes time in proportion to the
    // number of members.
    const auto found = m_Data.find(key);
    if (found == m_Data.end())
        FailKey(m_File, key, "is absent");
    const Json& value = *found;
    if constexpr (std::signed_integral<T>) {
        return ReadInteger<T>(m_File, key, value);
    } else if constexpr (std::floating_point<T>) {
        if (!value.is_number())
            FailKey(m_File, key, fmt::format("holds {}, not {}", Describe(value), TypeName<T>()));
        // Whole numbers are accepted too: a stored 5 reads as 5.0. Integers beyond 2^53 may be
        // rounded to the nearest double.
        const double number = value.get<double>();
        if constexpr (std::same_as<T, float>) {
            // The limit itself is refused, since it would round to infinity; 1e39 fails here and
            // 1e38 passes.
            if (std::fabs(number) >= FloatOverflow)
                FailKey(m_File, key,
                        fmt::format("holds {}, out of range for {}", Describe(value), TypeName<T>()));
            return NearestFloat(number);
        } else {
            return number;
        }
    } else {
        if (!value.is_string())
            FailKey(m_File, key, fmt::format("holds {}, not {}", Describe(value), TypeName<T>()));
        return value.get<std::string>();
    }
}

// The body of Read is visible only in this file, so each type of SaveValue is instantiated here; a
// new type without such a line would fail to link.
template std::int32_t SaveStore::Read<std::int32_t>(std::string_view key) const;
template std::int64_t SaveStore::Read<std::int64_t>(std::string_view key) const;
template float SaveStore::Read<float>(std::string_view key) const;
template double SaveStore::Read<double>(std::string_view key) const;
template std::string SaveStore::Read<std::string>(std::string_view key) const;

void SaveStore::Write(std::string_view key, std::int32_t value) {
    Put(key, value);
}

void SaveStore::Write(std::string_view key, std::int64_t value) {
    Put(key, value);
}

void SaveStore::Write(std::string_view key, float value) {
    // JSON has no form for infinity or NaN, and the library would write null, which Read could not
    // take back as a number.
    if (!std::isfinite(value))
        FailKey(m_File, key, fmt::format("cannot hold the float {}", value));
    // The shortest decimal text of the float, kept as the double it names, so the file shows "3.14159"
    // rather than every digit of the float's exact value. Should that double not come back as the same
    // float, the exact value is kept instead.
    char text[32];
    const auto printed = FormatShortest(text, text + sizeof text, value);
    double shortest = 0.0;
    ParseFloating(text, printed.ptr, shortest);
    // For 0.1f the text "0.1" becomes the double 0.1, whose nearest float is 0.1f again, so 0.1 is
    // stored and not 0.10000000149011612. NearestFloat is also what Read applies, so the test
    // matches the later reading.
    Put(key, NearestFloat(shortest) == value ? shortest : static_cast<double>(value));
}

void SaveStore::Write(std::string_view key, double value) {
    if (!std::isfinite(value))
        FailKey(m_File, key, fmt::format("cannot hold the number {}", value));
    Put(key, value);
}

void SaveStore::Write(std::string_view key, std::string_view value) {
    Json text = std::string(value);
    try {
        // The dump is made only for its check: it throws on text that is not valid UTF-8. Doing it
        // now lets the error name the key, where Commit could name none.
        static_cast<void>(text.dump());
    } catch (const Json::exception&) {
        FailKey(m_File, key, "cannot hold text that is not UTF-8");
    }
    Put(key, std::move(text));
}

void SaveStore::Commit() const {
    FileSystem& files = PrepareCommit();
    files.WriteAtomic(m_File, m_Data.dump());
}

// The text is made here, before the writer is called, so later writes to this store do not change
// what was handed over.
void SaveStore::Commit(BackgroundWriter& writes) const {
    FileSystem& files = PrepareCommit();
    writes.Write(files, m_File, m_Data.dump());
}

// Runs before anything is written, so a store opened for reading fails without touching the disk.
FileSystem& SaveStore::PrepareCommit() const {
    if (m_Access != Access::Write)
        throw Error(
            fmt::format("Save file '{}' was opened for reading and cannot be committed", m_File.string()));
    FileSystem& files = FileSystem::Current();
    // A bare file name has no parent, and then there is no folder to make.
    if (m_File.has_parent_path())
        files.CreateFolders(m_File.parent_path());
    return files;
}

void SaveStore::Put(std::string_view key, nlohmann::ordered_json value) {
    if (m_Access != Access::Write)
        FailKey(m_File, key, "cannot be written: the file was opened for reading");
    const std::string name(key);
    // Erasing first makes the assignment append: with a = 1, b = 2, putting a = 3 leaves b = 2, a
    // = 3. Assigning alone would keep the old place and break the order of last writing.
    m_Data.erase(name);
    m_Data[name] = std::move(value);
}

} // namespace Platform
