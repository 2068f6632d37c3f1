// The benchmark program counts the bytes it holds on the heap, to compare a page's memory
// with the bytes of its lines.
#pragma once

#include <cstddef>

namespace tracked_allocation {

std::size_t CurrentBytes();
std::size_t PeakBytes();
void ResetPeak(); // the peak starts again from what is held now

} // namespace tracked_allocation
