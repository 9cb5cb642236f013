#pragma once

#include "phonelink/PhoneLink.h"
#include "phonelink/PhoneLinkLoader.h"

#include <functional>
#include <memory>
#include <string>

class PhoneLinkLibrary;
class BridgedLibrary;

// Which phone link library a program uses: the built-in one (libgbp.so, or
// gbp.dll on Windows, found by the system's rules) or the Windows gbp.dll
// the person named. On Linux that one is served through Wine by the host
// program; on Windows it is loaded directly.
struct PhoneLinkChoice {
    std::string windowsDll; // empty: the built-in library
    std::string hostPath;   // adeduze-gbp-host.exe (Linux only)
    std::string builtInName = kPhoneLinkLibraryName;
    std::function<void()> starting; // "Starting Wine..." while the host starts
};

// The loaded library, whichever it is, for the life of the program.
class LoadedPhoneLink {
  public:
    ~LoadedPhoneLink();
    LoadedPhoneLink(LoadedPhoneLink&&) noexcept;
    LoadedPhoneLink& operator=(LoadedPhoneLink&&) noexcept;

    const PhoneLink& link() const;
    const PhoneLinkLibrary* library() const { return native_.get(); }
#ifdef _WIN32
    bool bridged() const {
        return false;
    }
#else
    bool bridged() const {
        return bridged_ != nullptr;
    }
    const BridgedLibrary* bridge() const {
        return bridged_.get();
    }
#endif

  private:
    friend std::unique_ptr<LoadedPhoneLink> LoadPhoneLink(const PhoneLinkChoice&, std::string&);
    LoadedPhoneLink();
    std::unique_ptr<PhoneLinkLibrary> native_;
#ifndef _WIN32
    std::unique_ptr<BridgedLibrary> bridged_; // the bridge exists on Linux only
#endif
};

// The chosen library with at least the entry points start-up needs; nullptr
// with the message for the person in `failure` (caption "ERROR").
std::unique_ptr<LoadedPhoneLink> LoadPhoneLink(const PhoneLinkChoice& choice, std::string& failure);
