#pragma once

#include "phonelink/PhoneSession.h"

#include <cstdint>
#include <span>

// The one judgement of every write to the phone (uploads, the write-back of a
// conversion, the library writer, restores): the write counts as done only
// when the slot now holds exactly the bytes written.
//
// Called inside the session that checks the write, after that session's size
// query (or slot scan) answered `reportedSize`. The size must equal the length
// written. When it does, the length is above 0 and `compareBytes` is set, one
// ReadNVMFile of capacity exactly that length follows in the same session, and
// the write holds only when the read returns that many bytes and they equal
// `written`. A failed or short read, or any differing byte, is a failed write.
// With `compareBytes` clear (the person's opt-out for slow links) the size
// alone decides, as it does for an empty write.
bool SlotHoldsWritten(PhoneSession& session, uint8_t section, uint8_t file, int32_t reportedSize,
                      std::span<const uint8_t> written, bool compareBytes);
