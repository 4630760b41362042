// Helpers shared by the library tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "xmlbind/Error.hpp"

namespace test {

// Runs f and expects it to raise an Error with this number and source, and a
// description that equals (or, with prefixOnly, starts with) description.
template <class F>
void ExpectError(F&& f, int32_t number, const std::string& source, const std::string& description = "",
                 bool prefixOnly = false) {
  try {
    f();
    ADD_FAILURE() << "expected error " << number << " from " << source;
  } catch (const xmlbind::Error& e) {
    EXPECT_EQ(e.Number(), number) << e.what();
    EXPECT_EQ(e.Source(), source) << e.what();
    if (!description.empty()) {
      if (prefixOnly)
        EXPECT_EQ(e.Description().substr(0, description.size()), description) << e.what();
      else
        EXPECT_EQ(e.Description(), description) << e.what();
    }
  }
}

// Runs f and expects an Error with this number; returns it for further checks.
template <class F>
xmlbind::Error CatchError(F&& f, int32_t number) {
  try {
    f();
  } catch (const xmlbind::Error& e) {
    EXPECT_EQ(e.Number(), number) << e.what();
    return e;
  }
  ADD_FAILURE() << "expected error " << number;
  return xmlbind::Error(0, "", "");
}

}  // namespace test
