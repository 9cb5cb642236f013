/*
 * This is the host side of the bridge. After SendGreeting, ServeBridge reads one request header at
 * a time, plus a write's bytes. It then runs the matching link call and sends back an answer
 * header, followed by a read's bytes. Call and SendAnswer keep the payload length equal to what
 * DecodeAnswerHeader expects on the other side. A refused header or a failed write ends the loop,
 * since the stream can no longer be kept in step.
 */
#include "phonelink/BridgeServe.h"

#include "phonelink/BridgeFrame.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool SendAnswer(const BridgeStream& stream, int32_t result, std::span<const uint8_t> payload) {
    const auto header = EncodeAnswerHeader({result, static_cast<uint32_t>(payload.size())});
    // The payload follows its header and is written only when it is not empty.
    return stream.writeAll(header) && (payload.empty() || stream.writeAll(payload));
}

// The call a request names, on the link; kBridgeNoSuchFunction for an entry
// point the library lacks. A read fills `read` with the bytes it answers.
int32_t Call(const PhoneLink& link, const BridgeRequest& request,
             const std::vector<uint8_t>& written, std::vector<uint8_t>& read) {
    const uint8_t s = request.section;
    const uint8_t n = request.file;
    switch (request.operation) {
    case BridgeOperation::InitGBPMode:
        return link.InitGBPMode ? link.InitGBPMode(request.value) : kBridgeNoSuchFunction;
    case BridgeOperation::EndGBPMode:
        return link.EndGBPMode ? link.EndGBPMode() : kBridgeNoSuchFunction;
    case BridgeOperation::ReadNVMFile: {
        if (!link.ReadNVMFile)
            return kBridgeNoSuchFunction;
        // Never a null buffer, even for a capacity of 0: a library may touch it.
        read.assign(std::max<size_t>(1, static_cast<size_t>(request.value)), 0);
        const int32_t result = link.ReadNVMFile(s, n, read.data(), request.value);
        // The answer carries only the bytes the result counts, within the capacity. A result of 40
        // for a capacity of 64 sends 40 bytes; an error result sends none.
        read.resize(ReadAnswerPayload(result, request.value));
        return result;
    }
    case BridgeOperation::WriteNVMFile:
        // written holds exactly request.value bytes, which ServeBridge read using payloadSize().
        return link.WriteNVMFile ? link.WriteNVMFile(s, n, written.data(), request.value)
                                 : kBridgeNoSuchFunction;
    case BridgeOperation::ClearNVMFile:
        return link.ClearNVMFile ? link.ClearNVMFile(s, n) : kBridgeNoSuchFunction;
    case BridgeOperation::GetNVMFileSize:
        return link.GetNVMFileSize ? link.GetNVMFileSize(s, n) : kBridgeNoSuchFunction;
    }
    // Only an operation value outside the enumerators reaches here, and DecodeRequestHeader
    // already refuses those.
    return kBridgeNoSuchFunction;
}

} // namespace

bool SendGreeting(const BridgeStream& stream, int32_t result, std::string_view text) {
    // Text beyond kBridgeMaxGreeting is cut, since DecodeGreetingHeader refuses a longer greeting.
    const size_t size = std::min<size_t>(text.size(), kBridgeMaxGreeting);
    return SendAnswer(stream, result, {reinterpret_cast<const uint8_t*>(text.data()), size});
}

bool ServeBridge(const PhoneLink& link, const BridgeStream& stream) {
    std::array<uint8_t, kBridgeHeaderSize> header{};
    std::vector<uint8_t> written;
    std::vector<uint8_t> read;
    // A stream that ends at a header boundary is a normal end.
    while (stream.readExact(header)) {
        const auto request = DecodeRequestHeader(header);
        if (!request)
            return false;
        // The buffers are reused across requests. written is zero-filled to a write's length and
        // is empty for any other call.
        written.assign(request->payloadSize(), 0);
        if (!written.empty() && !stream.readExact(written))
            return false;
        read.clear();
        const int32_t result = Call(link, *request, written, read);
        if (!SendAnswer(stream, result, read))
            return false;
    }
    return true;
}
