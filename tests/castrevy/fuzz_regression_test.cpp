// The Castrevy fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/castrevy/). What the property is:
// tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "Castrevy/Castrevy.hpp"
#include "FuzzReplay.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Castrevy::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "castrevy", 5);
}
