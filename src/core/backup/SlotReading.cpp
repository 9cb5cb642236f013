/*
 * Reads slot sizes and contents through an open phone session and turns the phone's negative
 * answers into either an absent slot or an AppError. ReadWholeSlot combines SlotSize and
 * ReadSlotPrefix and refuses slots larger than kLargestBackupSlot.
 */
#include "backup/SlotReading.h"

#include "common/AppError.h"
#include "phonelink/GbpApi.h"

#include <algorithm>

namespace {

AppError ReadError(SlotAddress slot) {
    return AppError::message("Error reading section " + SlotText(slot.section, slot.file));
}

} // namespace

std::optional<int32_t> SlotSize(PhoneSession& session, SlotAddress slot) {
    const int32_t size = session.size(slot.section, slot.file);
    // These two codes mean the file is absent; any other negative size is a read error.
    if (size == GBP_NO_SUCH_FILE || size == GBP_NO_SUCH_FILE_ALT)
        return std::nullopt;
    if (size < 0)
        throw ReadError(slot);
    return size;
}

std::vector<uint8_t> ReadSlotPrefix(PhoneSession& session, SlotAddress slot, int32_t size) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // A zero size skips the phone read and returns an empty vector; a read returning any count
    // other than `size` throws.
    if (size > 0 && session.read(slot.section, slot.file, bytes) != size)
        throw ReadError(slot);
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadWholeSlot(PhoneSession& session, SlotAddress slot) {
    const auto size = SlotSize(session, slot);
    if (!size)
        return std::nullopt;
    // A slot of exactly 65536 bytes is still accepted.
    if (*size > kLargestBackupSlot)
        throw AppError::message("Section " + SlotText(slot.section, slot.file) +
                                " is bigger than 65536 bytes");
    return ReadSlotPrefix(session, slot, *size);
}

std::string SlotCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " slot" : " slots");
}

std::string ProgressText(const std::string& verb, SlotAddress slot) {
    return verb + " section " + SlotText(slot.section, slot.file) + "...";
}
