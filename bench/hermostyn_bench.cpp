// Speed and memory of the Hermostyn library on a large DC715A proof of
// customs status, against libxml2 doing the same work on the same document
// text (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildStatusProofDC715A(4000) (4000 goods items,
// each with two packages, two seals and two produced documents, every
// optional member filled) as ToXml writes it, about 6 MB; the loaded tree's
// memory is counted per goods item.
#include "BenchHarness.hpp"
#include "Hermostyn/Hermostyn.hpp"
#include "StatusProofDC715A.hpp"

namespace {
constexpr int kGoodsItems = 4000;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Hermostyn";
  subject.message = "DC715A";
  subject.shape = "4000 goods items, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildStatusProofDC715A(kGoodsItems); };
  subject.factory = [] { return Hermostyn::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
