#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The frames between the Linux side of the bridge and the Windows host that
// serves a gbp.dll under Wine. All numbers are little-endian.
//
// A request is an 8-byte header, then the payload:
//   operation (1 byte), section (1), file (1), zero (1), value (4, signed):
//   the port for InitGBPMode, the capacity for ReadNVMFile, the length for
//   WriteNVMFile (followed by that many bytes), zero otherwise.
// An answer is an 8-byte header, then the payload:
//   result (4, signed), payload length (4): for ReadNVMFile the bytes read,
//   min(max(result, 0), capacity); nothing for the other calls.
// The host's first frame, before any request, is its greeting: an answer
// header whose result is 0 when the library is loaded and the payload a text
// (the names the six functions were found under, one a line, or the reason
// the library could not be loaded).
//
// Both readers refuse a frame that does not follow this exactly, so neither
// side reads a byte past a frame it did not expect.

enum class BridgeOperation : uint8_t {
    InitGBPMode = 1,
    EndGBPMode = 2,
    ReadNVMFile = 3,
    WriteNVMFile = 4,
    ClearNVMFile = 5,
    GetNVMFileSize = 6,
};

inline constexpr size_t kBridgeHeaderSize = 8;
// The most one frame carries: more than any slot holds.
inline constexpr int32_t kBridgeMaxPayload = 1 << 20;
// The most a greeting carries.
inline constexpr uint32_t kBridgeMaxGreeting = 4096;

struct BridgeRequest {
    BridgeOperation operation = BridgeOperation::EndGBPMode;
    uint8_t section = 0;
    uint8_t file = 0;
    int32_t value = 0;

    // The bytes that follow the header: the value for a write, else none.
    uint32_t payloadSize() const;
    bool operator==(const BridgeRequest&) const = default;
};

struct BridgeAnswerHeader {
    int32_t result = 0;
    uint32_t payloadSize = 0;
};

// The header of a request; the payload is appended by the caller.
std::vector<uint8_t> EncodeRequestHeader(const BridgeRequest& request);
// A request header, or nullopt for an unknown operation, a nonzero pad byte,
// a value out of range for its operation, or a span not of kBridgeHeaderSize.
std::optional<BridgeRequest> DecodeRequestHeader(std::span<const uint8_t> header);

std::vector<uint8_t> EncodeAnswerHeader(const BridgeAnswerHeader& answer);
// The header of the answer to `request`, or nullopt when its payload length is
// not the one the request and the result call for.
std::optional<BridgeAnswerHeader> DecodeAnswerHeader(std::span<const uint8_t> header,
                                                     const BridgeRequest& request);
// The bytes an answer to a read carries for `result`.
uint32_t ReadAnswerPayload(int32_t result, int32_t capacity);

// The greeting's header, or nullopt for a payload over kBridgeMaxGreeting.
std::optional<BridgeAnswerHeader> DecodeGreetingHeader(std::span<const uint8_t> header);
