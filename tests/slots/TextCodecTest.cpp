#include "slots/TextCodec.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringDecoder>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The decoders need no Qt; Qt's converters serve as the reference they must match.
TEST(TextCodecAgainstQt, EveryWindows1251ByteDecodesAsQtDoes) {
    for (int byte = 0; byte < 256; ++byte) {
        const uint8_t b = static_cast<uint8_t>(byte);
        const char c = static_cast<char>(byte);
        QStringDecoder decoder("windows-1251");
        const QString expected = decoder.decode(QByteArrayView(&c, 1));
        EXPECT_EQ(DecodeWindows1251(std::vector<uint8_t>{b}), expected.toStdString())
            << "byte " << byte;
    }
}

std::vector<uint8_t> LittleEndian(const std::vector<char16_t>& units) {
    std::vector<uint8_t> bytes;
    for (char16_t u : units) {
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return bytes;
}

TEST(TextCodecAgainstQt, WellFormedUtf16DecodesAsQtDoes) {
    const std::vector<char16_t> units{0xD83D, 0xDE00, 0x0000, 0x007F, 0x0080,
                                      0x07FF, 0x0800, 0x041B, 0xFFFF};
    const QString expected = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    EXPECT_EQ(DecodeUtf16LE(LittleEndian(units)), expected.toStdString());
}

// Qt writes "?" for these; the replacement character says plainly that a
// character was lost.
TEST(TextCodec, UnpairedSurrogatesBecomeTheReplacementCharacter) {
    const struct {
        std::vector<char16_t> units;
        std::string expected;
    } cases[] = {
        {{0x041B, 0xD83D}, "Л\uFFFD"},               // a high surrogate at the end
        {{0xDE00, 0x0041}, "\uFFFDA"},               // a lone low surrogate
        {{0xD83D, 0x0041, 0xDE00}, "\uFFFDA\uFFFD"}, // a pair broken by a letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeUtf16LE(LittleEndian(c.units)), c.expected);
}

} // namespace
