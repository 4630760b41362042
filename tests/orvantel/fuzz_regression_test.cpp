// The fuzz target's round-trip property, without libFuzzer, over the inputs
// kept in tests/data/fuzz-regressions/ and the documents of the seed corpus
// (fuzz/corpus/orvantel/).
//
// A kept input is one the fuzzer failed on, or a hand-made one at an edge of
// the property (characters the writer must escape, CDATA ends, xsi:type
// forms, name spaces, values at the edges of their types). Its name may end
// in .roundtrips.xml, .notwritable.xml or .refused.xml: the outcome it must
// have, besides keeping the property.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrvantelRoundTrip.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The regular files of a directory, in name order.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The outcome a kept input's name asks for; null when it names none.
const char* ExpectedOutcome(const std::string& name) {
  struct Suffix {
    const char* suffix;
    const char* outcome;
  };
  static constexpr Suffix kSuffixes[] = {
      {".roundtrips.xml", "RoundTripped"}, {".notwritable.xml", "NotWritable"}, {".refused.xml", "Refused"}};
  for (const Suffix& s : kSuffixes)
    if (name.ends_with(s.suffix)) return s.outcome;
  return nullptr;
}

}  // namespace

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  const auto files = FilesIn(fs::path(TEST_DATA_DIR) / "fuzz-regressions");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    fuzzing::RoundTripResult result;
    ASSERT_NO_THROW(result = fuzzing::CheckRoundTrip(ReadFile(file)));
    EXPECT_EQ(result.failure, "");
    if (const char* expected = ExpectedOutcome(name)) {
      EXPECT_STREQ(fuzzing::OutcomeName(result.outcome), expected) << result.error;
    }
  }
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  const auto files = FilesIn(fs::path(FUZZ_CORPUS_DIR) / "orvantel");
  ASSERT_GE(files.size(), 5u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    fuzzing::RoundTripResult result = fuzzing::CheckRoundTrip(ReadFile(file));
    EXPECT_STREQ(fuzzing::OutcomeName(result.outcome), "RoundTripped") << result.error;
    EXPECT_EQ(result.failure, "");
  }
}
