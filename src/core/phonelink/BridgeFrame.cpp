/*
 * Encodes and checks the 8-byte request and answer headers of the bridge. The host checks a
 * request's operation, pad byte and value range. The Linux side checks an answer against the
 * request it answers, so a read's payload length must equal what the host computes with
 * ReadAnswerPayload from the same result and capacity. The greeting header only has an upper bound
 * on its text.
 */
#include "phonelink/BridgeFrame.h"

#include "common/ByteOrder.h"

#include <algorithm>

namespace {

bool KnownOperation(uint8_t value) {
    return value >= static_cast<uint8_t>(BridgeOperation::InitGBPMode) &&
           value <= static_cast<uint8_t>(BridgeOperation::GetNVMFileSize);
}

// Only the port, the capacity and the length are carried in the value.
bool ValueFits(BridgeOperation operation, int32_t value) {
    // For example, InitGBPMode with port -1 passes, a ReadNVMFile capacity of 2000000 fails, and
    // EndGBPMode with value 7 fails.
    switch (operation) {
    case BridgeOperation::InitGBPMode:
        return true;
    case BridgeOperation::ReadNVMFile:
    case BridgeOperation::WriteNVMFile:
        return value >= 0 && value <= kBridgeMaxPayload;
    default:
        return value == 0;
    }
}

std::optional<BridgeAnswerHeader> AnswerHeaderOf(std::span<const uint8_t> header) {
    if (header.size() != kBridgeHeaderSize)
        return std::nullopt;
    // The size check above makes both word reads succeed, so their results are dereferenced
    // directly.
    return BridgeAnswerHeader{static_cast<int32_t>(*ReadWordLE(header, 0)), *ReadWordLE(header, 4)};
}

} // namespace

uint32_t BridgeRequest::payloadSize() const {
    // Only a write is followed by bytes, as many as its value, which DecodeRequestHeader keeps
    // within 0..kBridgeMaxPayload.
    return operation == BridgeOperation::WriteNVMFile ? static_cast<uint32_t>(value) : 0;
}

std::vector<uint8_t> EncodeRequestHeader(const BridgeRequest& request) {
    // The vector starts zeroed, so byte 3 is the zero pad that DecodeRequestHeader requires.
    std::vector<uint8_t> header(kBridgeHeaderSize);
    header[0] = static_cast<uint8_t>(request.operation);
    header[1] = request.section;
    header[2] = request.file;
    WriteWordLE(header, 4, static_cast<uint32_t>(request.value));
    return header;
}

std::optional<BridgeRequest> DecodeRequestHeader(std::span<const uint8_t> header) {
    if (header.size() != kBridgeHeaderSize || !KnownOperation(header[0]) || header[3] != 0)
        return std::nullopt;
    BridgeRequest request{static_cast<BridgeOperation>(header[0]), header[1], header[2],
                          static_cast<int32_t>(*ReadWordLE(header, 4))};
    if (!ValueFits(request.operation, request.value))
        return std::nullopt;
    return request;
}

std::vector<uint8_t> EncodeAnswerHeader(const BridgeAnswerHeader& answer) {
    std::vector<uint8_t> header(kBridgeHeaderSize);
    WriteWordLE(header, 0, static_cast<uint32_t>(answer.result));
    WriteWordLE(header, 4, answer.payloadSize);
    return header;
}

uint32_t ReadAnswerPayload(int32_t result, int32_t capacity) {
    // The result is clamped to 0..capacity, and a negative capacity counts as 0. Result 300 with
    // capacity 256 gives 256, result -5 gives 0, and result 100 gives 100.
    return static_cast<uint32_t>(std::clamp(result, 0, std::max(capacity, 0)));
}

std::optional<BridgeAnswerHeader> DecodeAnswerHeader(std::span<const uint8_t> header,
                                                     const BridgeRequest& request) {
    const auto answer = AnswerHeaderOf(header);
    if (!answer)
        return std::nullopt;
    // Every call except a read must answer with no payload.
    const uint32_t expected = request.operation == BridgeOperation::ReadNVMFile
                                  ? ReadAnswerPayload(answer->result, request.value)
                                  : 0;
    if (answer->payloadSize != expected)
        return std::nullopt;
    return answer;
}

std::optional<BridgeAnswerHeader> DecodeGreetingHeader(std::span<const uint8_t> header) {
    const auto answer = AnswerHeaderOf(header);
    if (!answer || answer->payloadSize > kBridgeMaxGreeting)
        return std::nullopt;
    return answer;
}
