/*
 * Pins down the text form of a vector: what is written, which loose spellings are still read, and
 * which inputs throw Platform::Error. Reading starts from zero and fills in the components the
 * text names, so partial and empty texts are valid. The last test sends a vector through a whole
 * JSON document while the process locale uses a decimal comma.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "platform/base/Error.h"
#include "services/Vector3Convertor.h"

using MyGame::Vector3Convertor;

namespace {

// Exact comparison, so the values used must come through the text without losing a bit.
void ExpectVecEq(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

class CommaDecimal : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(Vector3Convertor, WritesOneShortString) {
    struct Case {
        glm::vec3 value;
        const char* text;
    };
    // Seven significant digits are kept: 12345678 is written as 1.234568e+07, which reads back as
    // 12345680.
    const Case cases[] = {
        {{1, 2.5f, -3}, "x:1,y:2.5,z:-3"},
        {{0, 0, 0}, "x:0,y:0,z:0"},
        {{0.1f, 1e-7f, 12345678}, "x:0.1,y:1e-07,z:1.234568e+07"},
    };
    for (const Case& c : cases) {
        const nlohmann::json token = Vector3Convertor::Write(c.value);
        ASSERT_TRUE(token.is_string());
        EXPECT_EQ(token.get<std::string>(), c.text);
    }
}

TEST(Vector3Convertor, ReadsPiecesByTheirLabel) {
    struct Case {
        const char* text;
        glm::vec3 expected;
    };
    // A later piece overwrites an earlier one with the same label, and text after a second colon
    // is dropped, so "x:1:7" gives 1.
    const Case cases[] = {
        {"x:1,y:2,z:3", {1, 2, 3}},
        {"z:3,x:1", {1, 0, 3}},
        {"", {0, 0, 0}},
        {"xy:5", {5, 0, 0}}, // "x" is looked for first
        {"yz:5", {0, 5, 0}},
        {"foo:1,x", {0, 0, 0}},     // no known label, no colon
        {"foo:bar,z:2", {0, 0, 2}}, // an unknown label's value is never read
        {"X:1", {0, 0, 0}},         // labels are case-sensitive
        {"x:1:7", {1, 0, 0}},
        {"x:1,x:4", {4, 0, 0}},
        {",,y:1,,", {0, 1, 0}},
        {"y:1,5", {0, 1, 0}}, // a decimal comma splits the piece
        {" x : 2.5 ,y:\t-1e3\n", {2.5f, -1000, 0}},
        {"x:+4,y:-0.5", {4, -0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectVecEq(Vector3Convertor::Read(c.text), c.expected);
    }
}

TEST(Vector3Convertor, RejectsTextsThatAreNotNumbers) {
    // "x:" fails because the colon promises a number, while a bare "x" is skipped. "z:1e99" is
    // well formed but too large for a float.
    const char* texts[] = {"x:abc", "x:", "y:1.5.2", "z:1 2", "x:0x10", "x:+-1", "z:1e99"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            Vector3Convertor::Read(text);
            ADD_FAILURE() << "read without an error";
        } catch (const Platform::Error& error) {
            // The message must quote the whole input, so that a bad value can be found in its
            // data.
            EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
        }
    }
}

TEST(Vector3Convertor, RejectsTokensThatAreNotStrings) {
    const nlohmann::json tokens[] = {nullptr, 5, nlohmann::json::object({{"x", 1}}), nlohmann::json::array()};
    for (const nlohmann::json& token : tokens) {
        SCOPED_TRACE(token.dump());
        EXPECT_THROW(Vector3Convertor::Read(token), Platform::Error);
    }
}

TEST(Vector3Convertor, RoundTripsThroughADocumentInAnyLocale) {
    // The locale owns the new facet and deletes it with its last reference.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const glm::vec3 value(-0.25f, 1024.5f, 3e-5f);
    const nlohmann::json document = {{"Position", Vector3Convertor::Write(value)}};
    const glm::vec3 read = Vector3Convertor::Read(nlohmann::json::parse(document.dump())["Position"]);
    std::locale::global(previous);
    ExpectVecEq(read, value);
}
