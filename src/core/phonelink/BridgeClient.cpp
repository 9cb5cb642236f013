/*
 * This is the Linux side of the bridge. readGreeting must be called first, because the host sends
 * its greeting before any answer. The greeting is then turned into a PhoneLink whose entry points
 * each send one request frame and wait for its answer. The first stream failure or out-of-turn
 * frame marks the client lost for good. GreetingText and ParseGreeting are the two directions of
 * the greeting text, with one function name per line.
 */
#include "phonelink/BridgeClient.h"

#include <vector>

// Each name, empty ones too, gets its own LF, so six names always give six lines.
std::string GreetingText(const std::array<std::string, 6>& exportNames) {
    std::string text;
    for (const std::string& name : exportNames)
        text += name + "\n";
    return text;
}

std::optional<BridgeGreeting> ParseGreeting(int32_t result, std::string_view text) {
    BridgeGreeting greeting;
    // A failed load carries the reason as the whole text; loaded stays false and no names are
    // parsed.
    if (result != 0) {
        greeting.reason = std::string(text);
        return greeting;
    }
    greeting.loaded = true;
    // Each of the six names takes the text up to the next LF. "A\nB\nC\nD\nE\nF\n" fills all six.
    // Fewer lines, or any text after the sixth LF, makes the greeting malformed.
    for (std::string& name : greeting.exportNames) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        name = std::string(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (!text.empty())
        return std::nullopt;
    return greeting;
}

int32_t BridgeClient::lose() {
    lost_ = true;
    return kBridgeLost;
}

std::optional<BridgeGreeting> BridgeClient::readGreeting() {
    std::array<uint8_t, kBridgeHeaderSize> header{};
    if (lost_ || !stream_.readExact(header)) {
        lose();
        return std::nullopt;
    }
    const auto answer = DecodeGreetingHeader(header);
    // When the header cannot be decoded, the buffer stays empty and the check below marks the
    // client lost.
    std::vector<uint8_t> text(answer ? answer->payloadSize : 0);
    if (!answer || (!text.empty() && !stream_.readExact(text))) {
        lose();
        return std::nullopt;
    }
    auto greeting =
        ParseGreeting(answer->result, {reinterpret_cast<const char*>(text.data()), text.size()});
    if (!greeting)
        lose();
    return greeting;
}

int32_t BridgeClient::call(const BridgeRequest& request, std::span<const uint8_t> payload,
                           uint8_t* readBuffer) {
    if (lost_)
        return kBridgeLost;
    // A write sends its header and then its payload. Any stream failure marks the client lost and
    // answers kBridgeLost.
    if (!stream_.writeAll(EncodeRequestHeader(request)) ||
        (!payload.empty() && !stream_.writeAll(payload)))
        return lose();
    std::array<uint8_t, kBridgeHeaderSize> header{};
    if (!stream_.readExact(header))
        return lose();
    const auto answer = DecodeAnswerHeader(header, request);
    if (!answer)
        return lose();
    // Only a read's answer carries bytes. DecodeAnswerHeader has already bounded their count by
    // the request's capacity, so readBuffer gets at most request.value bytes.
    if (answer->payloadSize > 0 && !stream_.readExact({readBuffer, answer->payloadSize}))
        return lose();
    return answer->result;
}

namespace {

// A request's value for a count the manager passes; a count the frame cannot
// carry is never sent.
bool Carried(int32_t count) {
    return count >= 0 && count <= kBridgeMaxPayload;
}

} // namespace

PhoneLink BridgeLink(BridgeClient& client, const BridgeGreeting& greeting) {
    using Op = BridgeOperation;
    PhoneLink link;
    BridgeClient* c = &client;
    const auto& has = greeting.exportNames;
    // An empty name leaves that entry point unset.
    if (!has[0].empty())
        link.InitGBPMode = [c](int32_t port) { return c->call({Op::InitGBPMode, 0, 0, port}); };
    if (!has[1].empty())
        link.EndGBPMode = [c] { return c->call({Op::EndGBPMode}); };
    if (!has[2].empty())
        link.ReadNVMFile = [c](uint8_t s, uint8_t n, uint8_t* buffer, int32_t capacity) {
            // A count outside 0..kBridgeMaxPayload is answered kBridgeLost without sending
            // anything. It does not mark the client lost, so later calls still go through.
            if (!Carried(capacity))
                return kBridgeLost;
            return c->call({Op::ReadNVMFile, s, n, capacity}, {}, buffer);
        };
    if (!has[3].empty())
        link.WriteNVMFile = [c](uint8_t s, uint8_t n, const uint8_t* buffer, int32_t length) {
            if (!Carried(length))
                return kBridgeLost;
            return c->call({Op::WriteNVMFile, s, n, length}, {buffer, static_cast<size_t>(length)});
        };
    if (!has[4].empty())
        link.ClearNVMFile = [c](uint8_t s, uint8_t n) { return c->call({Op::ClearNVMFile, s, n}); };
    if (!has[5].empty())
        link.GetNVMFileSize = [c](uint8_t s, uint8_t n) {
            return c->call({Op::GetNVMFileSize, s, n});
        };
    return link;
}
