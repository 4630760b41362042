// Speed and memory of the Fyrlanta library on a large e-commerce import
// declaration, against libxml2 doing the same work on the same document text
// (the measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildEcommerceImportDeclaration(2000) (2000
// parcels, every optional member filled, about 8 MB) as ToXml writes it; the
// loaded tree's memory is counted per goods item.
#include "BenchHarness.hpp"
#include "EcommerceImportDeclaration.hpp"
#include "Fyrlanta/Fyrlanta.hpp"

namespace {
constexpr int kGoodsItems = 2000;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Fyrlanta";
  subject.message = "IE15A";
  subject.shape = "2000 goods items, every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildEcommerceImportDeclaration(kGoodsItems); };
  subject.factory = [] { return Fyrlanta::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
