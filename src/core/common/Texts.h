#pragma once

#include "common/SlotConstants.h"

#include <string>

// Texts that more than one command shows, kept once so they cannot drift apart.

inline constexpr const char* kUploadingDataText = "Uploading data...";
inline constexpr const char* kUploadedStatusText = "Uploaded!";
inline constexpr const char* kUploadErrorStatusText = "Upload error!";
inline constexpr const char* kCantInitText = "Can't Init GPB Mode";
inline constexpr const char* kLibraryTooBigText = "Can't uplod - library file too big!";
inline constexpr const char* kUnableToOpenLibraryText = "Unable to open GPB.DLL";

// "Error reading section S-F", for the slot written as "S-F".
inline std::string ErrorReadingSectionText(const std::string& slot) {
    return "Error reading section " + slot;
}

// The caption of the standard error box (file and number errors).
inline constexpr const char* kStandardErrorCaption = "Adeduze";

// "Error getting section S-F size": the phone could not tell how big the slot is.
inline std::string ErrorGettingSectionSizeText(const std::string& slot) {
    return "Error getting section " + slot + " size";
}

// "Section S-F is bigger than 65536 bytes": more than any slot buffer takes.
inline std::string SectionTooBigText(const std::string& slot) {
    return "Section " + slot + " is bigger than " + std::to_string(kBigSlotLimit) + " bytes";
}
