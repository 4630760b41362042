// Speed and memory of the Galderix library on a large import declaration
// without statistics, against libxml2 doing the same work on the same
// document text (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildImportWithoutStatisticsDeclaration(1500)
// (1500 goods items, every optional member filled, two entries in each list
// of a goods item; about 7.5 MB) as ToXml writes it; the loaded tree's
// memory is counted per goods item.
#include "BenchHarness.hpp"
#include "Galderix/Galderix.hpp"
#include "ImportWithoutStatisticsDeclaration.hpp"

namespace {
constexpr int kGoodsItems = 1500;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Galderix";
  subject.message = "IA15A";
  subject.shape = "1500 goods items, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildImportWithoutStatisticsDeclaration(kGoodsItems); };
  subject.factory = [] { return Galderix::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
