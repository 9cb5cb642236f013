/*
 * Turns text into a signed 32-bit integer by one rule: TryStrToInt strips leading spaces, then
 * picks hexadecimal by the prefix or decimal otherwise, and StrToInt turns a refusal into an
 * AppError.
 */
#include "common/IntegerText.h"

#include "common/AppError.h"
#include "common/DecimalDigits.h"

#include <string>

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<int32_t> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        int d = hexDigitValue(c);
        if (d < 0)
            return std::nullopt;
        // value is at most 0xFFFFFFFF before this step, so multiplying by 16 cannot overflow 64
        // bits; a ninth significant digit pushes it past the limit and fails.
        value = value * 16 + static_cast<uint64_t>(d);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The bit pattern is kept, so "FFFFFFFF" gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The magnitude of INT32_MIN is one more than INT32_MAX.
    const auto magnitude = ParseDecimalDigits(text, 2147483648ULL);
    if (!magnitude)
        return std::nullopt;
    const int64_t value =
        negative ? -static_cast<int64_t>(*magnitude) : static_cast<int64_t>(*magnitude);
    // Only "-2147483648" may use the magnitude 2147483648; "+2147483648" or "2147483648" fails
    // here.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

std::optional<int32_t> TryStrToInt(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    // The hexadecimal prefixes must be tested before falling to decimal, which would refuse the
    // "x"; for example "$FF" gives 255.
    if (text.starts_with("0x") || text.starts_with("0X"))
        return parseHex(text.substr(2));
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return parseHex(text.substr(1));
    return parseDecimal(text);
}

int32_t StrToInt(std::string_view text) {
    if (auto value = TryStrToInt(text))
        return *value;
    throw AppError::standard("'" + std::string(text) + "' is not a valid integer value");
}
