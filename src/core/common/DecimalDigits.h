#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Decimal digits only, at least one (leading zeros allowed), with a value of
// at most `max`; nullopt otherwise, however many digits follow. Header-only,
// so the virtual phone reads its numbers by the same rule.
inline std::optional<uint64_t> ParseDecimalDigits(std::string_view text, uint64_t max) {
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (digit > max || value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}
