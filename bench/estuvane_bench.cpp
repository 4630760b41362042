// Speed and memory of the Estuvane library on a large excise declaration,
// against libxml2 doing the same work on the same document text (the
// measurements, targets and summary are BenchHarness.hpp's).
//
// The document is example::BuildExciseDeclaration(999) (999 rows of two
// vehicles each, every optional member filled; about 8 MB) as ToXml writes
// it; the loaded tree's memory is counted per excise row.
#include "BenchHarness.hpp"
#include "Estuvane/Estuvane.hpp"
#include "ExciseDeclaration.hpp"

namespace {
constexpr int kRows = 999;
}  // namespace

int main(int argc, char** argv) {
  bench::Subject subject;
  subject.library = "Estuvane";
  subject.message = "EF15A";
  subject.shape = "999 rows of two vehicles, every optional member filled";
  subject.itemName = "excise row";
  subject.items = kRows;
  subject.build = [] { return example::BuildExciseDeclaration(kRows); };
  subject.factory = [] { return Estuvane::GetClassFactory(); };
  return bench::Main(argc, argv, subject);
}
