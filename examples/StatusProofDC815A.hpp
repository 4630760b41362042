// A complete, realistic DC815A proof of customs status built through the
// Isvardel object model.
//
// The tests, the benchmark and the fuzz corpus share this builder: it makes a
// message that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Isvardel/Isvardel.hpp"

namespace example {

// Builds the request of a Thessaloniki manufacturer of aluminium profiles for
// proof of the customs status of goods that it moves out of the free zone of
// the port of Thessaloniki under its export licence, lodged by a customs
// broker as its representative. Every block of the message is present and
// every optional member is set: the representative, and in each goods item
// two produced documents, two packages and two seal identities.
//
// goodsItems takes 1 to 99999 (the item number has five digits); the items
// are numbered 1 onwards and cycle through four products. With 0 goods items
// the root's list stays empty and the message cannot be written until an item
// is added (the list needs at least one).
std::shared_ptr<Isvardel::DC815A> BuildStatusProofDC815A(int goodsItems);

}  // namespace example
