/*
 * Builds test bytes counting up from first in steps of seven, wrapping at 256.
 */
#include "tests/support/BytePattern.h"

std::vector<uint8_t> BytePattern(size_t size, uint8_t first) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    return bytes;
}
