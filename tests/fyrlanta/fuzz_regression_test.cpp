// The Fyrlanta fuzz target's round-trip property, without libFuzzer, over the
// inputs kept in tests/data/fuzz-regressions/fyrlanta/ (IE15A documents and
// blocks, which stand in no namespace) and the documents of the seed corpus
// (fuzz/corpus/fyrlanta/). What a kept input is and how its name states the
// outcome it must have: tests/common/FuzzReplay.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "FuzzReplay.hpp"
#include "Fyrlanta/Fyrlanta.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryKeptInputKeepsTheRoundTripProperty) {
  fuzzing::ExpectKeptInputsHold(*Fyrlanta::GetClassFactory(),
                                fs::path(TEST_DATA_DIR) / "fuzz-regressions" / "fyrlanta");
}

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Fyrlanta::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "fyrlanta", 5);
}
