#pragma once

#include "phonelink/PhoneLink.h"

#include <array>
#include <memory>
#include <string>

class SharedLibrary;

// The phone link library's name: gbp.dll on Windows, libgbp.so elsewhere.
#ifdef _WIN32
inline constexpr const char* kPhoneLinkLibraryName = "gbp.dll";
#else
inline constexpr const char* kPhoneLinkLibraryName = "libgbp.so";
#endif

// Owns the loaded phone link library. It is found by the system's rules: on
// Linux LD_LIBRARY_PATH first, then the copy beside the executable (RUNPATH);
// on Windows the executable's folder first, then the PATH.
class PhoneLinkLibrary {
  public:
    // Loads the library and resolves the six entry points; returns nullptr
    // when the library cannot be loaded at all, with the system's reason in
    // `reason` when it is given.
    static std::unique_ptr<PhoneLinkLibrary> load(const std::string& name = kPhoneLinkLibraryName,
                                                  std::string* reason = nullptr);
    ~PhoneLinkLibrary();
    PhoneLinkLibrary(const PhoneLinkLibrary&) = delete;
    PhoneLinkLibrary& operator=(const PhoneLinkLibrary&) = delete;

    const PhoneLink& link() const { return link_; }
    // The name each of the six functions was found under, in the order
    // InitGBPMode, EndGBPMode, ReadNVMFile, WriteNVMFile, ClearNVMFile,
    // GetNVMFileSize; empty for one the library lacks.
    const std::array<std::string, 6>& exportNames() const { return exportNames_; }

  private:
    explicit PhoneLinkLibrary(std::unique_ptr<SharedLibrary> library);
    void* find(size_t index, const char* name, int argumentBytes);
    std::unique_ptr<SharedLibrary> library_;
    PhoneLink link_;
    std::array<std::string, 6> exportNames_;
};
