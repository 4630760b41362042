// libFuzzer target: any bytes as a document for the Estuvane class factory,
// checked with the round-trip property of RoundTrip.hpp. A broken property
// aborts; crashes, sanitizer reports, leaks, hangs and exceptions other than
// xmlbind::Error (which escape and terminate) are findings too.
#include <cstddef>
#include <cstdint>

#include "Estuvane/Estuvane.hpp"
#include "RoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzing::FuzzOneInput(*Estuvane::GetClassFactory(), data, size);
}
