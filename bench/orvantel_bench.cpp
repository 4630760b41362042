// Speed and memory of the Orvantel library on a full export declaration,
// against libxml2 doing the same work on the same document text (the
// measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildExportDeclaration(999) (every optional member
// filled) as ToXml writes it; the loaded tree's memory is counted per goods
// item.
#include "BenchHarness.hpp"
#include "ExportDeclaration.hpp"
#include "Orvantel/Orvantel.hpp"

namespace {
constexpr int kGoodsItems = 999;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Orvantel";
  subject.message = "CC515C";
  subject.shape = "every optional member filled";
  subject.itemName = "goods item";
  subject.items = kGoodsItems;
  subject.build = [] { return example::BuildExportDeclaration(kGoodsItems); };
  subject.factory = [] { return Orvantel::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
