// The six C functions of the phone link. Nothing else leaves the library
// (gbp.map; on Windows only what is marked for export, under its plain name),
// and no C++ exception crosses this boundary. The Windows build comes in
// both calling conventions: stdcall when GBP_STDCALL is defined, else cdecl.
#include "gbp/PhoneCodes.h"
#include "gbp/VirtualPhone.h"
#include "phonelink/GbpApi.h"

#include <type_traits>

#ifdef _WIN32
#define GBP_EXPORT extern "C" __declspec(dllexport)
#ifdef GBP_STDCALL
#define GBP_CALL __stdcall
#else
#define GBP_CALL __cdecl
#endif
#else
#define GBP_EXPORT extern "C" __attribute__((visibility("default")))
#define GBP_CALL
#endif

namespace {

gbp::VirtualPhone& phone() {
    static gbp::VirtualPhone instance;
    return instance;
}

template <typename F> int32_t guarded(F&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return gbp::kIoError;
    }
}

} // namespace

GBP_EXPORT int32_t GBP_CALL InitGBPMode(int32_t port) {
    return guarded([&] { return phone().init(port); });
}

GBP_EXPORT int32_t GBP_CALL EndGBPMode(void) {
    return guarded([&] { return phone().end(); });
}

GBP_EXPORT int32_t GBP_CALL ReadNVMFile(uint8_t section, uint8_t file, void* buffer,
                                        int32_t capacity) {
    return guarded(
        [&] { return phone().read(section, file, static_cast<uint8_t*>(buffer), capacity); });
}

GBP_EXPORT int32_t GBP_CALL WriteNVMFile(uint8_t section, uint8_t file, const void* buffer,
                                         int32_t length) {
    return guarded(
        [&] { return phone().write(section, file, static_cast<const uint8_t*>(buffer), length); });
}

GBP_EXPORT int32_t GBP_CALL ClearNVMFile(uint8_t section, uint8_t file) {
    return guarded([&] { return phone().clear(section, file); });
}

GBP_EXPORT int32_t GBP_CALL GetNVMFileSize(uint8_t section, uint8_t file) {
    return guarded([&] { return phone().size(section, file); });
}

#ifndef GBP_STDCALL
// The loader calls the resolved symbols with these types.
static_assert(std::is_same_v<decltype(&InitGBPMode), InitGBPModeFn>);
static_assert(std::is_same_v<decltype(&EndGBPMode), EndGBPModeFn>);
static_assert(std::is_same_v<decltype(&ReadNVMFile), ReadNVMFileFn>);
static_assert(std::is_same_v<decltype(&WriteNVMFile), WriteNVMFileFn>);
static_assert(std::is_same_v<decltype(&ClearNVMFile), ClearNVMFileFn>);
static_assert(std::is_same_v<decltype(&GetNVMFileSize), GetNVMFileSizeFn>);
#endif
