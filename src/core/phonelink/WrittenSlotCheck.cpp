/*
 * Decides whether a write landed by matching the reported size to the written length first. Only
 * for a non-empty write with comparison on does it read the slot back in the same session and
 * compare the bytes.
 */
#include "phonelink/WrittenSlotCheck.h"

#include <algorithm>
#include <vector>

bool SlotHoldsWritten(PhoneSession& session, uint8_t section, uint8_t file, int32_t reportedSize,
                      std::span<const uint8_t> written, bool compareBytes) {
    // A negative size, meaning a failed query, is a failed write.
    if (reportedSize < 0 || static_cast<size_t>(reportedSize) != written.size())
        return false;
    if (written.empty() || !compareBytes)
        return true;
    std::vector<uint8_t> readBack(written.size());
    const int32_t count = session.read(section, file, readBack);
    return count >= 0 && static_cast<size_t>(count) == written.size() &&
           std::ranges::equal(readBack, written);
}
