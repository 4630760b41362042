// Speed and memory of the Castrevy library on a large import declaration,
// against libxml2 doing the same work on the same document text (the
// measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildImportDeclaration(900) (900 goods items of
// two vehicles each, every optional member filled, about 8.6 MB) as ToXml
// writes it; the loaded tree's memory is counted per goods item.
#include "BenchHarness.hpp"
#include "Castrevy/Castrevy.hpp"
#include "ImportDeclaration.hpp"

namespace {
constexpr int kGoodsItems = 900;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Castrevy";
  subject.message = "ID15A";
  subject.shape = "900 goods items of two vehicles each, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildImportDeclaration(kGoodsItems); };
  subject.factory = [] { return Castrevy::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
