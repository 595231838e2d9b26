/*
 * Checks a text label and the measure behind its preferred size. The fixture's scene owns the
 * engine and the label sits on one of its UI objects, so a test sets text, size or a value on it
 * and reads back the text or the size. Expected sizes come from the default estimate: 0.56 of the
 * font size per character across, one font size per line down.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Error.h"
#include "platform/ui/Text.h"
#include "platform/world/TextMeasure.h"
#include "support/AllocationCounter.h"
#include "support/UITestScene.h"

using namespace Platform;

namespace {

class TextTest : public ::testing::Test {
protected:
    Testing::UITestScene scene;
    Text& label = scene.engine.CreateUIObject("Label").AddComponent<Text>();
};

} // namespace

TEST_F(TextTest, SettingTextWithinTheCapacityAllocatesNothing) {
    SKIP_WITHOUT_ALLOCATION_COUNTER();
    label.Reserve(16);
    const std::size_t capacity = label.Capacity();
    // The strings are built before counting starts and read by reference in the loop, which leaves
    // SetText as what is counted; the last one uses all 16 reserved characters.
    const std::string texts[] = {"12.34K", "12.34K", "999.99M", "", "1.00B", "0123456789abcdef"};
    Testing::AllocationCounter counter;
    counter.Start();
    for (const std::string& text : texts)
        label.SetText(text);
    counter.Stop();
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(label.Capacity(), capacity);
    EXPECT_EQ(label.GetText(), "0123456789abcdef");
    // Past the capacity the label simply grows.
    label.SetText(std::string(100, 'x'));
    EXPECT_EQ(label.GetText().size(), 100u);
}

TEST_F(TextTest, TheEstimateCountsCharactersOnTheLongestLine) {
    struct Case {
        const char* text;
        float size;
        glm::vec2 measured;
    };
    // For the two-line text the longer line has ten characters, so 10 * 0.56 * 10 = 56 across and
    // 2 * 10 = 20 down.
    const Case cases[] = {
        {"", 40, {0, 0}},
        {"GO!", 100, {168, 100}},
        {"+1.5K", 10, {28, 10}},
        {"New\nCharacter!", 10, {56, 20}},
        {"\xC3\xA9t\xC3\xA9", 10, {16.8f, 10}}, // three characters in five bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const glm::vec2 size = TextMeasure().Measure(c.text, c.size);
        EXPECT_NEAR(size.x, c.measured.x, 1e-3f);
        EXPECT_NEAR(size.y, c.measured.y, 1e-3f);
    }
}

TEST_F(TextTest, TheMeasureCanBeReplacedInOnePlace) {
    label.SetText("Level 3");
    label.SetFontSize(20);
    EXPECT_NEAR(label.PreferredSize().x, 0.56f * 20 * 7, 1e-3f);
    TextMeasure& measure = scene.engine.GetTextMeasure();
    // Set returns the function it replaces, so it can be put back below. With this one, seven
    // characters at size 20 measure 7 * 20 by 2 * 20.
    TextMeasure::Function previous = measure.Set(
        [](std::string_view text, float size) { return glm::vec2(text.size() * size, 2 * size); });
    EXPECT_EQ(label.PreferredSize(), glm::vec2(140, 40));
    measure.Set(std::move(previous));
    EXPECT_NEAR(label.PreferredSize().x, 0.56f * 20 * 7, 1e-3f);
}

// A value given with its writer shows as that writer's text of the last value given, wherever the text
// is read; a later SetText replaces it, and a later value replaces a text set before.
TEST_F(TextTest, AValueShowsAsItsWritersTextOfTheLastValueGiven) {
    static int writes = 0;
    const Text::ValueText twice = [](float value, std::string& text) {
        ++writes;
        text = std::to_string(static_cast<int>(value * 2.0f));
    };
    label.SetText("before");
    label.SetTextOf(3.0f, twice);
    label.SetTextOf(4.0f, twice);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(label.GetText(), "8");
    EXPECT_EQ(label.GetText(), "8");
    EXPECT_EQ(writes, 1);

    label.SetTextOf(5.0f, twice);
    EXPECT_NEAR(label.PreferredSize().x, 0.56f * 32 * 2, 1e-3f); // "10", measured as it shows
    label.SetTextOf(6.0f, twice);
    // The 6 is replaced before anything reads it, so its writer does not run and the count stays
    // at two, one for "8" and one for "10".
    label.SetText("after");
    EXPECT_EQ(label.GetText(), "after");
    EXPECT_EQ(writes, 2);
}

TEST_F(TextTest, RefusesSizesThatCannotBeDrawn) {
    EXPECT_THROW(label.SetFontSize(0), Error);
    EXPECT_THROW(label.SetFontSize(INFINITY), Error);
    EXPECT_THROW(label.SetOutlineWidth(-1), Error);
    // A refused size leaves the old one in place.
    EXPECT_EQ(label.FontSize(), 32.0f);
}
