/*
 * Turns a vector into labelled text and back. Writing formats each component through
 * Utils::FormatFloat. Reading walks the text one comma-separated piece at a time, picks the
 * component by its label and hands the number to ParseComponent, which trims it and throws unless
 * the whole of it parses.
 */
#include "services/Vector3Convertor.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/base/Error.h"
#include "platform/base/NumberText.h"
#include "services/Utils.h"

namespace MyGame {

namespace {

constexpr std::string_view WhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(WhiteSpace);
    if (first == std::string_view::npos)
        return {};
    // The count takes in both end characters: in " 2.5 " they sit at 1 and 3, so 3 - 1 + 1 = 3
    // characters stay.
    return text.substr(first, text.find_last_not_of(WhiteSpace) - first + 1);
}

// Locale-independent, so a text written on one device reads back on any other.
float ParseComponent(std::string_view component, std::string_view text) {
    std::string_view number = Trim(component);
    // One leading plus is dropped, so "+5" is parsed as "5"; "+-5" keeps its plus rather than
    // turning into "-5".
    if (number.size() > 1 && number.front() == '+' && number[1] != '-')
        number.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = Platform::ParseFloating(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        throw Platform::Error(
            fmt::format("Vector text \"{}\": '{}' is out of the 32-bit float range", text, component));
    // Parsing may stop early, so the end is checked too: "1.5m" must not pass as 1.5.
    if (error != std::errc() || end != number.data() + number.size())
        throw Platform::Error(fmt::format("Vector text \"{}\": '{}' is not a number", text, component));
    return value;
}

// How a token that is not a string shows in a message: a plain value as written, a container by its kind.
// Dumping a container could walk a value nested beyond the stack or throw on text that is not UTF-8.
std::string DescribeToken(const nlohmann::json& token) {
    if (token.is_array())
        return "an array";
    if (token.is_object())
        return "an object";
    if (token.is_binary())
        return "binary data";
    return token.dump();
}

} // namespace

nlohmann::json Vector3Convertor::Write(glm::vec3 value) {
    return fmt::format("x:{},y:{},z:{}", Utils::FormatFloat(value.x), Utils::FormatFloat(value.y),
                       Utils::FormatFloat(value.z));
}

glm::vec3 Vector3Convertor::Read(const nlohmann::json& token) {
    if (!token.is_string())
        throw Platform::Error("Vector text expected as a JSON string like \"x:1,y:2,z:3\", got " +
                              DescribeToken(token));
    const std::string_view text = token.get_ref<const std::string&>();
    glm::vec3 value(0.0f);
    std::size_t pieceStart = 0;
    while (pieceStart <= text.size()) {
        // Without a further comma the piece runs to the end of the text, and pieceStart becomes
        // size + 1, which ends the loop.
        const std::size_t comma = std::min(text.find(',', pieceStart), text.size());
        const std::string_view piece = text.substr(pieceStart, comma - pieceStart);
        pieceStart = comma + 1;

        const std::size_t colon = piece.find(':');
        if (colon == std::string_view::npos)
            continue;
        const std::string_view label = piece.substr(0, colon);
        // With no second colon the count is huge and substr cuts it at the piece's end; "x:1:2"
        // has colons at 1 and 3, so one character, "1", is taken.
        const std::string_view component = piece.substr(colon + 1, piece.find(':', colon + 1) - colon - 1);
        if (label.find('x') != std::string_view::npos)
            value.x = ParseComponent(component, text);
        else if (label.find('y') != std::string_view::npos)
            value.y = ParseComponent(component, text);
        else if (label.find('z') != std::string_view::npos)
            value.z = ParseComponent(component, text);
    }
    return value;
}

} // namespace MyGame
