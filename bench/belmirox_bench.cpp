// Speed and memory of the Belmirox library on a large transit declaration,
// against libxml2 doing the same work on the same document text (the
// measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildTransitDeclaration(20, 99) (20 house
// consignments of 99 consignment items each, every optional member filled)
// as ToXml writes it; the loaded tree's memory is counted per consignment
// item.
#include "BenchHarness.hpp"
#include "Belmirox/Belmirox.hpp"
#include "TransitDeclaration.hpp"

namespace {
constexpr int kHouseConsignments = 20;
constexpr int kItemsPerHouse = 99;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Belmirox";
  subject.message = "CC015C";
  subject.shape = "20 house consignments of 99 items, every optional member filled";
  subject.itemName = "consignment item";
  subject.items = kHouseConsignments * kItemsPerHouse;
  subject.build = [] { return example::BuildTransitDeclaration(kHouseConsignments, kItemsPerHouse); };
  subject.factory = [] { return Belmirox::GetClassFactory(); };
  subject.threads = true;
  return bench::Main(argc, argv, subject);
}
