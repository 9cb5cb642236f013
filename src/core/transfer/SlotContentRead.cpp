/*
 * Reads slot content through a PhoneSession. AskSlotSize turns the size answer into absent, a size
 * or an error. ReadSlotContent checks one read against that size, and ReadWholeSlot chains both
 * under the big slot limit.
 */
#include "transfer/SlotContentRead.h"

#include "common/AppError.h"
#include "common/SlotConstants.h"
#include "common/Texts.h"
#include "phonelink/GbpApi.h"

#include <algorithm>

std::optional<int32_t> AskSlotSize(PhoneSession& session, SlotAddress slot) {
    const int32_t size = session.size(slot.section, slot.file);
    if (size == GBP_NO_SUCH_FILE || size == GBP_NO_SUCH_FILE_ALT)
        return std::nullopt;
    if (size < 0)
        throw AppError::message(ErrorGettingSectionSizeText(SlotText(slot.section, slot.file)));
    return size;
}

std::vector<uint8_t> ReadSlotContent(PhoneSession& session, SlotAddress slot,
                                     std::optional<int32_t> size, size_t capacity) {
    // A size above capacity expects a capacity-sized read: size 30000 with capacity 21504 requires
    // a count of 21504.
    const size_t expected = std::min(static_cast<size_t>(size.value_or(0)), capacity);
    std::vector<uint8_t> bytes(capacity);
    const int32_t count = session.read(slot.section, slot.file, bytes);
    // The count is compared with expected rather than capacity, so a short read throws instead of
    // returning fewer bytes.
    if (count < 0 || static_cast<size_t>(count) != expected)
        throw AppError::message(ErrorReadingSectionText(SlotText(slot.section, slot.file)));
    bytes.resize(expected);
    return bytes;
}

void RefuseSlotBiggerThanLimit(SlotAddress slot, std::optional<int32_t> size) {
    if (size && static_cast<size_t>(*size) > kBigSlotLimit)
        throw AppError::message(SectionTooBigText(SlotText(slot.section, slot.file)));
}

std::optional<std::vector<uint8_t>> ReadWholeSlot(PhoneSession& session, SlotAddress slot) {
    const auto size = AskSlotSize(session, slot);
    if (!size)
        return std::nullopt;
    RefuseSlotBiggerThanLimit(slot, size);
    // A zero-byte slot skips the read entirely.
    if (*size == 0)
        return std::vector<uint8_t>{};
    return ReadSlotContent(session, slot, size, kBigSlotLimit);
}
