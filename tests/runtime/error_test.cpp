/*
 * Checks that xmlbind::Error keeps the number, source and description it was built with.
 */
#include <gtest/gtest.h>

#include "xmlbind/Error.hpp"

TEST(Error, CarriesNumberSourceAndDescription) {
  xmlbind::Error e(7, "CC515C.CorrelationIdentifier", "The Property correlationIdentifier is not valid.");
  EXPECT_EQ(e.Number(), 7);
  EXPECT_EQ(e.Source(), "CC515C.CorrelationIdentifier");
  EXPECT_EQ(e.Description(), "The Property correlationIdentifier is not valid.");
  // what() joins them as the source, a colon, the description, then the number in parentheses.
  EXPECT_STREQ(e.what(), "CC515C.CorrelationIdentifier: The Property correlationIdentifier is not valid. (7)");
}
