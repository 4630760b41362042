// The Orvantel fuzz target's round-trip property, without libFuzzer, over the
// inputs kept in tests/data/fuzz-regressions/ (its files, not those of the
// other libraries' subfolders) and the documents of the seed corpus
// (fuzz/corpus/orvantel/). What a kept input is and how its name states the
// outcome it must have: tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzReplay.hpp"
#include "Orvantel/Orvantel.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  fuzzing::ExpectKeptInputsHold(*Orvantel::GetClassFactory(), fs::path(TEST_DATA_DIR) / "fuzz-regressions");
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Orvantel::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "orvantel", 5);
}
