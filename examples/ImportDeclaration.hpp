// A complete, realistic import declaration (ID15A) built through the object
// model.
//
// The tests, the benchmark and the fuzzing seeds share this builder: it makes
// a declaration that writes without error and reads back to the same
// document.
#pragma once

#include <memory>

#include "Castrevy/Castrevy.hpp"

namespace example {

// Builds the import declaration that a Piraeus customs broker lodges for an
// Athens dealer of used Japanese cars: vehicles shipped in containers from
// Yokohama, landed at the Piraeus container terminal and released for free
// circulation there.
//
// Every class below the root is present, every optional member and optional
// child is set, and every list holds two entries but the goods items (and the
// itinerary, which names the three countries of the voyage). The goods items
// are numbered 1 to goodsItems and differ by their number (model, vehicles,
// masses, values, documents, traders); each carries two vehicles, each
// vehicle two invoice entries, and the cars fill the containers four at a
// time. The header's totals agree with the items: the
// number of items, the packages and the gross mass (the sum of the items'
// gross masses, kept exact to the gram); the transaction data's invoice total
// is the sum of the items' invoice prices.
//
// goodsItems takes 0 to 99999; with 0 the goods-item list stays empty and the
// declaration cannot be written until an item is added.
std::shared_ptr<Castrevy::ID15A> BuildImportDeclaration(int goodsItems);

// The same declaration in the twin root class ID15AA; it writes the same
// document.
std::shared_ptr<Castrevy::ID15AA> BuildImportDeclarationTwin(int goodsItems);

}  // namespace example
