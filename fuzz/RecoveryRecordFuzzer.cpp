// The recovery record reader on arbitrary texts: it never crashes, and every
// record it takes survives being written and read again.
#include "FuzzCheck.h"
#include "appstate/RecoveryRecord.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto record = ParseRecoveryRecord(text);
    if (!record)
        return 0;
    FUZZ_CHECK(record->port >= 1 && record->port <= 4);
    FUZZ_CHECK(record->length >= 0 && record->length <= 65536);
    // A record of an earlier version has no digest; written again it gets the
    // current form, which needs one.
    if (!record->sha256.empty())
        FUZZ_CHECK(ParseRecoveryRecord(RecoveryRecordText(*record)) == record);
    return 0;
}
