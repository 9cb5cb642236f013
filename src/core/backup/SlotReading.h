#pragma once

#include "phonelink/PhoneSession.h"
#include "slots/SlotTable.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The largest slot a backup holds.
inline constexpr int32_t kLargestBackupSlot = 65536;

// A slot's size in an open session: nullopt when the phone reports it absent
// (-153, -5); throws AppError "Error reading section S-F" (caption "ERROR")
// for another negative answer.
std::optional<int32_t> SlotSize(PhoneSession& session, SlotAddress slot);

// The first `size` bytes of a slot; throws "Error reading section S-F" when
// the read returns fewer.
std::vector<uint8_t> ReadSlotPrefix(PhoneSession& session, SlotAddress slot, int32_t size);

// A slot's whole content read in an open session: nullopt when the phone
// reports it absent (-153, -5). Throws AppError "Error reading section S-F"
// (caption "ERROR") for another failed size or a read that returns fewer
// bytes than the size, and "Section S-F is bigger than 65536 bytes".
std::optional<std::vector<uint8_t>> ReadWholeSlot(PhoneSession& session, SlotAddress slot);

// "1 slot", "12 slots".
std::string SlotCount(size_t count);

// "Backing up section 18-9...": the status of one step.
std::string ProgressText(const std::string& verb, SlotAddress slot);
