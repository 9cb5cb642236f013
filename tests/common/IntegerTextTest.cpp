/*
 * Checks the text-to-integer helpers. TryStrToInt is run over a table of texts and the expected
 * results. StrToInt's error kind and message are checked. ParseDecimalDigits is checked against an
 * upper limit.
 */
#include "common/IntegerText.h"
#include "common/AppError.h"
#include "common/DecimalDigits.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

struct Case {
    const char* text;
    std::optional<int32_t> value;
};

// Leading spaces are allowed but trailing spaces and tabs are not. A sign is allowed only on
// decimals. Hex may start with $, x, X, 0x or 0X and may have up to 32 bits, so 0xFFFFFFFF wraps
// to -1. Leading zeros do not count.
const Case kCases[] = {
    {"0", 0},
    {"09", 9},
    {"  12", 12},
    {"+12", 12},
    {"-1", -1},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$1F", 0x1F},
    {"x1f", 0x1F},
    {"X1F", 0x1F},
    {"0x1F", 0x1F},
    {"0X1f", 0x1F},
    {"0xFFFFFFFF", -1},
    {"0x80000000", INT32_MIN},
    {"0x0000000000001", 1},
    {"0x100000000", std::nullopt},
    {"-0x10", std::nullopt},
    {"+$10", std::nullopt},
    {"0x", std::nullopt},
    {"$", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"+", std::nullopt},
    {"12 ", std::nullopt},
    {"\t12", std::nullopt},
    {"1f", std::nullopt},
    {"0x1G", std::nullopt},
    {"1.5", std::nullopt},
};

TEST(IntegerText, FollowsTheConversionRule) {
    for (const auto& c : kCases)
        EXPECT_EQ(TryStrToInt(c.text), c.value) << "text '" << c.text << "'";
}

TEST(IntegerText, FailureRaisesTheStandardErrorText) {
    try {
        // The trailing space makes the text invalid, and it is kept inside the quotes of the
        // message.
        StrToInt("abc ");
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.kind(), AppError::Kind::StandardError);
        EXPECT_STREQ(e.what(), "'abc ' is not a valid integer value");
    }
    EXPECT_EQ(StrToInt(" 0x10"), 16);
}

// max is inclusive and only plain digits are accepted: no sign, space or letter. A value one past
// max, or past 2^64-1, gives nothing.
TEST(DecimalDigits, OnlyDigitsUpToTheLimit) {
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    const struct {
        const char* text;
        uint64_t max;
        std::optional<uint64_t> value;
    } cases[] = {
        {"0", 0, 0},
        {"000255", 255, 255},
        {"256", 255, std::nullopt},
        {"3", 3, 3},
        {"7", 3, std::nullopt}, // a single digit above a limit below 9
        {"18446744073709551615", kMost, kMost},
        {"18446744073709551616", kMost, std::nullopt},
        {"", 9, std::nullopt},
        {"+1", 9, std::nullopt},
        {" 1", 9, std::nullopt},
        {"1a", 99, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimalDigits(c.text, c.max), c.value) << c.text << " max " << c.max;
}

} // namespace
