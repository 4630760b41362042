// The Galderix fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/galderix/). What the property is:
// tests/common/FuzzReplay.hpp and fuzz/RoundTrip.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzReplay.hpp"
#include "Galderix/Galderix.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Galderix::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "galderix", 5);
}
