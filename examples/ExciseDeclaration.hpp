// A complete, realistic excise declaration built through the object model.
//
// The tests, the benchmark and the fuzz corpus share this builder: it makes a
// declaration that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Estuvane/Estuvane.hpp"

namespace example {

// Builds the excise declaration of a Piraeus car importer that releases used
// passenger cars, brought in from Germany, Belgium and the Netherlands, for
// registration in Greece. Each row declares one vehicle model with its two
// vehicles, their inventory codes, their tax computation and the earlier
// documents they rest on.
//
// Every class below the root is present, every optional member and optional
// child is set, and every list holds two entries (the rows excepted). Rows
// are numbered 1 to rows; they differ by their model, values and documents.
//
// rows takes 0 to 999. With 0 rows the row list stays empty and the
// declaration cannot be written until a row is added; more than 999 rows are
// refused by the row number's own facet (xmlbind::Error).
//
// Amounts agree with the rows: the invoice amount is the sum of the rows' net
// values, and each row's tax value the sum of its tax computations.
std::shared_ptr<Estuvane::EF15A> BuildExciseDeclaration(int rows);

}  // namespace example
