// A complete, realistic phase-4 transit declaration (CC015B) built through the
// object model.
//
// The tests, the benchmark and the example host share this builder: it makes
// a declaration that writes without error and reads back to the same
// document.
#pragma once

#include <memory>

#include "Dravolin/Dravolin.hpp"

namespace example {

// Builds the transit declaration of a forwarder at the port of Koper that
// moves container goods landed from Asia by road through Austria to an
// inland customs office at Munich.
//
// Every class below the root is present, every optional member and optional
// child is set, and every list holds two entries but the goods items (and the
// itinerary, which names the three countries of the journey). The goods items
// are numbered 1 to goodsItems and differ by their number (product, masses,
// packages, documents, traders). The header's totals agree with the items:
// the number of items, the packages and the gross mass (the sum of the items'
// gross masses, kept exact to the gram).
//
// goodsItems takes 0 to 99999; with 0 the goods-item list stays empty and the
// declaration cannot be written until an item is added.
std::shared_ptr<Dravolin::CC015B> BuildPhase4TransitDeclaration(int goodsItems);

// The same declaration in the twin root class CC015BA; it writes the same
// document.
std::shared_ptr<Dravolin::CC015BA> BuildPhase4TransitDeclarationTwin(int goodsItems);

}  // namespace example
