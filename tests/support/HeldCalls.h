#pragma once

#include "appstate/InterruptHold.h"
#include "phonelink/PhoneLink.h"

#include <string>
#include <vector>

// The link with its writes and size queries logged as they reach the phone,
// "WriteNVMFile held" or "GetNVMFileSize open": whether an interruption
// would have waited for them.
inline PhoneLink NotingHolds(PhoneLink link, std::vector<std::string>& log) {
    auto note = [&log](const char* call) {
        log.push_back(std::string(call) + (InterruptHold::active() ? " held" : " open"));
    };
    link.WriteNVMFile = [write = link.WriteNVMFile, note](uint8_t section, uint8_t file,
                                                          const uint8_t* buffer, int32_t length) {
        note("WriteNVMFile");
        return write(section, file, buffer, length);
    };
    link.GetNVMFileSize = [size = link.GetNVMFileSize, note](uint8_t section, uint8_t file) {
        note("GetNVMFileSize");
        return size(section, file);
    };
    return link;
}

// Whether every write and the size query that checks it were held.
inline bool WritesAndChecksHeld(const std::vector<std::string>& log) {
    bool afterWrite = false;
    bool any = false;
    for (const std::string& call : log) {
        const bool held = call.ends_with(" held");
        if (call.starts_with("WriteNVMFile")) {
            any = true;
            if (!held)
                return false;
            afterWrite = true;
        } else if (afterWrite) {
            if (!held)
                return false;
            afterWrite = false;
        }
    }
    return any;
}
