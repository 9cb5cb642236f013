// The two ends of the bridge joined by pipes: the host's loop serving a fake
// phone on one thread, the Linux side's client on the other.
#include "phonelink/BridgeClient.h"
#include "phonelink/BridgeServe.h"
#include "tests/support/FakePhone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

namespace {

// Loops because a pipe read may return fewer bytes than asked; end of file or an error ends the
// loop with false.
bool ReadExact(int fd, std::span<uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Succeeds only when a single write call takes every byte.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// The six export names in the order the greeting lists them; an empty name stands for a function
// the fake phone lacks.
std::array<std::string, 6> NamesOf(const PhoneLink& link) {
    auto name = [](bool present, const char* n) { return present ? std::string(n) : ""; };
    return {name(bool(link.InitGBPMode), "InitGBPMode"),
            name(bool(link.EndGBPMode), "EndGBPMode"),
            name(bool(link.ReadNVMFile), "ReadNVMFile"),
            name(bool(link.WriteNVMFile), "_WriteNVMFile@16"),
            name(bool(link.ClearNVMFile), "ClearNVMFile"),
            name(bool(link.GetNVMFileSize), "GetNVMFileSize")};
}

// The host's loop on a thread of its own, serving `phone` until the client
// side closes its end.
class Bridge {
  public:
    // Two pipes join the ends: the host thread reads requests from toHost and writes answers into
    // fromHost, and the client holds the other two descriptors. The greeting is the first thing on
    // the answer pipe, so it has to be read before any call. The thread keeps a reference to
    // phone, which must outlive the Bridge.
    explicit Bridge(const FakePhone& phone) {
        int toHost[2];
        int fromHost[2];
        EXPECT_EQ(::pipe(toHost), 0);
        EXPECT_EQ(::pipe(fromHost), 0);
        toHost_ = toHost[1];
        fromHost_ = fromHost[0];
        host_ = std::thread([&phone, in = toHost[0], out = fromHost[1]] {
            const BridgeStream stream{
                [in](std::span<uint8_t> b) { return ReadExact(in, b); },
                [out](std::span<const uint8_t> b) { return WriteAll(out, b); }};
            SendGreeting(stream, 0, GreetingText(NamesOf(phone.link())));
            ServeBridge(phone.link(), stream);
            ::close(in);
            ::close(out);
        });
        client = std::make_unique<BridgeClient>(
            BridgeStream{[this](std::span<uint8_t> b) { return ReadExact(fromHost_, b); },
                         [this](std::span<const uint8_t> b) { return WriteAll(toHost_, b); }});
    }
    // Closing the request pipe first ends the host's reads, so ServeBridge returns and the join
    // can finish. The answer pipe is closed only afterwards, so the host never writes into a pipe
    // with no reader.
    ~Bridge() {
        ::close(toHost_);
        host_.join();
        ::close(fromHost_);
    }
    std::unique_ptr<BridgeClient> client;

  private:
    int toHost_ = -1;
    int fromHost_ = -1;
    std::thread host_;
};

TEST(BridgeLink, EveryCallReachesThePhoneWithItsBytesAndAnswer) {
    FakePhone phone;
    phone.setFile(18, 9, {1, 2, 3, 4, 5});
    Bridge bridge(phone);
    const auto greeting = bridge.client->readGreeting();
    ASSERT_TRUE(greeting && greeting->loaded);
    EXPECT_EQ(greeting->exportNames[3], "_WriteNVMFile@16");
    // BridgeLink builds a PhoneLink whose members send their requests through the client.
    const PhoneLink link = BridgeLink(*bridge.client, *greeting);

    EXPECT_EQ(link.InitGBPMode(2), 0);
    EXPECT_EQ(link.GetNVMFileSize(18, 9), 5);
    std::array<uint8_t, 8> buffer{};
    // The buffer is filled with 0xEE to show that a read of 3 touches only the first three bytes.
    buffer.fill(0xEE);
    EXPECT_EQ(link.ReadNVMFile(18, 9, buffer.data(), 3), 3);
    EXPECT_EQ(buffer, (std::array<uint8_t, 8>{1, 2, 3, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    const std::vector<uint8_t> written{9, 8, 7};
    EXPECT_EQ(link.WriteNVMFile(18, 10, written.data(), 3), 3);
    EXPECT_EQ(phone.file(18, 10), written);
    EXPECT_EQ(link.ClearNVMFile(18, 9), 0);
    // The right side asks the fake directly, which is why the size query after Clear is recorded
    // twice.
    EXPECT_EQ(link.GetNVMFileSize(18, 9), phone.link().GetNVMFileSize(18, 9));
    EXPECT_EQ(link.EndGBPMode(), 0);
    EXPECT_EQ(phone.calls, (std::vector<std::string>{"InitGBPMode(2)", "GetNVMFileSize(18,9)",
                                                     "ReadNVMFile(18,9,3)", "WriteNVMFile(18,10,3)",
                                                     "ClearNVMFile(18,9)", "GetNVMFileSize(18,9)",
                                                     "GetNVMFileSize(18,9)", "EndGBPMode()"}));
    EXPECT_FALSE(bridge.client->lost());
}

TEST(BridgeLink, AFunctionTheLibraryLacksIsAbsentOnTheLinuxSide) {
    FakePhone phone;
    phone.removeEntryPoint("ClearNVMFile");
    Bridge bridge(phone);
    const auto greeting = bridge.client->readGreeting();
    ASSERT_TRUE(greeting);
    const PhoneLink link = BridgeLink(*bridge.client, *greeting);
    // The function's empty name in the greeting leaves its member unset, yet the link stays
    // usable.
    EXPECT_FALSE(link.ClearNVMFile);
    EXPECT_TRUE(link.usable());
    // A request for it anyway is answered, not served.
    EXPECT_EQ(bridge.client->call({BridgeOperation::ClearNVMFile, 18, 9}), kBridgeNoSuchFunction);
}

// A stream that plays back fixed bytes and then ends, as a host that died.
BridgeStream Playback(std::vector<uint8_t> bytes, int& writes) {
    // The bytes and the read position sit in shared pointers, so every copy of the stream reads on
    // from the same place. A read asking for more than remains fails whole. Each write is only
    // counted, so writes must outlive the stream.
    auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    auto at = std::make_shared<size_t>(0);
    return {[data, at](std::span<uint8_t> out) {
                if (data->size() - *at < out.size())
                    return false;
                std::copy_n(data->begin() + static_cast<std::ptrdiff_t>(*at), out.size(),
                            out.begin());
                *at += out.size();
                return true;
            },
            [&writes](std::span<const uint8_t>) {
                ++writes;
                return true;
            }};
}

TEST(BridgeLink, AHostThatEndsOrAnswersOutOfTurnLosesEveryLaterCall) {
    const BridgeRequest read{BridgeOperation::ReadNVMFile, 18, 9, 16};
    auto answer = [](int32_t result, uint32_t payload) {
        return EncodeAnswerHeader({result, payload});
    };
    std::vector<uint8_t> truncatedPayload = answer(10, 10);
    // The header promises 10 payload bytes, but only 4 follow.
    truncatedPayload.resize(truncatedPayload.size() + 4);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no answer at all", {}},
        {"half a header", {1, 0, 0, 0}},
        {"payload cut short", truncatedPayload},
        {"more bytes than the result", answer(4, 10)},
        {"more bytes than the capacity", answer(20, 20)},
    };
    // Each case loses the host on the first call. After that every call returns kBridgeLost at
    // once, so only the first request is ever written.
    for (const auto& c : cases) {
        int writes = 0;
        BridgeClient client(Playback(c.bytes, writes));
        std::array<uint8_t, 16> buffer{};
        EXPECT_EQ(client.call(read, {}, buffer.data()), kBridgeLost) << c.what;
        EXPECT_TRUE(client.lost()) << c.what;
        EXPECT_EQ(client.call({BridgeOperation::EndGBPMode}), kBridgeLost) << c.what;
        EXPECT_EQ(writes, 1) << c.what << ": a lost host is not written to again";
    }
}

TEST(BridgeLink, GreetingsAreReadStrictly) {
    // A negative status makes the greeting text the reason the library did not load.
    EXPECT_EQ(ParseGreeting(-1, "gbp.dll: Module not found.")->reason,
              "gbp.dll: Module not found.");
    EXPECT_FALSE(ParseGreeting(-1, "x")->loaded);
    // A loaded greeting needs exactly six names, each ended by a newline. An empty name is
    // allowed, while five names, seven names or a missing last newline are refused.
    const auto names = ParseGreeting(0, "A\n\nC\nD\nE\nF\n");
    ASSERT_TRUE(names && names->loaded);
    EXPECT_EQ(names->exportNames[1], "");
    EXPECT_FALSE(ParseGreeting(0, "A\nB\nC\nD\nE\n"));
    EXPECT_FALSE(ParseGreeting(0, "A\nB\nC\nD\nE\nF\nG\n"));
    EXPECT_FALSE(ParseGreeting(0, "A\nB\nC\nD\nE\nF"));
}

} // namespace
