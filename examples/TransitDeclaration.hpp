// A complete, realistic phase-5 transit declaration built through the object
// model.
//
// The tests and the example host share this builder: it makes a declaration
// that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Belmirox/Belmirox.hpp"

namespace example {

// Builds the transit declaration of a Rotterdam forwarder that moves
// container goods landed at the port of Rotterdam by road, through Germany
// and Switzerland, to an inland customs office at Milan. Each house
// consignment is one Italian importer's share of the containers; its
// consignment items are numbered 1 to itemsPerHouse within the house
// consignment and 1 onwards across the declaration.
//
// With everyOptionalMember true every class below the root is present, every
// optional member and optional child is set, and every list holds two entries
// (the house consignments and their items excepted); houses and items differ
// by their number (importer, product, masses, documents). With
// everyOptionalMember false only what the message requires is set: required
// members and children, and one entry in each list that needs at least one
// (a guarantee, a packaging line per item).
//
// houseConsignments takes 0 to 1999 and itemsPerHouse 0 to 999, with at most
// 1999 items in all. With 0 house consignments, or 0 items per house, the
// lists stay empty and the declaration cannot be written until entries are
// added; more items in all than 1999 are refused by the declaration goods
// item number's own facet (xmlbind::Error).
//
// Masses agree with the items: each house consignment's gross mass is the sum
// of its items' gross masses, the consignment's the sum of the houses'.
std::shared_ptr<Belmirox::CC015C> BuildTransitDeclaration(int houseConsignments, int itemsPerHouse,
                                                          bool everyOptionalMember = true);

}  // namespace example
