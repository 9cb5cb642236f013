/*
 * Reads fixed places in slot images and files. It finds the header embedded in an ELF-wrapped
 * image, recognises UFIF 2.0 images and marks them as 2.1, locates the trailing appendix, and
 * decodes a program name. Every word is read through ReadWordLEZeroPadded.
 */
#include "slots/ImageLayout.h"

#include "common/ByteOrder.h"
#include "common/SlotConstants.h"
#include "slots/TextCodec.h"

#include <algorithm>

namespace {

constexpr uint32_t kMaxDirectPhoff = 120;
constexpr size_t kProgramNameLength = 16;

} // namespace

uint32_t ElfHeaderOffset(std::span<const uint8_t> image) {
    const uint32_t phoff = ReadWordLEZeroPadded(image, 28);
    // The second lookup happens only when e_phoff is at most 120; otherwise the header is taken to
    // start at 0.
    return phoff <= kMaxDirectPhoff ? ReadWordLEZeroPadded(image, phoff + 4) : 0;
}

bool IsUfif20Image(std::span<const uint8_t> image) {
    const uint32_t word0 = ReadWordLEZeroPadded(image, 0);
    if (image.size() >= 4 && word0 == kUfif20Tag)
        return true;
    if (image.size() < 4 || word0 != kElfMagic)
        return false;
    // The offset is held in 64 bits so that adding 4 cannot wrap.
    const uint64_t offset = ElfHeaderOffset(image);
    return offset + 4 <= image.size() &&
           ReadWordLEZeroPadded(image, static_cast<size_t>(offset)) == kUfif20Tag;
}

void MarkUfif21(std::span<uint8_t> image) {
    if (!IsUfif20Image(image))
        return;
    // The same offset rule as IsUfif20Image applies. That check made headerOffset + 4 at most the
    // image size, so byte 2 lies within the span.
    const size_t headerOffset =
        ReadWordLEZeroPadded(image, 0) == kElfMagic ? ElfHeaderOffset(image) : 0;
    image[headerOffset + 2] = 1;
}

std::optional<size_t> FindImageAppendix(std::span<const uint8_t> image) {
    if (image.size() < 8)
        return std::nullopt;
    // The last 8 bytes hold the appendix offset followed by the magic word.
    const size_t end = image.size() - 8;
    if (ReadWordLEZeroPadded(image, end + 4) != kAppendixMagic)
        return std::nullopt;
    const uint32_t offset = ReadWordLEZeroPadded(image, end);
    // The offset must not point into the 8-byte trailer itself.
    if (offset > end)
        return std::nullopt;
    return offset;
}

std::string ProgramName(std::span<const uint8_t> bytes, size_t offset) {
    if (offset >= bytes.size())
        return {};
    // The field is cut to 16 bytes or to the end of the span, whichever is shorter; with no NUL in
    // it, all of it is decoded.
    auto field = bytes.subspan(offset, std::min(kProgramNameLength, bytes.size() - offset));
    size_t length = 0;
    while (length < field.size() && field[length] != 0)
        ++length;
    return DecodeWindows1251(field.first(length));
}
