/*
 * Checks that building a CsvBinding throws Platform::Error at once when a column is given an empty
 * name, a null member pointer or a default-constructed setter.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/base/Error.h"
#include "platform/io/CsvBinding.h"

namespace {

using Platform::CsvBinding;

struct Row {
    std::int32_t Id = 0;
    float Speed = 0.0f;
};

TEST(CsvBinding, RejectsMembersWithoutNameOrTarget) {
    EXPECT_THROW(CsvBinding<Row>().Int32("", &Row::Id), Platform::Error);
    EXPECT_THROW(CsvBinding<Row>().Int32("Id", static_cast<std::int32_t Row::*>(nullptr)), Platform::Error);
    EXPECT_THROW(CsvBinding<Row>().Float("Speed", CsvBinding<Row>::FloatSetter()), Platform::Error);
}

} // namespace
