#include "gbp/NvmStore.h"

#include "common/DecimalDigits.h"
#include "gbp/PhoneCodes.h"

#include <optional>
#include <string>
#include <string_view>

namespace gbp {

namespace {

std::optional<uint8_t> parseByte(const std::string& s) {
    // Canonical decimal only, so "18-9" and "18-09" never both count.
    if (s.size() > 1 && s[0] == '0')
        return std::nullopt;
    // The bound 255 keeps the value within uint8_t, so the cast below cannot wrap.
    const auto value = ParseDecimalDigits(s, 255);
    if (!value)
        return std::nullopt;
    return static_cast<uint8_t>(*value);
}

} // namespace

bool ParseSlotFileName(const std::string& name, uint8_t& section, uint8_t& file) {
    const size_t dash = name.find('-');
    if (dash == std::string::npos)
        return false;
    const auto s = parseByte(name.substr(0, dash));
    const auto f = parseByte(name.substr(dash + 1));
    if (!s || !f)
        return false;
    // Section and file are written only when both halves parse, so a refused name leaves the
    // caller's values as they were.
    section = *s;
    file = *f;
    return true;
}

NvmStore::NvmStore(const std::filesystem::path& phoneFolder) : nvm_(phoneFolder / "nvm") {}

std::filesystem::path NvmStore::slotPath(uint8_t section, uint8_t file) const {
    // std::to_string gives the form without leading zeros that parseByte requires, so a stored
    // slot name parses back to its own slot.
    return nvm_ / (std::to_string(section) + "-" + std::to_string(file));
}

int32_t NvmStore::checkRegular(uint8_t section, uint8_t file) const {
    std::error_code error;
    // With an error code, a missing file or a failed lookup yields a status for which exists is
    // false, so only a present non-regular entry gives kIoError and absence is left to each caller
    // to report.
    const auto status = std::filesystem::status(slotPath(section, file), error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) ? kIoError
                                                                                        : 0;
}

namespace {

bool IsNumber(std::string_view text) {
    return ParseDecimalDigits(text, UINT32_MAX).has_value();
}

// S-F.tmp-<process>-<count>: the temporary of the whole-file save.
bool IsSaveTemporaryName(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    const size_t mark = name.find(kMark);
    if (mark == std::string_view::npos)
        return false;
    const std::string_view numbers = name.substr(mark + kMark.size());
    const size_t dash = numbers.find('-');
    uint8_t section = 0, file = 0;
    return dash != std::string_view::npos && IsNumber(numbers.substr(0, dash)) &&
           IsNumber(numbers.substr(dash + 1)) &&
           ParseSlotFileName(std::string(name.substr(0, mark)), section, file);
}

// .S-F.XXXXXX: the temporary of a write of an earlier version of the phone.
bool IsEarlierTemporaryName(const std::string& name) {
    constexpr size_t kSuffix = 7; // ".XXXXXX"
    uint8_t section = 0, file = 0;
    // Example: ".3-4.abcdef" has 11 characters, dots at positions 0 and 4, and "3-4" between them;
    // the six characters after the second dot are not checked.
    return name.size() > kSuffix + 1 && name[0] == '.' && name[name.size() - kSuffix] == '.' &&
           ParseSlotFileName(name.substr(1, name.size() - kSuffix - 1), section, file);
}

} // namespace

bool IsLeftoverTemporaryName(const std::string& name) {
    return IsSaveTemporaryName(name) || IsEarlierTemporaryName(name);
}

void NvmStore::removeLeftoverTemporaries() const {
    std::error_code ec;
    std::filesystem::directory_iterator it(nvm_, ec);
    // A folder that cannot be opened, a missing one included, leaves nothing to remove; removal
    // errors are ignored so the remaining entries are still tried.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (IsLeftoverTemporaryName(it->path().filename().string()) && it->is_regular_file(ignored))
            std::filesystem::remove(it->path(), ignored);
    }
}

int64_t NvmStore::otherSlotsTotal(uint8_t section, uint8_t file) const {
    std::error_code ec;
    std::filesystem::directory_iterator it(nvm_, ec);
    if (ec)
        return ec == std::errc::no_such_file_or_directory ? 0 : -1;
    int64_t total = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        uint8_t s = 0, f = 0;
        // The slot being written is left out because its bytes are about to be replaced; names
        // that are not slots add nothing to the total.
        if (!ParseSlotFileName(it->path().filename().string(), s, f) || (s == section && f == file))
            continue;
        const auto bytes = it->file_size(ec);
        if (!ec)
            total += static_cast<int64_t>(bytes);
    }
    return ec ? -1 : total;
}

int32_t NvmStore::write(uint8_t section, uint8_t file, std::span<const uint8_t> bytes,
                        uint64_t capacity) const {
    if (const int32_t error = checkRegular(section, file))
        return error;
    const int64_t others = otherSlotsTotal(section, file);
    if (others < 0)
        return kIoError;
    // Example: capacity 1024 with 1000 bytes in other slots refuses a 30-byte write with
    // kOutOfMemory, whatever the slot holds now.
    if (static_cast<uint64_t>(others) + bytes.size() > capacity)
        return kOutOfMemory;

    std::error_code ec;
    std::filesystem::create_directory(nvm_, ec);
    if (ec || !ReplaceFileWhole(nvm_, slotPath(section, file), bytes))
        return kIoError;
    return static_cast<int32_t>(bytes.size());
}

} // namespace gbp
