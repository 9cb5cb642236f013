/*
 * Builds the slot-count and per-slot progress texts that the backup commands share.
 */
#include "backup/BackupTexts.h"

std::string SlotCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " slot" : " slots");
}

std::string ProgressText(const std::string& verb, SlotAddress slot) {
    return verb + " section " + SlotText(slot.section, slot.file) + "...";
}
