// Speed and memory of the Dravolin library on a large phase-4 transit
// declaration, against libxml2 doing the same work on the same document text
// (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildPhase4TransitDeclaration(1200) (1200 goods
// items, every optional member filled, about 7 MB) as ToXml writes it; the
// loaded tree's memory is counted per goods item.
#include "BenchHarness.hpp"
#include "Dravolin/Dravolin.hpp"
#include "Phase4TransitDeclaration.hpp"

namespace {
constexpr int kGoodsItems = 1200;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Dravolin";
  subject.message = "CC015B";
  subject.shape = "1200 goods items, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildPhase4TransitDeclaration(kGoodsItems); };
  subject.factory = [] { return Dravolin::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
