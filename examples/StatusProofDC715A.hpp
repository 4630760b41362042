// A complete, realistic DC715A proof of customs status built through the
// Hermostyn object model.
//
// The tests, the benchmark and the fuzz corpus share this builder: it makes a
// message that writes without error and reads back to the same document.
#pragma once

#include <memory>

#include "Hermostyn/Hermostyn.hpp"

namespace example {

// Builds the request of a Piraeus exporter of fresh produce and olive oil for
// proof of the Union status of goods that arrived by sea and wait in
// temporary storage at the container terminal. Every block of the message is
// present and every optional member is set: the temporary storage and message
// party blocks, and in each goods item two packages, two seal identities and
// two produced documents.
//
// goodsItems takes 0 to 30000 (more items would carry more packages than the
// heading's total of seven digits can count, which its facet refuses); the
// items are numbered 1 onwards and cycle through four products. The heading's totals agree with the items: the number
// of items, the sum of the packages and the sum of the gross masses, the
// masses written as exact decimals with three places. With 0 goods items the
// referenced declaration's list stays empty, which the message allows.
std::shared_ptr<Hermostyn::DC715A> BuildStatusProofDC715A(int goodsItems);

}  // namespace example
