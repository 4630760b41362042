// The Dravolin fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/dravolin/). What the property is:
// tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "Dravolin/Dravolin.hpp"
#include "FuzzReplay.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Dravolin::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "dravolin", 5);
}
