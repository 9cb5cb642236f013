/*
 * Wraps one phone session around a PhoneLink. `open` calls InitGBPMode and yields a session only
 * on answer 0. `end` or the destructor calls EndGBPMode once. The NVM calls go through `require`,
 * so a missing entry point throws AppError instead of calling an empty function.
 * RequireEntryPoints lets a command check everything it needs before its first call. A session
 * keeps a pointer to the link, so the link must outlive it.
 */
#include "phonelink/PhoneSession.h"

#include "common/AppError.h"

#include <limits>
#include <string>

std::string MissingEntryPointText(const char* function) {
    return std::string("The phone link library has no function ") + function +
           "; this command cannot run with it.";
}

namespace {

// It returns the function itself, so the check and the call fit in one expression.
template <typename Fn> const Fn& require(const Fn& fn, const char* name) {
    if (!fn)
        throw AppError::message(MissingEntryPointText(name));
    return fn;
}

// Sizes above INT32_MAX are passed as INT32_MAX, so a span of 3,000,000,000 bytes becomes
// 2147483647 rather than wrapping negative.
int32_t clampLength(size_t n) {
    constexpr auto max = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(n > max ? max : n);
}

} // namespace

void RequireEntryPoints(const PhoneLink& link, std::span<const LinkCall> calls) {
    for (LinkCall call : calls) {
        switch (call) {
        case LinkCall::Size:
            require(link.GetNVMFileSize, "GetNVMFileSize");
            break;
        case LinkCall::Read:
            require(link.ReadNVMFile, "ReadNVMFile");
            break;
        case LinkCall::Write:
            require(link.WriteNVMFile, "WriteNVMFile");
            break;
        case LinkCall::Clear:
            require(link.ClearNVMFile, "ClearNVMFile");
            break;
        }
    }
}

std::optional<PhoneSession> PhoneSession::open(const PhoneLink& link, int32_t port) {
    // A failed open builds no session, so no destructor runs and EndGBPMode is not called for it.
    if (require(link.InitGBPMode, "InitGBPMode")(port) != 0)
        return std::nullopt;
    return PhoneSession(link);
}

// The moved-from session is marked closed, so only the new one ends the session.
PhoneSession::PhoneSession(PhoneSession&& other) noexcept : link_(other.link_), open_(other.open_) {
    other.open_ = false;
}

PhoneSession::~PhoneSession() {
    end();
}

void PhoneSession::end() {
    if (!open_)
        return;
    // open_ is cleared first, so a second end() or the destructor does nothing.
    open_ = false;
    // A missing EndGBPMode is skipped rather than thrown, since end runs from the destructor.
    if (link_->EndGBPMode)
        link_->EndGBPMode();
}

int32_t PhoneSession::size(uint8_t section, uint8_t file) {
    return require(link_->GetNVMFileSize, "GetNVMFileSize")(section, file);
}

int32_t PhoneSession::read(uint8_t section, uint8_t file, std::span<uint8_t> buffer) {
    const int32_t capacity = clampLength(buffer.size());
    int32_t n = require(link_->ReadNVMFile, "ReadNVMFile")(section, file, buffer.data(), capacity);
    // Negative error answers pass through unchanged; only an over-large count is cut to the
    // capacity.
    return n > capacity ? capacity : n;
}

int32_t PhoneSession::write(uint8_t section, uint8_t file, std::span<const uint8_t> bytes) {
    return require(link_->WriteNVMFile, "WriteNVMFile")(section, file, bytes.data(),
                                                        clampLength(bytes.size()));
}

int32_t PhoneSession::clear(uint8_t section, uint8_t file) {
    return require(link_->ClearNVMFile, "ClearNVMFile")(section, file);
}
