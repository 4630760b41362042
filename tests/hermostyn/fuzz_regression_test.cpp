// The Hermostyn fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/hermostyn/) and, where there is
// one, the folder of inputs kept for Hermostyn under
// tests/data/fuzz-regressions/hermostyn/. What a kept input is and how its
// name states the outcome it must have: tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzReplay.hpp"
#include "Hermostyn/Hermostyn.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  const fs::path kept = fs::path(TEST_DATA_DIR) / "fuzz-regressions" / "hermostyn";
  if (!fs::is_directory(kept)) GTEST_SKIP() << "no inputs kept for Hermostyn yet";
  fuzzing::ExpectKeptInputsHold(*Hermostyn::GetClassFactory(), kept);
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Hermostyn::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "hermostyn", 5);
}
