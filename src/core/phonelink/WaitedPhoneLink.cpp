/*
 * Wraps each of the six entry points of a link so that its call runs through
 * PhoneCallWaiter::await. Each wrapper holds the inner entry point and the waiter by reference,
 * which is why both must outlive the result.
 */
#include "phonelink/WaitedPhoneLink.h"

namespace {

// The same entry point with its calls handed to the waiter.
template <typename... Args>
std::function<int32_t(Args...)> Waited(const std::function<int32_t(Args...)>& entry,
                                       PhoneCallWaiter& waiter) {
    // An empty entry point stays empty, so callers can still test the result for a missing entry
    // point.
    if (!entry)
        return {};
    // The inner lambda reads the arguments by reference, which holds because await returns only
    // once the call has ended.
    return [&entry, &waiter](Args... args) { return waiter.await([&] { return entry(args...); }); };
}

} // namespace

PhoneLink WaitedPhoneLink(const PhoneLink& inner, PhoneCallWaiter& waiter) {
    PhoneLink link;
    link.InitGBPMode = Waited(inner.InitGBPMode, waiter);
    link.EndGBPMode = Waited(inner.EndGBPMode, waiter);
    link.ReadNVMFile = Waited(inner.ReadNVMFile, waiter);
    link.WriteNVMFile = Waited(inner.WriteNVMFile, waiter);
    link.ClearNVMFile = Waited(inner.ClearNVMFile, waiter);
    link.GetNVMFileSize = Waited(inner.GetNVMFileSize, waiter);
    return link;
}
