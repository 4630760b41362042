// Loading through the class factory against loading through libxml2's nodes
// alone, on the example document EF15A and on documents made from it by small
// changes: the same error or the same tree (tests/common/EventReading.hpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "Estuvane/Estuvane.hpp"
#include "EventReading.hpp"

namespace fs = std::filesystem;

TEST(EventReading, TheExampleAndItsChangesLoadAsThroughNodes) {
  const std::string text = event_reading::ReadFile((fs::path(EXAMPLES_DIR) / "EF15A.xml").string());
  ASSERT_FALSE(text.empty());
  event_reading::ExpectSameOutcomes(*Estuvane::GetClassFactory(), text, 1500, 20240611);
}
