/*
 * Captures log output through a sink and checks the number of lines, the formatted text and the
 * level filter.
 */
#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(Debug, SinkCapturesLinesWithTheirLevel) {
    Testing::LogCapture log;
    Platform::Debug::Log("hello");
    Platform::Debug::LogWarningf("line {} is short", 3);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[1].text, "line 3 is short");
    EXPECT_EQ(log.Count(Platform::Debug::Level::Warning), 1);
}
