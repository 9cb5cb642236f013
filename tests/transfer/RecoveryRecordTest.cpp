/*
 * Checks the text form of a recovery record in both directions. It also checks that an older form
 * is still read, one that names the length bytes and has no digest. Any text that differs from the
 * current form in a single way is refused.
 */
#include "appstate/RecoveryRecord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDigest(64, 'c');

std::string Whole() {
    return "slot=18-9\nport=2\ntime=2026-12-13T10:00:00Z\nlength=12000\nsha256=" + kDigest + "\n";
}

TEST(RecoveryRecord, ReadsWhatItWritesAndTheEarlierForm) {
    const RecoveryRecord record{{18, 9}, 2, "2026-12-13T10:00:00Z", 12000, kDigest};
    EXPECT_EQ(RecoveryRecordText(record), Whole());
    EXPECT_EQ(ParseRecoveryRecord(Whole()), record);
    // Before records had a digest they gave the length as "bytes".
    EXPECT_EQ(ParseRecoveryRecord("slot=2-17\nport=1\ntime=2026-12-13T10:00:00Z\nbytes=65536\n"),
              (RecoveryRecord{{2, 17}, 1, "2026-12-13T10:00:00Z", 65536, ""}));
}

TEST(RecoveryRecord, RefusesEverythingElse) {
    // Replaces the first occurrence of from in a fresh copy of Whole(). The string from must
    // occur, or find gives npos and replace throws std::out_of_range.
    auto edited = [](const std::string& from, const std::string& to) {
        std::string text = Whole();
        return text.replace(text.find(from), from.size(), to);
    };
    // Each entry breaks one rule: a padded or missing slot part, a port of 0 or 5, a repeated,
    // missing or unknown line, a time in another form, a length of 65537 or -1, the old bytes key
    // beside a digest, an uppercase or 63-character digest, or CRLF line ends.
    const std::string damaged[] = {
        "",
        Whole().substr(0, Whole().size() - 1), // the last line cut
        edited("slot=18-9", "slot=18-09"),
        edited("slot=18-9", "slot=18"),
        edited("port=2", "port=0"),
        edited("port=2", "port=5"),
        edited("port=2\n", "port=2\nport=2\n"),
        edited("time=2026-12-13T10:00:00Z", "time=2026-12-13 10:00:00"),
        edited("length=12000", "length=65537"),
        edited("length=12000", "length=-1"),
        edited("length=12000", "bytes=12000"),
        edited(kDigest, std::string(64, 'C')),
        edited(kDigest, std::string(63, 'c')),
        edited("port=2\n", "port=2\nnote=mine\n"),
        edited("port=2\n", ""),
        edited("\n", "\r\n"),
    };
    for (const std::string& text : damaged)
        EXPECT_FALSE(ParseRecoveryRecord(text)) << text;
}

} // namespace
