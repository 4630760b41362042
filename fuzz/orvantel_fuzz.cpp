// libFuzzer target: any bytes as a document for the Orvantel class factory,
// checked with the round-trip property of OrvantelRoundTrip.hpp. A broken
// property aborts; crashes, sanitizer reports, leaks, hangs and exceptions
// other than xmlbind::Error (which escape and terminate) are findings too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "OrvantelRoundTrip.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RoundTripResult result =
      fuzzing::CheckRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!result.failure.empty()) {
    std::fprintf(stderr, "Round trip broken: %s\n", result.failure.c_str());
    std::abort();
  }
  return 0;
}
