#pragma once

#include <cstddef>
#include <cstdint>

// The words that tell what a slot holds, read little-endian from its first
// bytes, and how much a slot and the manager's buffers take.

inline constexpr uint32_t kElfMagic = 0x464C457F;      // "\x7F" "ELF"
inline constexpr uint32_t kLzoMagic = 0x004F5A4C;      // "LZO\0"
inline constexpr uint32_t kAppendixMagic = 0x535A417F; // the last word of an image's appendix
inline constexpr uint32_t kUfif20Tag = 0x20000000;     // a convertible UFIF 2.0 program
inline constexpr uint32_t kPrg3Tag = 0x30C0DE01;
inline constexpr uint32_t kPrg35Tag = 0x3500;

// The most a slot of the small section takes.
inline constexpr size_t kSmallSlotLimit = 2048;
// The most a slot of the big section takes: the download buffer, and the most
// an upload ever writes.
inline constexpr size_t kBigSlotLimit = 65536;
// The usual size of a big slot's program: the buffer of the GIF preview, the
// conversion and the UFIF 2 library; the grid's bars are measured against it.
inline constexpr size_t kProgramBufferSize = 21504;
