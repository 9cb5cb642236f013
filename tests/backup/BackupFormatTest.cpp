/*
 * Tests the parts the backup builds on, without a phone: Sha256Hex against expected digests, the
 * fixed slot reading order, the --slots parser with LimitSlots, and the manifest's text form. The
 * manifest tests write Sample with ManifestText and read it back with ParseManifest. They then
 * feed edited copies of that text to show that ParseManifest refuses each edit.
 */
#include "backup/BackupManifest.h"
#include "backup/BackupSlots.h"
#include "common/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a view over text's own bytes, not a copy, so text must outlive the span; each case's
// input does.
std::span<const uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(Sha256, KnownDigestsAcrossBlockBoundaries) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The 64-byte and million-byte inputs fill whole blocks, so their padding needs a block of its
    // own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        // 56 bytes: the length no longer fits in the block of the tail.
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // 55 bytes: the marker and the length just fit.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sha256Hex(AsBytes(c.input)), c.digest) << c.input.size() << " bytes";
}

TEST(BackupSlots, ReadingOrderIsBigThenSmallThenService) {
    const auto& order = BackupSlotOrder();
    // The 65 slots: indices 0 to 31 are 18-0 to 18-31, section 2 starts at index 32, and 17-19
    // comes last.
    ASSERT_EQ(order.size(), 65u);
    EXPECT_EQ(order.front(), (SlotAddress{18, 0}));
    EXPECT_EQ(order[31], (SlotAddress{18, 31}));
    EXPECT_EQ(order[32], (SlotAddress{2, 0}));
    EXPECT_EQ(order.back(), (SlotAddress{17, 19}));
}

TEST(BackupSlots, SlotListParsing) {
    std::string error;
    // "18-09" reads as 18-9, and the later 18-9 duplicates it, so three slots remain.
    const auto slots = ParseBackupSlotList("18-09,2-18,17-19,18-9", error);
    ASSERT_TRUE(slots) << error;
    EXPECT_EQ(*slots, (std::vector<SlotAddress>{{18, 9}, {2, 18}, {17, 19}}));
    EXPECT_EQ(LimitSlots(BackupSlotOrder(), slots),
              (std::vector<SlotAddress>{{18, 9}, {2, 18}, {17, 19}}));

    // Error is cleared before each bad list, so the check proves that each failure fills it anew.
    for (const char* bad : {"", "18-9,", "18-32", "3-1", "18 -9", "+18-9", "18-9;2-1", "18-1000"}) {
        error.clear();
        EXPECT_FALSE(ParseBackupSlotList(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// The 64-character hash of 18-9 need not belong to any real bytes for the text to round-trip.
BackupManifest Sample() {
    return {"2026-12-12T15:00:00Z",
            2,
            {{{18, 9}, "18-9.bin", 12000, std::string(64, 'a'), "Program", "Snake", "UFIF 2"},
             {{2, 13}, "2-13.bin", 0, Sha256Hex({}), "Empty", "< Empty >", ""}},
            {{18, 0}, {17, 19}}};
}

TEST(BackupManifest, RoundTripKeepsEveryField) {
    const std::string text = ManifestText(Sample());
    EXPECT_NE(text.find("\"format\": \"adeduze-backup\""), std::string::npos);
    EXPECT_LT(text.find("\"format\""), text.find("\"slots\""));
    const auto parsed = ParseManifest(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, Sample());
    EXPECT_TRUE(LooksLikeManifest(text));
}

TEST(BackupManifest, RefusesWhatThisProgramNeverWrites) {
    const std::string good = ManifestText(Sample());
    // Replaces the first occurrence of from. If from is missing, the test fails, so an edit that
    // changed nothing cannot pass as a refusal.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // "18-09" is accepted by the slot list parser but not as a manifest slot. Putting "18-9" in
    // the absent list repeats an entry.
    const std::string damaged[] = {
        "",
        "[]",
        good.substr(0, good.size() / 2),
        edited("\"version\": 1", "\"version\": 2"),
        edited("adeduze-backup", "other"),
        edited("\"file\": \"18-9.bin\"", "\"file\": \"../18-9.bin\""),
        edited("\"file\": \"18-9.bin\"", "\"file\": \"2-13.bin\""),
        edited("\"slot\": \"18-9\"", "\"slot\": \"18-09\""),
        edited("\"size\": 12000", "\"size\": 65537"),
        edited("\"size\": 12000", "\"size\": -1"),
        edited("\"size\": 12000", "\"size\": \"12000\""),
        edited(std::string(64, 'a'), std::string(64, 'A')),
        edited("\"18-0\"", "\"18-9\""),
        edited("\"port\": 2", "\"port\": 9"),
        edited("\"name\": \"Snake\",", ""),
        // Slots outside the backup's set, present or absent.
        edited("\"slot\": \"18-9\",\n      \"file\": \"18-9.bin\"",
               "\"slot\": \"0-0\",\n      \"file\": \"0-0.bin\""),
        edited("\"18-0\"", "\"18-32\""),
        edited("\"18-0\"", "\"17-18\""),
    };
    for (const std::string& text : damaged)
        EXPECT_FALSE(ParseManifest(text)) << text;
    // LooksLikeManifest accepts a text that ParseManifest refuses only for its version, but
    // rejects a text of another format.
    EXPECT_TRUE(LooksLikeManifest(edited("\"version\": 1", "\"version\": 2")));
    EXPECT_FALSE(LooksLikeManifest("{\"format\": \"other\"}"));
}

} // namespace
