// A complete, realistic import declaration without statistics (IA15A) built
// through the object model.
//
// The tests, the benchmark and the fuzz corpus share this builder: it makes a
// declaration that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Galderix/Galderix.hpp"

namespace example {

// Builds the import declaration that a Piraeus customs broker lodges for a
// Greek importer of electric-bicycle parts: a container shipped from Shenzhen
// to the port of Piraeus, released for free circulation at the customs
// office of import.
//
// Every class of the message is present and every optional member and
// optional child is set, in the declaration and in each goods item; each list
// of a goods item holds two entries. The goods items are numbered 1 to
// goodsItems and take their products in turn from a small catalogue, so that
// items differ in description, commodity code, masses, packages, values and
// taxes.
//
// The header's totals agree with the items: the number of items, the number
// of packages (the sum of every package line) and the gross mass (the sum of
// the items' gross masses, exact to the gram).
//
// goodsItems takes 0 to 99999. With 0 the goods-item list stays empty and the
// declaration cannot be written until an item is added (the list needs at
// least one).
std::shared_ptr<Galderix::IA15A> BuildImportWithoutStatisticsDeclaration(int goodsItems);

}  // namespace example
