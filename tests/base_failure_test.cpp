/*
 * Checks that base::fail throws a Failure carrying the given kind and a message with the arguments
 * formatted into it.
 */
#include <gtest/gtest.h>

#include "base/failure.h"

TEST(Failure, CarriesKindAndFormattedMessage) {
  try {
    base::fail(base::FailureKind::IndexOutOfRange, "index {} out of {}", 5, 3);
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.kind(), base::FailureKind::IndexOutOfRange);
    EXPECT_STREQ(failure.what(), "index 5 out of 3");
    EXPECT_EQ(base::failure_kind_name(failure.kind()), "IndexOutOfRange");
  }
}
