#include "phonelink/PhoneLinkLoader.h"

#include "platform/ForeignCall.h"
#include "platform/SharedLibrary.h"

std::unique_ptr<PhoneLinkLibrary> PhoneLinkLibrary::load(const std::string& name,
                                                         std::string* reason) {
    auto library = SharedLibrary::load(name, reason);
    if (!library)
        return nullptr;
    return std::unique_ptr<PhoneLinkLibrary>(new PhoneLinkLibrary(std::move(library)));
}

// A function by its plain name, then by the names a stdcall library built
// without undecorating keeps: "_Name@N" and "Name@N", N the argument bytes.
void* PhoneLinkLibrary::find(size_t index, const char* name, int argumentBytes) {
    const std::string plain = name;
    const std::string suffix = "@" + std::to_string(argumentBytes);
    for (const std::string& candidate : {plain, "_" + plain + suffix, plain + suffix}) {
        if (void* f = library_->symbol(candidate.c_str())) {
            exportNames_[index] = candidate;
            return f;
        }
    }
    return nullptr;
}

// The library may use either calling convention of its platform (only names,
// arguments and results are fixed), so every call goes through CallForeign.
PhoneLinkLibrary::PhoneLinkLibrary(std::unique_ptr<SharedLibrary> library)
    : library_(std::move(library)) {
    if (void* f = find(0, "InitGBPMode", 4))
        link_.InitGBPMode = [f](int32_t port) { return CallForeign(f, port); };
    if (void* f = find(1, "EndGBPMode", 0))
        link_.EndGBPMode = [f] { return CallForeign(f); };
    if (void* f = find(2, "ReadNVMFile", 16))
        link_.ReadNVMFile = [f](uint8_t s, uint8_t n, uint8_t* buffer, int32_t capacity) {
            return CallForeign(f, s, n, static_cast<void*>(buffer), capacity);
        };
    if (void* f = find(3, "WriteNVMFile", 16))
        link_.WriteNVMFile = [f](uint8_t s, uint8_t n, const uint8_t* buffer, int32_t length) {
            return CallForeign(f, s, n, static_cast<const void*>(buffer), length);
        };
    if (void* f = find(4, "ClearNVMFile", 8))
        link_.ClearNVMFile = [f](uint8_t s, uint8_t n) { return CallForeign(f, s, n); };
    if (void* f = find(5, "GetNVMFileSize", 8))
        link_.GetNVMFileSize = [f](uint8_t s, uint8_t n) { return CallForeign(f, s, n); };
}

PhoneLinkLibrary::~PhoneLinkLibrary() {
    link_ = PhoneLink{};
}
