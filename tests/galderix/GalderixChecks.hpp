// Checks that the Galderix tests run on many members alike: the error of an
// absent optional item, and validity flags that make an item present with
// its default without any check (shared with the other libraries' tests).
#pragma once

#include "OptionalChecks.hpp"

namespace galderix_test {

using test::ExpectAbsentItems;
using test::ExpectFlagsMakeEmptyTextsPresent;

}  // namespace galderix_test
