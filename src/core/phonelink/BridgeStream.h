#pragma once

#include <cstdint>
#include <functional>
#include <span>

// The byte stream between the two sides of the bridge: the host's standard
// input and output, or the pipes to the host on the Linux side.
struct BridgeStream {
    // Fills the span whole; false when the stream ended or failed first.
    std::function<bool(std::span<uint8_t>)> readExact;
    // Writes the span whole; false when it could not.
    std::function<bool(std::span<const uint8_t>)> writeAll;
};
