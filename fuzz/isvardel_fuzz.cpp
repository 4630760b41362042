// libFuzzer target: any bytes as a document for the Isvardel class factory,
// checked with the round-trip property of RoundTrip.hpp. A broken property
// aborts; crashes, sanitizer reports, leaks, hangs and exceptions other than
// xmlbind::Error (which escape and terminate) are findings too.
#include <cstddef>
#include <cstdint>

#include "Isvardel/Isvardel.hpp"
#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::FuzzOneInput(*Isvardel::GetClassFactory(), data, size);
}
