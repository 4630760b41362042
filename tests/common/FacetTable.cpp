/*
 * Runs each field's table of cases through its setter. A case with error 0 must not throw; any
 * other case must raise that error number with the field's source. Repeat joins copies of a string
 * to build long values.
 */
#include "FacetTable.hpp"

namespace test {

void RunFieldCases(const std::vector<FieldCases>& fields) {
  for (const FieldCases& field : fields) {
    for (const FacetCase& c : field.cases) {
      SCOPED_TRACE(field.source + " <- \"" + c.value + "\"");
      if (c.error == 0) {
        EXPECT_NO_THROW(field.let(c.value));
      } else {
        xmlbind::Error e = CatchError([&] { field.let(c.value); }, c.error);
        EXPECT_EQ(e.Source(), field.source);
      }
    }
  }
}

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace test
