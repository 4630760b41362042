// Speed and memory of the Isvardel library on a large DC815A proof of
// customs status, against libxml2 doing the same work on the same document
// text (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildStatusProofDC815A(4000) (4000 goods items,
// each with two produced documents, two packages and two seals, every
// optional member filled) as ToXml writes it, about 5.7 MB; the loaded tree's
// memory is counted per goods item.
#include "BenchHarness.hpp"
#include "Isvardel/Isvardel.hpp"
#include "StatusProofDC815A.hpp"

namespace {
constexpr int kGoodsItems = 4000;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Isvardel";
  subject.message = "DC815A";
  subject.shape = "4000 goods items, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildStatusProofDC815A(kGoodsItems); };
  subject.factory = [] { return Isvardel::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
