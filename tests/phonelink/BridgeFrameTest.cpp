// The frames of the bridge: what each reader accepts and what it refuses.
#include "phonelink/BridgeFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds the eight bytes of a request header: operation, section, file, a pad byte, then the
// 32-bit value low byte first.
std::vector<uint8_t> Header(uint8_t op, uint8_t section, uint8_t file, uint8_t pad,
                            uint32_t value) {
    return {op,
            section,
            file,
            pad,
            static_cast<uint8_t>(value),
            static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

TEST(BridgeFrame, RequestHeadersRoundTripLittleEndian) {
    const BridgeRequest read{BridgeOperation::ReadNVMFile, 18, 9, 0x0102};
    const std::vector<uint8_t> bytes = EncodeRequestHeader(read);
    // ReadNVMFile is operation 3. Its value is the capacity asked for, so the request itself
    // carries no payload, while a write's value is the length of the bytes it sends.
    EXPECT_EQ(bytes, Header(3, 18, 9, 0, 0x0102));
    EXPECT_EQ(DecodeRequestHeader(bytes), read);
    // The value is signed, so -7 survives the round trip.
    const BridgeRequest init{BridgeOperation::InitGBPMode, 0, 0, -7};
    EXPECT_EQ(DecodeRequestHeader(EncodeRequestHeader(init)), init);
    EXPECT_EQ((BridgeRequest{BridgeOperation::WriteNVMFile, 2, 3, 40}).payloadSize(), 40u);
    EXPECT_EQ(read.payloadSize(), 0u);
}

TEST(BridgeFrame, MalformedRequestHeadersAreRefused) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"unknown operation 0", Header(0, 1, 1, 0, 0)},
        {"unknown operation 7", Header(7, 1, 1, 0, 0)},
        {"nonzero pad byte", Header(6, 1, 1, 1, 0)},
        {"negative capacity", Header(3, 1, 1, 0, 0xFFFFFFFF)},
        {"capacity over the bound", Header(3, 1, 1, 0, kBridgeMaxPayload + 1)},
        {"write length over the bound", Header(4, 1, 1, 0, 0x7FFFFFFF)},
        {"end with a value", Header(2, 0, 0, 0, 1)},
        {"clear with a value", Header(5, 1, 1, 0, 9)},
        {"truncated header", std::vector<uint8_t>{3, 1, 1, 0, 0, 0, 0}},
        {"long header", std::vector<uint8_t>{6, 1, 1, 0, 0, 0, 0, 0, 0}},
    };
    // Each case breaks one rule: an operation code of 0 or 7, a nonzero pad, a capacity read as
    // negative or above kBridgeMaxPayload, a value on End or Clear, or a header that is not
    // exactly eight bytes long.
    for (const auto& c : cases)
        EXPECT_FALSE(DecodeRequestHeader(c.bytes)) << c.what;
    // A value of exactly kBridgeMaxPayload is still allowed.
    EXPECT_TRUE(DecodeRequestHeader(Header(4, 1, 1, 0, kBridgeMaxPayload)));
}

TEST(BridgeFrame, AnswerPayloadMustBeWhatTheRequestAndResultCallFor) {
    const BridgeRequest read{BridgeOperation::ReadNVMFile, 18, 9, 100};
    const BridgeRequest size{BridgeOperation::GetNVMFileSize, 18, 9, 0};
    const struct {
        BridgeRequest request;
        int32_t result;
        uint32_t payload;
        bool accepted;
    } cases[] = {
        {read, 60, 60, true},      {read, 60, 59, false},   {read, 60, 61, false},
        {read, 500, 100, true},    {read, 500, 500, false}, // clamped to the capacity
        {read, -153, 0, true},     {read, -153, 4, false},  {size, 2048, 0, true},
        {size, 2048, 2048, false},
    };
    // A read's answer must carry exactly its result in bytes, capped at the request's capacity, so
    // a result of 500 against a capacity of 100 needs 100 bytes. A negative result carries no
    // bytes, and neither does any size answer.
    for (const auto& c : cases) {
        const auto header = EncodeAnswerHeader({c.result, c.payload});
        EXPECT_EQ(DecodeAnswerHeader(header, c.request).has_value(), c.accepted)
            << c.result << " with " << c.payload << " bytes";
    }
    EXPECT_FALSE(DecodeAnswerHeader(std::vector<uint8_t>(7), size));
}

TEST(BridgeFrame, GreetingIsBounded) {
    // The greeting's length may reach kBridgeMaxGreeting but not pass it.
    EXPECT_TRUE(DecodeGreetingHeader(EncodeAnswerHeader({0, kBridgeMaxGreeting})));
    EXPECT_FALSE(DecodeGreetingHeader(EncodeAnswerHeader({0, kBridgeMaxGreeting + 1})));
}

} // namespace
