// Heap accounting of the bench binaries (BenchMemory.cpp): while counting,
// every allocation of the process is added up by its usable size.
#pragma once

namespace bench {

struct HeapFigures {
  long long inUse;  // bytes taken and not given back since counting started
  long long peak;   // the most inUse has been since counting started
};

// Starts counting from zero; one thread at a time.
void StartCounting() noexcept;
HeapFigures HeapNow() noexcept;
HeapFigures StopCounting() noexcept;

}  // namespace bench
