#include "phonelink/PhoneLinkLoader.h"

#include "platform/ForeignCall.h"
#include "platform/SharedLibrary.h"

std::unique_ptr<PhoneLinkLibrary> PhoneLinkLibrary::load(const std::string& name) {
    auto library = SharedLibrary::load(name);
    if (!library)
        return nullptr;
    return std::unique_ptr<PhoneLinkLibrary>(new PhoneLinkLibrary(std::move(library)));
}

// The library may use either calling convention of its platform (only names,
// arguments and results are fixed), so every call goes through CallForeign.
PhoneLinkLibrary::PhoneLinkLibrary(std::unique_ptr<SharedLibrary> library)
    : library_(std::move(library)) {
    if (void* f = library_->symbol("InitGBPMode"))
        link_.InitGBPMode = [f](int32_t port) { return CallForeign(f, port); };
    if (void* f = library_->symbol("EndGBPMode"))
        link_.EndGBPMode = [f] { return CallForeign(f); };
    if (void* f = library_->symbol("ReadNVMFile"))
        link_.ReadNVMFile = [f](uint8_t s, uint8_t n, uint8_t* buffer, int32_t capacity) {
            return CallForeign(f, s, n, static_cast<void*>(buffer), capacity);
        };
    if (void* f = library_->symbol("WriteNVMFile"))
        link_.WriteNVMFile = [f](uint8_t s, uint8_t n, const uint8_t* buffer, int32_t length) {
            return CallForeign(f, s, n, static_cast<const void*>(buffer), length);
        };
    if (void* f = library_->symbol("ClearNVMFile"))
        link_.ClearNVMFile = [f](uint8_t s, uint8_t n) { return CallForeign(f, s, n); };
    if (void* f = library_->symbol("GetNVMFileSize"))
        link_.GetNVMFileSize = [f](uint8_t s, uint8_t n) { return CallForeign(f, s, n); };
}

PhoneLinkLibrary::~PhoneLinkLibrary() {
    link_ = PhoneLink{};
}
