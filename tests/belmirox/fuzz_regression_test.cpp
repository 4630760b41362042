// The Belmirox fuzz target's round-trip property, without libFuzzer, over the
// inputs kept in tests/data/fuzz-regressions/belmirox/ and the documents of
// the seed corpus (fuzz/corpus/belmirox/). What a kept input is and how its
// name states the outcome it must have: tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "Belmirox/Belmirox.hpp"
#include "FuzzReplay.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  fuzzing::ExpectKeptInputsHold(*Belmirox::GetClassFactory(),
                                fs::path(TEST_DATA_DIR) / "fuzz-regressions" / "belmirox");
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Belmirox::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "belmirox", 5);
}
