/*
 * Loads the chosen phone link library and gives out its entry points through one object, however
 * it was loaded. With no Windows DLL named, the built-in library is loaded natively and must pass
 * usable(). A named DLL is loaded natively on Windows; elsewhere it is served by a BridgedLibrary.
 * Either way, a load that succeeds without InitGBPMode, EndGBPMode or ReadNVMFile is refused with
 * a message in `failure`.
 */
#include "phonelink/PhoneLinkChoice.h"

#include "common/Texts.h"
#include "phonelink/PhoneLinkLoader.h"
#ifndef _WIN32
#include "phonelink/BridgedLibrary.h"
#endif

// These are defaulted here rather than in the header because the header only forward-declares
// PhoneLinkLibrary and BridgedLibrary, and a unique_ptr's destructor needs the complete type.
LoadedPhoneLink::LoadedPhoneLink() = default;
LoadedPhoneLink::~LoadedPhoneLink() = default;
LoadedPhoneLink::LoadedPhoneLink(LoadedPhoneLink&&) noexcept = default;
LoadedPhoneLink& LoadedPhoneLink::operator=(LoadedPhoneLink&&) noexcept = default;

// The bridge wins when present. A LoadedPhoneLink returned by LoadPhoneLink always holds one of
// the two, so native_ is set whenever bridged_ is not.
const PhoneLink& LoadedPhoneLink::link() const {
#ifndef _WIN32
    if (bridged_)
        return bridged_->link();
#endif
    return native_->link();
}

namespace {

// The first of the entry points start-up needs that the link lacks.
const char* MissingStartFunction(const PhoneLink& link) {
    // The order is the one usable() tests in, and the result is nullptr when all three are there.
    if (!link.InitGBPMode)
        return "InitGBPMode";
    if (!link.EndGBPMode)
        return "EndGBPMode";
    return link.ReadNVMFile ? nullptr : "ReadNVMFile";
}

} // namespace

std::unique_ptr<LoadedPhoneLink> LoadPhoneLink(const PhoneLinkChoice& choice,
                                               std::string& failure) {
    std::unique_ptr<LoadedPhoneLink> loaded(new LoadedPhoneLink());
    // The built-in library is loaded without a reason pointer, so any failure, load or missing
    // entry point, gives the same fixed text.
    if (choice.windowsDll.empty()) {
        loaded->native_ = PhoneLinkLibrary::load(choice.builtInName);
        if (!loaded->native_ || !loaded->native_->link().usable()) {
            failure = kUnableToOpenLibraryText;
            return nullptr;
        }
        return loaded;
    }
#ifdef _WIN32
    std::string reason;
    loaded->native_ = PhoneLinkLibrary::load(choice.windowsDll, &reason);
    if (!loaded->native_) {
        failure = choice.windowsDll + ": " + reason;
        return nullptr;
    }
#else
    // BridgedLibrary::start writes its own message into `failure`. `starting` lets the caller show
    // progress while Wine starts.
    loaded->bridged_ =
        BridgedLibrary::start(choice.hostPath, choice.windowsDll, choice.starting, failure);
    if (!loaded->bridged_)
        return nullptr;
#endif
    // A library that loads but lacks a start-up function is still refused, for example "x.dll: the
    // library does not export EndGBPMode".
    if (const char* missing = MissingStartFunction(loaded->link())) {
        failure = choice.windowsDll + ": the library does not export " + std::string(missing);
        return nullptr;
    }
    return loaded;
}
