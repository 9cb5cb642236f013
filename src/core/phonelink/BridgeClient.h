#pragma once

#include "phonelink/BridgeFrame.h"
#include "phonelink/BridgeStream.h"
#include "phonelink/PhoneLink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The answer of every call once the host has gone or answered out of turn:
// the session is lost, and no call is believed to have been done.
inline constexpr int32_t kBridgeLost = -1000;

// The six functions in the order the greeting names them.
inline constexpr std::array<const char*, 6> kBridgeFunctionNames = {
    "InitGBPMode", "EndGBPMode", "ReadNVMFile", "WriteNVMFile", "ClearNVMFile", "GetNVMFileSize"};

// What the host said first: whether the library loaded and, if it did, the
// name each function was found under (empty when missing); else the reason.
struct BridgeGreeting {
    bool loaded = false;
    std::array<std::string, 6> exportNames;
    std::string reason;
};

// A greeting's text read back; nullopt for one that does not name six lines.
std::optional<BridgeGreeting> ParseGreeting(int32_t result, std::string_view text);
// The text a host sends for the names it found.
std::string GreetingText(const std::array<std::string, 6>& exportNames);

// The Linux side's end of the stream: sends one request, reads its answer.
// After a stream that ended, failed or sent a frame that does not answer the
// request, every call answers kBridgeLost without touching the stream again.
class BridgeClient {
  public:
    explicit BridgeClient(BridgeStream stream) : stream_(std::move(stream)) {}

    // The host's greeting; nullopt (and lost) when none came or it is malformed.
    std::optional<BridgeGreeting> readGreeting();

    // `payload` is the bytes of a write; a read's bytes go to `readBuffer`,
    // which holds request.value bytes.
    int32_t call(const BridgeRequest& request, std::span<const uint8_t> payload = {},
                 uint8_t* readBuffer = nullptr);

    bool lost() const { return lost_; }

  private:
    int32_t lose();
    BridgeStream stream_;
    bool lost_ = false;
};

// The entry points the greeting names, each a call through the client.
PhoneLink BridgeLink(BridgeClient& client, const BridgeGreeting& greeting);
