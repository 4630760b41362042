// Loading through the class factory against loading through libxml2's nodes
// alone, on the example document CC515C and on documents made from it by small
// changes: the same error or the same tree (tests/common/EventReading.hpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Orvantel/Orvantel.hpp"
#include "EventReading.hpp"
#include "ExportDeclaration.hpp"
#include "UnusedNamespaces.hpp"

namespace fs = std::filesystem;

TEST(EventReading, TheExampleAndItsChangesLoadAsThroughNodes) {
  const std::string text = event_reading::ReadFile((fs::path(EXAMPLES_DIR) / "CC515C.xml").string());
  ASSERT_FALSE(text.empty());
  event_reading::ExpectSameOutcomes(*Orvantel::GetClassFactory(), text, 1500, 20240611);
}

// Namespace declarations and namespaced attributes that nothing uses, each
// with a name or URI of its own, put on every value element: a document of
// tens of thousands of them loads as the plain one, through the strict reader;
// past half the runtime's limits of distinct names and URIs (in count or in
// bytes) libxml2 reads it, and past the limit both ways refuse it alike. Every case gives the same both ways.
struct DistinctNamesCase {
  const char* name;
  int goodsItems;          // 3: the example document
  int perElement;
  std::function<std::string(size_t)> attribute;  // the n-th put in
  const char* refusal;     // the parse error's reason, the start of another error
                           // ("error ..."), or null when the document loads
};

void PrintTo(const DistinctNamesCase& c, std::ostream* os) { *os << c.name; }

class DistinctNames : public testing::TestWithParam<DistinctNamesCase> {};

std::string Unused(size_t n, size_t perElement, size_t length = 0) {
  return example::UnusedNamespace(n, perElement, n, length);
}

TEST_P(DistinctNames, ReadTheSameBothWays) {
  const DistinctNamesCase& c = GetParam();
  std::string plain = c.goodsItems == 3
                          ? event_reading::ReadFile((fs::path(EXAMPLES_DIR) / "CC515C.xml").string())
                          : example::BuildExportDeclaration(c.goodsItems)->ToXml();
  // The root declares the instance namespace, for the cases that use it.
  const std::string root = "<ns:CC515C";
  plain.insert(plain.find(root) + root.size(), " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  const std::string text = example::WithAttributesOnValues(plain, c.perElement, c.attribute);
  const auto factory = Orvantel::GetClassFactory();
  const std::string outcome = event_reading::Outcome([&] { return factory->FromXml(text); });
  if (c.refusal == nullptr) {
    const std::string expected = event_reading::Outcome([&] { return factory->FromXml(plain); });
    ASSERT_EQ(expected.rfind("loaded:", 0), 0u);
    EXPECT_TRUE(outcome == expected) << outcome.substr(0, 500);
  } else if (std::string_view(c.refusal).starts_with("error ")) {
    EXPECT_EQ(outcome.rfind(c.refusal, 0), 0u) << outcome;
  } else {
    EXPECT_EQ(outcome.rfind("error 103 [XmlObjectBase] Failed to parse XML\r\nLine ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find(c.refusal), std::string::npos) << outcome;
  }
  event_reading::ExpectSameOutcome(*factory, text, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    EventReading, DistinctNames,
    testing::Values(
        // 38,460 URIs: the strict reader reads it.
        DistinctNamesCase{"SixtyUnusedNamespacesOnEveryValue", 3, 60, [](size_t n) { return Unused(n, 60); },
                          nullptr},
        // Tens of thousands of URIs declared, the last one not a URI.
        DistinctNamesCase{"TheLastOfThemNotAURI", 3, 60,
                          [](size_t n) {
                            return n == 38460 ? std::string(" xmlns:u59=\"%zz\"") : Unused(n, 60);
                          },
                          "xmlns:u59: '%zz' is not a valid URI"},
        // About 75,000 URIs: more than the strict reader takes, within the limit.
        DistinctNamesCase{"PastWhatTheStrictReaderTakes", 6, 60, [](size_t n) { return Unused(n, 60); }, nullptr},
        // About 150,000.
        DistinctNamesCase{"PastTheLimit", 12, 60, [](size_t n) { return Unused(n, 60); },
                          "The document holds more than 100000 distinct names and namespace URIs"},
        // Attribute names in the instance namespace, which the binder passes over.
        DistinctNamesCase{"InstanceAttributesOfTheirOwnNames", 3, 60,
                          [](size_t n) { return " xsi:a" + std::to_string(n) + "=\"1\""; }, nullptr},
        DistinctNamesCase{"InstanceAttributesPastTheLimit", 12, 60,
                          [](size_t n) { return " xsi:a" + std::to_string(n) + "=\"1\""; },
                          "The document holds more than 100000 distinct names and namespace URIs"},
        // URIs of 2,000 bytes, one on every value: 1.3 MB of them.
        DistinctNamesCase{"LongURIs", 3, 1, [](size_t n) { return Unused(n, 1, 2000); }, nullptr},
        // Attribute names of their own without a prefix, which the binder
        // refuses: both ways give the same error, and past the limit the
        // limit's.
        DistinctNamesCase{"AttributesOfTheirOwnNames", 3, 60,
                          [](size_t n) { return " a" + std::to_string(n) + "=\"1\""; },
                          "error 1304 [ReadObject] The element messageSender has the unexpected attribute a1 "
                          "(line 3)"},
        DistinctNamesCase{"AttributesPastTheLimit", 12, 60,
                          [](size_t n) { return " a" + std::to_string(n) + "=\"1\""; },
                          "The document holds more than 100000 distinct names and namespace URIs"},
        // URIs of 4,000 bytes on the values of twelve goods items: 9.6 MB,
        // within the limit of 10,000,000 bytes, which the strict reader
        // leaves to libxml2.
        DistinctNamesCase{"LongURIsPastWhatTheStrictReaderTakes", 12, 1, [](size_t n) { return Unused(n, 1, 4000); },
                          nullptr},
        // Two on every value: 19 MB.
        DistinctNamesCase{"LongURIsPastTheLimit", 12, 2, [](size_t n) { return Unused(n, 2, 4000); },
                          "The distinct names and namespace URIs of the document take more than 10000000 bytes"}),
    [](const testing::TestParamInfo<DistinctNamesCase>& info) { return std::string(info.param.name); });
