// The Estuvane fuzz target's round-trip property, without libFuzzer, over the
// documents of the seed corpus (fuzz/corpus/estuvane/): each reads, writes and
// reads back whole. What the property is: fuzz/RoundTrip.hpp.
#include <gtest/gtest.h>

#include <filesystem>

#include "Estuvane/Estuvane.hpp"
#include "FuzzReplay.hpp"

namespace fs = std::filesystem;

TEST(FuzzRegressions, EverySeedDocumentRoundTripsWhole) {
  fuzzing::ExpectSeedsRoundTrip(*Estuvane::GetClassFactory(), fs::path(FUZZ_CORPUS_DIR) / "estuvane", 5);
}
