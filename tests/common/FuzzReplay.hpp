// Replays files through the fuzz targets' round-trip property
// (fuzz/RoundTrip.hpp) without libFuzzer; each library's fuzz regression test
// runs both checks below with its own class factory and folders.
//
// A kept input is one the fuzzer failed on, or a hand-made one at an edge of
// the property (characters the writer must escape, CDATA ends, xsi:type
// forms, name spaces, values at the edges of their types). Its name may end
// in .roundtrips.xml, .notwritable.xml or .refused.xml: the outcome it must
// have, besides keeping the property.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "RoundTrip.hpp"
#include "TestSupport.hpp"

namespace fuzzing {

// The regular files of a folder (not those of its subfolders), in name order.
inline std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The outcome a kept input's name asks for; null when it names none.
inline const char* ExpectedOutcome(const std::string& name) {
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

// Every kept input of the folder keeps the property and has the outcome its
// name asks for.
inline void ExpectKeptInputsHold(const xmlbind::ClassFactoryBase& factory, const std::filesystem::path& dir) {
  const auto files = InputsIn(dir);
  ASSERT_FALSE(files.empty()) << dir;
  for (const auto& file : files) {
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    RoundTripResult result;
    ASSERT_NO_THROW(result = CheckRoundTrip(factory, test::ReadFile(file)));
    EXPECT_EQ(result.failure, "");
    if (const char* expected = ExpectedOutcome(name)) {
      EXPECT_STREQ(OutcomeName(result.outcome), expected) << result.error;
    }
  }
}

// Every document of a seed corpus (at least minimum of them) reads, writes
// and reads back whole.
inline void ExpectSeedsRoundTrip(const xmlbind::ClassFactoryBase& factory, const std::filesystem::path& dir,
                                 size_t minimum) {
  const auto files = InputsIn(dir);
  ASSERT_GE(files.size(), minimum) << dir;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    RoundTripResult result;
    ASSERT_NO_THROW(result = CheckRoundTrip(factory, test::ReadFile(file)));
    EXPECT_STREQ(OutcomeName(result.outcome), "RoundTripped") << result.error;
    EXPECT_EQ(result.failure, "");
  }
}

}  // namespace fuzzing
