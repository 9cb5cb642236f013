#pragma once

#include "appstate/Command.h"
#include "common/SlotConstants.h"
#include "slots/SlotTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Steps the transfer commands share.

// The most a slot takes: 2048 bytes in the small section, 65536 in the big one.
size_t SlotLimit(SlotAddress slot);

// The read buffer of the GIF preview and of the conversion.
constexpr size_t kShortReadCapacity = kProgramBufferSize;

inline const char* const kTooBigText = "Can't uplod - file too big!";
inline const char* const kUploadedText = "Section uploaded sucsessfully!";
inline const char* const kUploadFailedText =
    "Section uploaded with error or out of memory!\nTry to upload again or free some NVM memory";

// The opening steps of the commands that read a slot: SlotMenuEnabled
// cleared, "Downloading data...", a session, the slot's size (AskSlotSize),
// `checkSize` given that size (it refuses the slot by throwing AppError), one
// read of `capacity` bytes whose count must be min(size, capacity)
// (ReadSlotContent). Returns the bytes read with the session closed, or
// nullopt after a failure that has been reported (caption "ERROR"), the
// session closed and SlotMenuEnabled set again.
std::optional<std::vector<uint8_t>>
ReadSlotBytes(CommandContext& ctx, SlotAddress slot, size_t capacity,
              const std::function<void(std::optional<int32_t> size)>& checkSize = {});

// Writes the bytes in one session, rescans the slot in a second one, checks
// there that the slot holds exactly the bytes written (SlotHoldsWritten),
// repaints the grid and tells the verdict: success, or failureText (caption
// "ERROR") and "Upload error!".
// A session that cannot be opened ends it with "Can't Init GPB Mode".
// SlotMenuEnabled is set on every way out.
enum class WriteOutcome { Verified, Mismatch, NoSession };
WriteOutcome WriteAndVerify(CommandContext& ctx, SlotAddress slot, std::span<const uint8_t> bytes,
                            const std::string& failureText);

// The conversion question for a UFIF 2.0 image: Yes marks and converts it in
// place (and shows the report when it has lines), No keeps it. Returns false
// for Cancel, after setting SlotMenuEnabled: the command ends there.
bool AskAndConvert(CommandContext& ctx, std::span<uint8_t> image);
