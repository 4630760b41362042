/*
 * Helpers check a library's code lists. They check that each index converts to its code and back,
 * both directly and through methods invoked by name. They check that indices out of range and
 * unknown codes raise error 9, with a message naming the library, the list and the bad value.
 * ExpectEveryListConvertsBothWays runs both checks over every list. ExpectListSizes compares list
 * names and code counts in the library's order.
 */
#include "CodeListChecks.hpp"

#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.hpp"

namespace test {

void ExpectListConvertsBothWays(xmlbind::EnumConversionsBase& conv, const xmlbind::CodeListMeta& list) {
  SCOPED_TRACE(list.name);
  for (int32_t v = 0; v < list.count; ++v) {
    EXPECT_EQ(conv.ToString(list, v), list.codes[v]);
    EXPECT_EQ(conv.FromString(list, list.codes[v]), v);
  }
  // The typed pair, by name.
  const std::string name = list.name;
  // Through Invoke only the first and last indices are tried, using methods named from the list
  // name plus "ToString" or "FromString".
  for (int32_t v : {int32_t{0}, list.count - 1}) {
    EXPECT_EQ(std::get<std::string>(conv.Invoke(name + "ToString", xmlbind::InvokeKind_Method, {v})), list.codes[v]);
    EXPECT_EQ(std::get<int32_t>(conv.Invoke(name + "FromString", xmlbind::InvokeKind_Method,
                                            {std::string(list.codes[v])})),
              v);
  }
}

void ExpectListRefusals(const xmlbind::EnumConversionsBase& conv, const xmlbind::CodeListMeta& list,
                        std::string_view library) {
  SCOPED_TRACE(list.name);
  const std::string name = list.name;
  const std::string prefix = "Unknown enumeration value for " + std::string(library) + "." + name + " [";
  // list.count lies one past the last valid index, and -1 and INT32_MIN lie below the first.
  for (int32_t bad : {list.count, -1, INT32_MIN})
    ExpectError([&] { conv.ToString(list, bad); }, 9, name + "ToString", prefix + std::to_string(bad) + "]");
  // An empty code and the first code prefixed with the list name, for example "X_A" for list "X"
  // and code "A", must both be refused.
  for (const std::string& bad : {std::string(), name + "_" + list.codes[0]})
    ExpectError([&] { conv.FromString(list, bad); }, 9, name + "FromString", prefix + bad + "]");
}

void ExpectEveryListConvertsBothWays(xmlbind::EnumConversionsBase& conv, std::string_view library) {
  const xmlbind::LibraryMeta& lib = conv.Library();
  for (int32_t i = 0; i < lib.codeListCount; ++i) {
    ExpectListConvertsBothWays(conv, *lib.codeLists[i]);
    ExpectListRefusals(conv, *lib.codeLists[i], library);
  }
}

void ExpectListSizes(const xmlbind::LibraryMeta& library, const std::vector<std::pair<std::string, int32_t>>& sizes) {
  // Asserting the count first keeps the loop from indexing past the library's lists.
  ASSERT_EQ(library.codeListCount, static_cast<int32_t>(sizes.size()));
  for (size_t i = 0; i < sizes.size(); ++i) {
    EXPECT_EQ(library.codeLists[i]->name, sizes[i].first);
    EXPECT_EQ(library.codeLists[i]->count, sizes[i].second) << sizes[i].first;
  }
}

}  // namespace test
