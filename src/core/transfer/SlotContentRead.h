#pragma once

#include "phonelink/PhoneSession.h"
#include "slots/SlotTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The one reader of a slot's content. Every command that takes a slot's bytes
// asks the slot's size first and trusts a read only when its count agrees
// with that size, so a truncated slot never passes as whole. Failures throw
// AppError (caption "ERROR"); the caller's session is then closed by its
// destructor before the message is shown.

// The slot's size in an open session: nullopt when the phone reports the slot
// absent (-153, -5); any other negative answer throws "Error getting section
// S-F size".
std::optional<int32_t> AskSlotSize(PhoneSession& session, SlotAddress slot);

// One read of the slot with a buffer of `capacity` bytes, after its size
// answered `size` (nullopt: absent, which holds nothing). The count must be
// exactly min(size, capacity); anything else, a failed read included, throws
// "Error reading section S-F".
std::vector<uint8_t> ReadSlotContent(PhoneSession& session, SlotAddress slot,
                                     std::optional<int32_t> size, size_t capacity);

// Throws "Section S-F is bigger than 65536 bytes" for a size beyond the big
// slot limit: no buffer of the manager takes such a slot whole.
void RefuseSlotBiggerThanLimit(SlotAddress slot, std::optional<int32_t> size);

// A slot's whole content (backup, diff, restore's comparison): nullopt when
// absent. Its size is asked first and refused beyond the big slot limit; a
// slot of 0 bytes is not read; the read has a 65536-byte buffer and its count
// must equal the size.
std::optional<std::vector<uint8_t>> ReadWholeSlot(PhoneSession& session, SlotAddress slot);
