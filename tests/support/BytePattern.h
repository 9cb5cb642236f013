#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// `size` bytes counting up from `first` in steps of 7 (wrapping at 256): each
// differs from its neighbours, so a byte out of place or a cut in the wrong
// place shows, and no two neighbours are C0 46 or 46 C0, so the bytes never
// end in a no-op.
std::vector<uint8_t> BytePattern(size_t size, uint8_t first = 1);
