/* Stand-in gbp.dll builds for the Windows stage's fault tests of the bridge:
 * a phone of one 16-byte slot (18-9) that ends its process at the call named
 * by ADEDUZE_STANDIN_EXIT_AT, and (with STANDIN_WITHOUT_READ) a library that
 * lacks ReadNVMFile. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#define EXPORT __declspec(dllexport)

static void EndProcessAt(const char* call) {
    const char* chosen = getenv("ADEDUZE_STANDIN_EXIT_AT");
    if (chosen && strcmp(chosen, call) == 0)
        ExitProcess(9);
}

static int SlotExists(uint8_t section, uint8_t file) {
    return section == 18 && file == 9;
}

EXPORT int32_t InitGBPMode(int32_t port) {
    EndProcessAt("InitGBPMode");
    return port == 1 ? 0 : -1;
}

EXPORT int32_t EndGBPMode(void) {
    EndProcessAt("EndGBPMode");
    return 0;
}

EXPORT int32_t GetNVMFileSize(uint8_t section, uint8_t file) {
    EndProcessAt("GetNVMFileSize");
    return SlotExists(section, file) ? 16 : -153;
}

#ifndef STANDIN_WITHOUT_READ
EXPORT int32_t ReadNVMFile(uint8_t section, uint8_t file, void* buffer, int32_t capacity) {
    EndProcessAt("ReadNVMFile");
    if (!SlotExists(section, file))
        return -153;
    const int32_t count = capacity < 16 ? capacity : 16;
    memset(buffer, 0x5A, (size_t)count);
    return count;
}
#endif

EXPORT int32_t WriteNVMFile(uint8_t section, uint8_t file, const void* buffer, int32_t length) {
    (void)section;
    (void)file;
    (void)buffer;
    EndProcessAt("WriteNVMFile");
    return length;
}

EXPORT int32_t ClearNVMFile(uint8_t section, uint8_t file) {
    (void)section;
    (void)file;
    EndProcessAt("ClearNVMFile");
    return 0;
}
