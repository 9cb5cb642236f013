#pragma once

#include "phonelink/PhoneLink.h"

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
    // Loads the library and resolves the six entry points by name; returns
    // nullptr when the library cannot be loaded at all.
    static std::unique_ptr<PhoneLinkLibrary> load(const std::string& name = kPhoneLinkLibraryName);
    ~PhoneLinkLibrary();
    PhoneLinkLibrary(const PhoneLinkLibrary&) = delete;
    PhoneLinkLibrary& operator=(const PhoneLinkLibrary&) = delete;

    const PhoneLink& link() const { return link_; }

  private:
    explicit PhoneLinkLibrary(std::unique_ptr<SharedLibrary> library);
    std::unique_ptr<SharedLibrary> library_;
    PhoneLink link_;
};
