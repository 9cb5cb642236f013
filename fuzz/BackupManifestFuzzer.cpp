// The backup manifest reader on arbitrary texts: it never crashes, every
// manifest it takes names slots of the backup's set with the one file name
// each may have, and what it takes survives being written and read again.
#include "FuzzCheck.h"
#include "backup/BackupManifest.h"
#include "backup/BackupSlots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto manifest = ParseManifest(text);
    if (!manifest)
        return 0;
    FUZZ_CHECK(LooksLikeManifest(text));
    const auto order = BackupSlotOrder();
    auto inSet = [&](SlotAddress slot) {
        return std::find(order.begin(), order.end(), slot) != order.end();
    };
    for (const BackupEntry& entry : manifest->entries) {
        FUZZ_CHECK(inSet(entry.slot));
        FUZZ_CHECK(entry.file == BackupFileName(entry.slot));
        FUZZ_CHECK(entry.size >= 0 && entry.size <= 65536);
    }
    for (SlotAddress slot : manifest->absent)
        FUZZ_CHECK(inSet(slot));
    FUZZ_CHECK(ParseManifest(ManifestText(*manifest)) == manifest);
    return 0;
}
