// A complete, realistic export declaration built through the object model.
//
// The example host, the tests and the benchmarks share this builder: it makes
// a declaration that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Orvantel/Orvantel.hpp"

namespace example {

// Builds an export declaration of a Hamburg machine builder shipping by sea to
// the United States, with goods items numbered 1 to goodsItems.
//
// With everyOptionalMember true every class below the root is present, every
// optional member and optional child is set, and every list holds two entries
// (the goods items excepted); the items differ by their number (product,
// masses, amounts, documents). With everyOptionalMember false only what the
// message requires is set: required members and children, and one entry in
// each list that needs at least one (packaging).
//
// goodsItems takes 0 to 999. With 0 (or less) the goods-item list stays empty
// and the declaration cannot be written until items are added; a number above
// 999 is refused by the goods-item number's own facet (xmlbind::Error).
//
// Totals agree with the items: the invoiced amount, the consignment's gross
// mass and each calculation of taxes are summed exactly from their parts.
std::shared_ptr<Orvantel::CC515C> BuildExportDeclaration(int goodsItems, bool everyOptionalMember = true);

}  // namespace example
