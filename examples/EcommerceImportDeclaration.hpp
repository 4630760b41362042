// A complete, realistic e-commerce import declaration built through the
// object model.
//
// The tests, the benchmark and the fuzz corpus share this builder: it makes a
// declaration that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Fyrlanta/Fyrlanta.hpp"

namespace example {

// Builds the import declaration that an Athens express courier lodges for
// one air shipment of low-value parcels sold online by a Shenzhen trader and
// delivered to private buyers in Greece. Each goods item is one parcel,
// numbered 1 to goodsItems; parcels differ by their number (buyer's product,
// masses, value, tracking number, documents).
//
// With everyOptionalMember true every optional member and every optional
// child is set, on the root and on every goods item, and every list of a
// goods item holds two entries. With everyOptionalMember false only what the
// message requires is set: the required members, the mandatory children and
// one entry in each list that needs at least one (an additional procedure, a
// produced document, a package line and a transport document per item).
//
// goodsItems takes 0 to 99999 (the header's number of goods items has five
// digits). With 0 goods items the list stays empty and the declaration cannot
// be written until items are added.
//
// The header's number of goods items is the number of parcels, and the
// transaction's total amount invoiced is the sum of the parcels' invoiced
// amounts, digit for digit.
std::shared_ptr<Fyrlanta::IE15A> BuildEcommerceImportDeclaration(int goodsItems, bool everyOptionalMember = true);

}  // namespace example
