/*
 * Maps the 12-byte preference record to its fields and back, with the same fixed offsets in both
 * directions.
 */
#include "modext/PrefRecord.h"

namespace {

uint8_t byteAt(std::span<const uint8_t> bytes, size_t offset) {
    // A short read yields 0 for missing fields: 8 bytes give no autorun file and zero reserved
    // bytes.
    return offset < bytes.size() ? bytes[offset] : 0;
}

} // namespace

PrefRecord ParsePrefRecord(std::span<const uint8_t> bytes) {
    PrefRecord record;
    record.menuMode = byteAt(bytes, 4);
    record.libraryFile = byteAt(bytes, 6);
    record.librarySection = byteAt(bytes, 7);
    record.autorunFile = byteAt(bytes, 8);
    record.autorunSection = byteAt(bytes, 9);
    record.reserved10 = byteAt(bytes, 10);
    record.reserved11 = byteAt(bytes, 11);
    return record;
}

std::array<uint8_t, kPrefRecordSize> BuildPrefRecord(const PrefRecord& record) {
    // The magic "ZUV2" fills offsets 0 to 3, and byte 5 is always 0.
    return {'Z',
            'U',
            'V',
            '2',
            record.menuMode,
            0,
            record.libraryFile,
            record.librarySection,
            record.autorunFile,
            record.autorunSection,
            record.reserved10,
            record.reserved11};
}
