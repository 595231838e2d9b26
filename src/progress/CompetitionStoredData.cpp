#include "progress/CompetitionStoredData.h"

#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/Error.h"

namespace MyGame {

namespace {

// Room for the decimal text of any 32-bit number.
using NumberText = std::array<char, 12>;

std::string_view Decimal(std::int32_t value, NumberText& text) {
    const char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

// The bytes one member takes in the file's text, `"level":wins`.
std::size_t MemberLength(std::int32_t level, std::int32_t wins) {
    NumberText a;
    NumberText b;
    return Decimal(level, a).size() + Decimal(wins, b).size() + 3;
}

// Reads the members straight from the parser's events into the map, so reading takes time linear in the
// text for members in the order the game writes them. Only the first problem is kept, and the text is
// parsed to its end all the same: text that is not JSON at all is told as that.
class WinsReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    WinsReader(CompetitionStoredData& wins, std::string_view where) : m_Wins(wins), m_Where(where) {}

    const std::optional<std::string>& Problem() const { return m_Problem; }

    bool null() override { return Value(true); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t value) override {
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max())
            return Count(static_cast<std::int32_t>(value));
        return Value();
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return Count(static_cast<std::int32_t>(value));
        return Value();
    }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    bool key(string_t& name) override {
        if (m_Depth != 1)
            return true;
        // Only the level's own decimal text names it, so no two members can name one level.
        std::int32_t level = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), level);
        NumberText text;
        m_Level = level;
        if (error != std::errc() || end != name.data() + name.size() || Decimal(level, text) != name)
            Fail(fmt::format("{}: member '{}' is not a level number", m_Where, name));
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // A value that is no win count; null standing for the whole text holds no wins. A member's problem
    // is told only when its name was a level, so the level names it.
    bool Value(bool null = false) {
        if (m_Depth == 0 && !null)
            Fail(m_Where + " must hold a JSON object of win counts");
        else if (m_Depth == 1)
            Fail(fmt::format("{}: the win count of level {} is not a 32-bit whole number", m_Where, m_Level));
        return true;
    }
    bool Count(std::int32_t wins) {
        if (m_Depth != 1)
            return Value();
        if (!m_Problem)
            m_Wins.data.insert_or_assign(m_Wins.data.end(), m_Level, wins);
        return true;
    }
    bool Open(bool object) {
        if (m_Depth == 0 && !object)
            Fail(m_Where + " must hold a JSON object of win counts");
        else if (m_Depth == 1)
            Value();
        ++m_Depth;
        return true;
    }
    bool Close() {
        --m_Depth;
        return true;
    }
    void Fail(std::string problem) {
        if (!m_Problem)
            m_Problem = std::move(problem);
    }

    CompetitionStoredData& m_Wins;
    std::string m_Where;
    std::size_t m_Depth = 0;
    std::int32_t m_Level = 0;
    std::optional<std::string> m_Problem;
};

} // namespace

// A count already at the 32-bit limit stays there.
void CompetitionStoredData::SetWin(std::int32_t level) {
    const auto at = data.lower_bound(level);
    if (at != data.end() && at->first == level) {
        if (at->second < std::numeric_limits<std::int32_t>::max())
            ++at->second;
        return;
    }
    if (m_ReadyEntry.empty()) {
        data.emplace_hint(at, level, 1);
        return;
    }
    m_ReadyEntry.key() = level;
    m_ReadyEntry.mapped() = 1;
    data.insert(at, std::move(m_ReadyEntry));
}

void CompetitionStoredData::PrepareWin() {
    if (!m_ReadyEntry.empty())
        return;
    std::map<std::int32_t, std::int32_t> made;
    made.emplace(0, 0);
    m_ReadyEntry = made.extract(made.begin());
}

std::int32_t CompetitionStoredData::GetWinTimes(std::int32_t level) const {
    const auto at = data.find(level);
    return at == data.end() ? 0 : at->second;
}

CompetitionStoredData CompetitionStoredData::ParseCompetitionText(std::string_view text,
                                                                  std::string_view fileName) {
    const std::string where = fmt::format("Competition file '{}'", fileName);
    CompetitionStoredData data;
    // Empty text, like null, holds no wins yet.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return data;
    WinsReader reader(data, where);
    bool parsed = false;
    try {
        parsed = nlohmann::json::sax_parse(text, &reader);
    } catch (const nlohmann::json::exception&) {
        parsed = false;
    }
    if (!parsed)
        throw Platform::Error(where + " is not valid JSON");
    if (reader.Problem())
        throw Platform::Error(*reader.Problem());
    if (const std::size_t length = data.TextLength(); length > MaxTextLength)
        throw Platform::Error(fmt::format(
            "{}: its {} members take {} bytes written back, more than the {} bytes kept for them so "
            "that wins still to come fit in the {} MiB the game reads",
            where, data.data.size(), length, MaxTextLength, Platform::FileSystem::ReadLimit >> 20));
    return data;
}

std::size_t CompetitionStoredData::TextLength() const {
    std::size_t length = data.empty() ? 2 : data.size() + 1;
    for (const auto& [level, wins] : data)
        length += MemberLength(level, wins);
    return length;
}

std::string CompetitionStoredData::CompetitionText() const {
    std::string text;
    text.reserve(TextLength());
    CompetitionText(text);
    return text;
}

void CompetitionStoredData::CompetitionText(std::string& text) const {
    text.clear();
    text += '{';
    NumberText number;
    for (const auto& [level, wins] : data) {
        if (text.size() > 1)
            text += ',';
        text += '"';
        text += Decimal(level, number);
        text += "\":";
        text += Decimal(wins, number);
    }
    text += '}';
}

} // namespace MyGame
