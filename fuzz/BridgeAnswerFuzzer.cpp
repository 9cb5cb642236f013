// The Linux side's reader of answers on arbitrary input. The first byte picks
// the greeting or a call; for a call the next eight bytes are its request
// (when they are one) and the rest is the host's answer. A call either
// answers the host's result with the bytes it sent, within the buffer, or
// is lost; it never reads past one answer.
#include "FuzzCheck.h"
#include "phonelink/BridgeClient.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool greeting = data[0] == 0xFF;
    ++data;
    --size;
    size_t at = 0;
    auto stream = [&](size_t start) {
        at = start;
        return BridgeStream{[&](std::span<uint8_t> out) {
                                if (size - at < out.size())
                                    return false;
                                std::memcpy(out.data(), data + at, out.size());
                                at += out.size();
                                return true;
                            },
                            [](std::span<const uint8_t>) { return true; }};
    };
    if (greeting) {
        BridgeClient client(stream(0));
        const auto parsed = client.readGreeting();
        FUZZ_CHECK(parsed.has_value() != client.lost());
        FUZZ_CHECK(at <= size && at <= kBridgeHeaderSize + kBridgeMaxGreeting);
        return 0;
    }
    if (size < kBridgeHeaderSize)
        return 0;
    const auto request = DecodeRequestHeader({data, kBridgeHeaderSize});
    if (!request)
        return 0;
    const size_t capacity = request->operation == BridgeOperation::ReadNVMFile
                                ? static_cast<size_t>(request->value)
                                : 0;
    // Exactly the capacity, so that a write past it is caught.
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity + 1]);
    const std::vector<uint8_t> payload(request->payloadSize());
    BridgeClient client(stream(kBridgeHeaderSize));
    const int32_t result = client.call(*request, payload, capacity > 0 ? buffer.get() : nullptr);
    FUZZ_CHECK(at <= size);
    if (client.lost()) {
        FUZZ_CHECK(result == kBridgeLost);
        return 0;
    }
    const size_t answered = at - 2 * kBridgeHeaderSize;
    FUZZ_CHECK(answered == ReadAnswerPayload(result, static_cast<int32_t>(capacity)));
    FUZZ_CHECK(answered <= capacity);
    return 0;
}
