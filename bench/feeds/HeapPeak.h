#pragma once
// The most heap a benchmark's work holds at once: every allocation of this program, the
// libraries' included, is counted, so a case's memory is measured without a process of its
// own.
#include <cstddef>

namespace heappeak {

// Starts a measurement: the peak becomes what is held now.
void Reset();
// Bytes held at the highest point since Reset, above what was held at Reset.
std::size_t PeakSinceReset();

}  // namespace heappeak
