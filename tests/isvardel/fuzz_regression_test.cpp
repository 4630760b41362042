// The Isvardel fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/isvardel/) and, where there is
// one, the folder of inputs kept for Isvardel under
// tests/data/fuzz-regressions/isvardel/. What a kept input is and how its
// name states the outcome it must have: tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzReplay.hpp"
#include "Isvardel/Isvardel.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  const fs::path kept = fs::path(TEST_DATA_DIR) / "fuzz-regressions" / "isvardel";
  if (!fs::is_directory(kept)) GTEST_SKIP() << "no inputs kept for Isvardel yet";
  fuzzing::ExpectKeptInputsHold(*Isvardel::GetClassFactory(), kept);
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Isvardel::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "isvardel", 5);
}
