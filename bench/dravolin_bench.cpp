// Speed and memory of the Dravolin library on a large phase-4 transit
// declaration, against libxml2 doing the same work on the same document text
// (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildPhase4TransitDeclaration(1200) (1200 goods
// items, every optional member filled, about 7 MB) as ToXml writes it; the
// loaded tree's memory is counted per goods item.
//
// Its document of many small sibling elements is a declaration of one goods
// item whose seals information lists one million seal identities, each with
// its language (about 117 MB).
#include <cstdio>

#include "BenchHarness.hpp"
#include "Dravolin/Dravolin.hpp"
#include "Phase4TransitDeclaration.hpp"

namespace {
constexpr int kGoodsItems = 1200;
constexpr int kSeals = 1000000;

std::shared_ptr<Dravolin::CC015B> BuildManySeals() {
  auto d = example::BuildPhase4TransitDeclaration(1);
  auto seals = std::make_shared<Dravolin::SEAINFSLI>();
  seals->SeaNumSLI2("9999");
  auto list = seals->SEAIDSID();
  char id[32];
  for (int i = 0; i < kSeals; ++i) {
    std::snprintf(id, sizeof id, "SI KP %07d", i);
    auto seal = list->AddNew();
    seal->SeaIdeSID1(id);
    seal->SeaIdeSID1LNG("sl");
  }
  d->SEAINFSLI(seals);
  return d;
}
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
  subject.buildManySmall = [] { return BuildManySeals(); };
  subject.manySmallShape = "one goods item and 1,000,000 seal identities with their languages";
  return bench::Main(argc, argv, subject);
}
