/*
 * Classifies a slot from its first bytes and fills its SlotRecord. RecogniseSlotHeader tests the
 * first word against known magics and tags in a fixed order, and the first match wins. It then
 * falls back on text prefixes, an all-zero first word and a byte pattern. SetProgram and SetOther
 * write the shared fields, so every branch sets Kind, Name, Compressed and IconIndex; only the LZO
 * branch sets UnpackedSize.
 */
#include "slots/SlotRecognition.h"

#include "common/ByteOrder.h"
#include "common/SlotConstants.h"
#include "slots/IconCatalogue.h"
#include "slots/ImageLayout.h"
#include "slots/TextCodec.h"

#include <algorithm>

namespace {

constexpr size_t kRingerTitleOffset = 4;
constexpr size_t kRingerTitleMaxUnits = 62;
constexpr size_t kPrg3LibraryMinBytes = 17;
// Tag, name and the icon word that the scan reads, from the embedded header's start.
constexpr uint64_t kElfEmbeddedHeaderSpan = 28;

// Only the top byte decides: 0x20123456 is UFIF, while 0x21000000 is not.
bool IsUfifTag(uint32_t tag) {
    return tag >> 24 == 0x20;
}

// Only the first three characters are compared, because the array's fourth is the literal's
// terminator. Shorter input never matches.
bool StartsWith(std::span<const uint8_t> bytes, const char (&text)[4]) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    return bytes.size() >= 3 && bytes[0] == byte(0) && bytes[1] == byte(1) && bytes[2] == byte(2);
}

void SetProgram(SlotRecord& r, std::string name, uint32_t tag, int32_t icon) {
    r.Kind = SlotKind::Program;
    r.Name = std::move(name);
    r.FormatTag = tag;
    r.Compressed = 0;
    r.IconIndex = icon;
}

void SetOther(SlotRecord& r, SlotKind kind, std::string name) {
    r.Kind = kind;
    r.Name = std::move(name);
    r.Compressed = 0;
    r.IconIndex = -1;
}

std::string RingerTitle(std::span<const uint8_t> bytes) {
    if (bytes.size() <= kRingerTitleOffset)
        return {};
    auto title = bytes.subspan(kRingerTitleOffset);
    // Units are whole byte pairs, capped at 62. A 9-byte title span gives 4 units, and the odd
    // last byte is dropped.
    size_t units = std::min(title.size() / 2, kRingerTitleMaxUnits);
    for (size_t i = 0; i < units; ++i) {
        // A unit of two zero bytes ends the title early; a unit with only one zero byte does not.
        if (title[2 * i] == 0 && title[2 * i + 1] == 0) {
            units = i;
            break;
        }
    }
    return DecodeUtf16LE(title.first(2 * units));
}

} // namespace

void RecogniseSlotHeader(SlotRecord& record, std::span<const uint8_t> header, size_t count) {
    // Bytes past count are never seen, because word and byte below pad them with zero.
    const auto bytes = header.first(std::min(count, header.size()));
    auto word = [&](size_t offset) { return ReadWordLEZeroPadded(bytes, offset); };
    auto byte = [&](size_t offset) { return offset < bytes.size() ? bytes[offset] : uint8_t{0}; };
    const uint32_t word0 = word(0);

    if (word0 == kLzoMagic) {
        const uint32_t tag = word(20);
        const bool program = IsUfifTag(tag);
        record.Kind = program ? SlotKind::Program : SlotKind::Data;
        record.Name = program ? ProgramName(bytes, 4) : "< Data >";
        record.FormatTag = tag;
        record.Compressed = 1;
        record.UnpackedSize = static_cast<int32_t>(word(24));
        record.IconIndex = IconImageForCode(word(28));
    } else if (word0 == kElfMagic) {
        const uint64_t headerOffset = ElfHeaderOffset(bytes);
        // When the embedded header would run past the read bytes, it is not read at all and the
        // record falls back to the generic ELF name.
        if (headerOffset + kElfEmbeddedHeaderSpan > bytes.size()) {
            SetProgram(record, "< ELF >", 0, kProgramIconImage);
        } else {
            // Within the header, so the offset fits size_t.
            const auto at = static_cast<size_t>(headerOffset);
            SetProgram(record, ProgramName(bytes, at + 4), word(at),
                       IconImageForCode(word(at + 24)));
        }
    } else if (word0 == kPrg3Tag) {
        SetProgram(record, ProgramName(bytes, 4), kPrg3Tag, kProgramIconImage);
    } else if (word0 >> 16 == 0x3500 || word0 >> 16 == 0x3501) {
        SetProgram(record, ProgramName(bytes, 4), kPrg35Tag, kProgramIconImage);
    } else if (IsUfifTag(word0)) {
        SetProgram(record, ProgramName(bytes, 4), word0, kProgramIconImage);
    } else if (StartsWith(bytes, "LIB")) {
        SetOther(record, SlotKind::Data, "< UFIF2 ExtLibrary >");
    } else if (StartsWith(bytes, "GIF")) {
        SetOther(record, SlotKind::Gif, "< GIF-File >");
    } else if (word0 == 0) {
        SetOther(record, SlotKind::Data, "10 sec ringer: " + RingerTitle(bytes));
    } else if (byte(7) == 0 && byte(11) == 0 && byte(15) == 0 &&
               bytes.size() >= kPrg3LibraryMinBytes) {
        SetOther(record, SlotKind::Data,
                 "< PRG3 ExtLibrary ver." + std::to_string(static_cast<int32_t>(word0)) + ">");
    } else {
        SetOther(record, SlotKind::Data, "< Data >");
    }
}
