// The host's reader of requests on arbitrary input: it never reads past the
// input, calls the library only with counts the frame allows, and every
// answer it writes is one the Linux side accepts for that request.
#include "FuzzCheck.h"
#include "phonelink/BridgeFrame.h"
#include "phonelink/BridgeServe.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t at = 0;
    std::optional<BridgeRequest> served;
    bool headerNext = true;
    const BridgeStream stream{[&](std::span<uint8_t> out) {
                                  FUZZ_CHECK(at <= size);
                                  if (size - at < out.size())
                                      return false;
                                  std::memcpy(out.data(), data + at, out.size());
                                  at += out.size();
                                  return true;
                              },
                              [&](std::span<const uint8_t> bytes) {
                                  if (headerNext) {
                                      FUZZ_CHECK(served.has_value());
                                      const auto answer = DecodeAnswerHeader(bytes, *served);
                                      FUZZ_CHECK(answer.has_value());
                                      headerNext = answer->payloadSize == 0;
                                  } else {
                                      headerNext = true;
                                  }
                                  return true;
                              }};
    PhoneLink link;
    link.InitGBPMode = [&](int32_t port) {
        served = BridgeRequest{BridgeOperation::InitGBPMode, 0, 0, port};
        return port;
    };
    link.ReadNVMFile = [&](uint8_t s, uint8_t n, uint8_t* buffer, int32_t capacity) {
        FUZZ_CHECK(capacity >= 0 && capacity <= kBridgeMaxPayload);
        served = BridgeRequest{BridgeOperation::ReadNVMFile, s, n, capacity};
        std::memset(buffer, s, static_cast<size_t>(capacity));
        // Answers that overstate, understate and fail, by section.
        return s % 3 == 0 ? capacity + 5 : s % 3 == 1 ? capacity / 2 : -153;
    };
    link.WriteNVMFile = [&](uint8_t s, uint8_t n, const uint8_t*, int32_t length) {
        FUZZ_CHECK(length >= 0 && length <= kBridgeMaxPayload);
        served = BridgeRequest{BridgeOperation::WriteNVMFile, s, n, length};
        return length;
    };
    link.GetNVMFileSize = [&](uint8_t s, uint8_t n) {
        served = BridgeRequest{BridgeOperation::GetNVMFileSize, s, n, 0};
        return int32_t{s} * 100 + n;
    };
    // EndGBPMode and ClearNVMFile are missing: their requests are answered
    // without a call, so the last served request is that one's header.
    const BridgeStream counted{[&](std::span<uint8_t> out) {
                                   const bool got = stream.readExact(out);
                                   if (got && out.size() == kBridgeHeaderSize && headerNext) {
                                       if (const auto request = DecodeRequestHeader(out))
                                           served = request;
                                   }
                                   return got;
                               },
                               stream.writeAll};
    ServeBridge(link, counted);
    FUZZ_CHECK(at <= size);
    return 0;
}
