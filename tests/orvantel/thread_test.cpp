// Several threads at once, each building, writing and reading its own export
// declarations through its own class factory and class descriptions. The
// texts must equal those made on the main thread, and refusals must be the
// same on every thread. The ThreadSanitizer build runs this test as well.
#include <gtest/gtest.h>

#include <exception>
#include <fstream>
#include <latch>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"

using namespace Orvantel;

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 6;

struct Shape {
  int goodsItems;
  bool everyOptionalMember;
};

// Threads start on different shapes, so that different sizes are built and
// read at the same moment, and every shape comes up on several threads.
const Shape kShapes[] = {{1, false}, {3, true}, {7, true}, {2, false}};
constexpr int kShapeCount = static_cast<int>(std::size(kShapes));

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::shared_ptr<CC515C> Load(const std::string& text) {
  return std::dynamic_pointer_cast<CC515C>(GetClassFactory()->FromXml(text));
}

// What one thread saw; checked on the main thread once all have ended.
struct ThreadReport {
  std::vector<std::string> problems;
  const void* factory = nullptr;
  const void* description = nullptr;
  int roundTrips = 0;
};

void Expect(ThreadReport& report, bool ok, const std::string& what) {
  if (!ok) report.problems.push_back(what);
}

// Runs f and expects an xmlbind::Error with this number.
template <class F>
void ExpectRefused(ThreadReport& report, int32_t number, const std::string& what, F&& f) {
  try {
    f();
    report.problems.push_back(what + ": not refused");
  } catch (const xmlbind::Error& e) {
    Expect(report, e.Number() == number, what + ": refused with " + e.what());
  }
}

}  // namespace

TEST(Threads, EachThreadBuildsWritesAndReadsItsOwnDeclarations) {
  // The texts every thread must make, made here first.
  std::vector<std::string> expected;
  for (const Shape& shape : kShapes)
    expected.push_back(example::BuildExportDeclaration(shape.goodsItems, shape.everyOptionalMember)->ToXml());
  const std::string example = ReadFile(std::string(EXAMPLES_DIR) + "/CC515C.xml");
  ASSERT_FALSE(example.empty());
  // The example with a three-letter country: refused by the length facet.
  std::string badCountry = example;
  const size_t country = badCountry.find("<country>DE</country>");
  ASSERT_NE(country, std::string::npos);
  badCountry.replace(country, 21, "<country>DEU</country>");

  std::vector<ThreadReport> reports(kThreads);
  std::latch started(kThreads);
  std::latch identified(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ThreadReport& report = reports[t];
      started.arrive_and_wait();
      try {
        report.factory = GetClassFactory().get();
        report.description = &CC515C().ClassInfo();
      } catch (const std::exception& e) {
        report.problems.push_back(std::string("exception: ") + e.what());
      }
      // Every thread holds its factory and descriptions while the others
      // look theirs up, so that no two can share an address by reuse.
      identified.arrive_and_wait();
      try {
        Expect(report, GetClassFactory().get() == report.factory, "the factory changed within the thread");

        for (int round = 0; round < kRounds; ++round) {
          const int s = (t + round) % kShapeCount;
          const Shape& shape = kShapes[s];
          const std::string label = "shape " + std::to_string(s) + ", round " + std::to_string(round);

          auto built = example::BuildExportDeclaration(shape.goodsItems, shape.everyOptionalMember);
          const std::string text = built->ToXml();
          Expect(report, text == expected[s], label + ": written text differs from the main thread's");

          auto back = Load(text);
          Expect(report, back != nullptr, label + ": read back as no CC515C");
          if (back == nullptr) continue;
          Expect(report, back->GoodsShipment()->GoodsItem()->Count() == shape.goodsItems,
                 label + ": goods items read back");
          Expect(report, back->ToXml() == text, label + ": read back and written again differs");

          auto fromExample = Load(example);
          Expect(report, fromExample != nullptr && fromExample->ToXml() == example,
                 label + ": the example document does not write back identical");

          ExpectRefused(report, xmlbind::errc::LengthFacet, label + ": bad country",
                        [&] { Load(badCountry); });
          ExpectRefused(report, xmlbind::errc::ParseFailed, label + ": malformed text",
                        [&] { Load(text.substr(0, text.size() / 2)); });
          // A refused value leaves the object as it was.
          const std::string lrn = back->ExportOperation()->LRN();
          ExpectRefused(report, xmlbind::errc::LengthFacet, label + ": long LRN",
                        [&] { back->ExportOperation()->LRN(std::string(23, 'L')); });
          Expect(report, back->ExportOperation()->LRN() == lrn, label + ": LRN changed by a refused value");
          ++report.roundTrips;
        }
      } catch (const std::exception& e) {
        report.problems.push_back(std::string("exception: ") + e.what());
      }
    });
  }
  for (auto& thread : threads) thread.join();

  std::set<const void*> factories = {GetClassFactory().get()};
  std::set<const void*> descriptions = {&CC515C().ClassInfo()};
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    EXPECT_EQ(reports[t].problems, std::vector<std::string>{});
    EXPECT_EQ(reports[t].roundTrips, kRounds);
    factories.insert(reports[t].factory);
    descriptions.insert(reports[t].description);
  }
  // The main thread and each worker had a factory and descriptions of their own.
  EXPECT_EQ(factories.size(), static_cast<size_t>(kThreads + 1));
  EXPECT_EQ(descriptions.size(), static_cast<size_t>(kThreads + 1));
}
