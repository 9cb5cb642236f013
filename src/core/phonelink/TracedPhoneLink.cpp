/*
 * Builds a PhoneLink whose entry points forward to another PhoneLink and record each call in a
 * PhoneTrace. Only the entry points the inner link has are wrapped, so usable() and
 * RequireEntryPoints see the same gaps through the wrapper. The lambdas capture `inner` and
 * `trace` by reference, so both must outlive the returned link.
 */
#include "phonelink/TracedPhoneLink.h"

#include <algorithm>
#include <exception>
#include <span>

namespace {

// Runs one call between its two trace pieces. `moved` gives the bytes the
// call read or wrote, from its answer.
template <typename Call, typename Moved>
int32_t Traced(PhoneTrace& trace, const TracedCall& described, Call call, Moved moved) {
    // The begin piece is written before the call, so a process that dies inside it leaves this
    // call as the last line.
    trace.callBegins(described);
    int32_t answer = 0;
    try {
        answer = call();
    } catch (const std::exception& e) {
        trace.callThrew(described, e.what());
        throw;
    }
    // `moved` runs after the call, so a read's bytes are the ones just stored in the buffer.
    trace.callEnds(described, answer, moved(answer));
    return answer;
}

// Used for calls that move no bytes, so callEnds gets an empty span.
std::span<const uint8_t> NoBytes(int32_t) {
    return {};
}

} // namespace

// Each wrapper builds a TracedCall with only its own arguments set, so the trace prints nothing
// else.
PhoneLink TracedPhoneLink(const PhoneLink& inner, PhoneTrace& trace) {
    PhoneLink link;
    if (inner.InitGBPMode)
        link.InitGBPMode = [&inner, &trace](int32_t port) {
            return Traced(
                trace, {.function = "InitGBPMode", .port = port},
                [&] { return inner.InitGBPMode(port); }, NoBytes);
        };
    if (inner.EndGBPMode)
        link.EndGBPMode = [&inner, &trace] {
            return Traced(
                trace, {.function = "EndGBPMode"}, [&] { return inner.EndGBPMode(); }, NoBytes);
        };
    if (inner.ReadNVMFile)
        link.ReadNVMFile = [&inner, &trace](uint8_t section, uint8_t file, uint8_t* buffer,
                                            int32_t capacity) {
            return Traced(
                trace,
                {.function = "ReadNVMFile", .section = section, .file = file, .capacity = capacity},
                [&] { return inner.ReadNVMFile(section, file, buffer, capacity); },
                [&](int32_t answer) {
                    // A library may claim more than it was allowed to store.
                    const int32_t count = std::clamp(answer, 0, std::max(capacity, 0));
                    // For example, capacity 64 and answer 100 give 64 bytes, and answer -1 gives
                    // none. A negative capacity counts as 0, so a read never traces past the
                    // buffer.
                    return std::span<const uint8_t>(buffer, static_cast<size_t>(count));
                });
        };
    if (inner.WriteNVMFile)
        link.WriteNVMFile = [&inner, &trace](uint8_t section, uint8_t file, const uint8_t* buffer,
                                             int32_t length) {
            return Traced(
                trace,
                {.function = "WriteNVMFile", .section = section, .file = file, .length = length},
                [&] { return inner.WriteNVMFile(section, file, buffer, length); },
                [&](int32_t) {
                    // The written bytes come from `length`, whatever the answer. A negative length
                    // traces as no bytes.
                    return std::span<const uint8_t>(buffer,
                                                    static_cast<size_t>(std::max(length, 0)));
                });
        };
    if (inner.ClearNVMFile)
        link.ClearNVMFile = [&inner, &trace](uint8_t section, uint8_t file) {
            return Traced(
                trace, {.function = "ClearNVMFile", .section = section, .file = file},
                [&] { return inner.ClearNVMFile(section, file); }, NoBytes);
        };
    if (inner.GetNVMFileSize)
        link.GetNVMFileSize = [&inner, &trace](uint8_t section, uint8_t file) {
            return Traced(
                trace, {.function = "GetNVMFileSize", .section = section, .file = file},
                [&] { return inner.GetNVMFileSize(section, file); }, NoBytes);
        };
    return link;
}
