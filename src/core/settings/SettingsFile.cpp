/*
 * Reads and writes the INI-style settings file. findValue walks the text one line at a time,
 * tracking whether the current line lies in the wanted section. readInteger turns what it finds
 * into a number, falling back to a default. ParseSettingsText starts every field from a
 * default-built StoredSettings, reads each key into it, and then passes the ranges through
 * FitRangesToTable. ReadSettingsFile and SettingsFileProblem read the file under the same size
 * cap: the first returns defaults on any problem, and the second turns the problem into a message.
 * WriteSettingsFile saves the text from SettingsFileText after creating the parent folder.
 */
#include "settings/SettingsFile.h"

#include "common/AppError.h"
#include "common/IntegerText.h"
#include "platform/AtomicSave.h"
#include "platform/LocalFiles.h"
#include "platform/Utf8Path.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace {

// A settings file is a few hundred bytes; anything past this is not ours to read.
constexpr size_t kMaxSettingsFileSize = 64 * 1024;

// Only spaces, tabs and '\r' count as blanks; '\r' covers files with CRLF line ends, and '\n'
// never reaches here because lines are split on it first.
std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The sizes are compared first so std::equal never reads past b. Each char is cast to unsigned
// char because std::tolower is undefined for negative values other than EOF.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of section/key in the text, as written, or nullopt.
std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    // Starts false, so keys written before any section header are never matched.
    bool inSection = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        // With no '\n' left, end is npos, the substr takes the rest and the whole text is
        // consumed, which ends the loop after the last line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A '[' line without ']' clears inSection, so its keys are skipped until the next proper
        // header. A later header with the same name turns matching on again, so "[ manager ]" and
        // a second [Manager] both count.
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            inSection = close != std::string_view::npos &&
                        sameName(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const size_t eq = line.find('=');
        // Lines without '=' are skipped; the first matching key returns, so later duplicates never
        // count.
        if (inSection && eq != std::string_view::npos && sameName(trimmed(line.substr(0, eq)), key))
            return trimmed(line.substr(eq + 1));
    }
    return std::nullopt;
}

int32_t readInteger(std::string_view text, std::string_view section, std::string_view key,
                    int32_t fallback) {
    const auto value = findValue(text, section, key);
    if (!value)
        return fallback;
    // A value that TryStrToInt rejects gives the fallback, just as a missing key does.
    return TryStrToInt(*value).value_or(fallback);
}

// The first slot must lie in 0..255, the count in 0..kSlotTableSize-1, and the last slot (first +
// count - 1) must also stay within 255. For example, first 250 with count 6 ends at 255 and fits,
// while count 7 ends at 256 and does not.
bool pairFits(int32_t first, int32_t count) {
    return first >= 0 && first <= 255 && count >= 0 && count <= kSlotTableSize - 1 &&
           first + count - 1 <= 255;
}

} // namespace

std::string SettingsPathFor(std::string_view executablePath) {
    // Only '/' counts as a separator here.
    const size_t nameStart = executablePath.find_last_of('/') + 1; // npos + 1 == 0
    const size_t dot = executablePath.rfind('.');
    // A dot before nameStart belongs to a folder and is ignored, so "./dir.v2/adeduze" gives
    // "./dir.v2/adeduze.INI" rather than "./dir.INI".
    const size_t stemEnd =
        dot != std::string_view::npos && dot >= nameStart ? dot : executablePath.size();
    return std::string(executablePath.substr(0, stemEnd)) + ".INI";
}

RangeSettings FitRangesToTable(RangeSettings r) {
    const RangeSettings defaults;
    if (!pairFits(r.FirstBig, r.BigSlots)) {
        r.FirstBig = defaults.FirstBig;
        r.BigSlots = defaults.BigSlots;
    }
    if (!pairFits(r.FirstSmall, r.SmallSlots)) {
        r.FirstSmall = defaults.FirstSmall;
        r.SmallSlots = defaults.SmallSlots;
    }
    // Once each pair fits alone, the small pair is reset first when the two together overflow the
    // table, so the big pair is kept whenever the small defaults make room for it.
    if (!RangesFitTable(r)) {
        r.FirstSmall = defaults.FirstSmall;
        r.SmallSlots = defaults.SmallSlots;
    }
    if (!RangesFitTable(r)) {
        r.FirstBig = defaults.FirstBig;
        r.BigSlots = defaults.BigSlots;
    }
    return r;
}

StoredSettings ParseSettingsText(std::string_view text) {
    // A three-byte prefix is dropped so that the first section header still begins with '['.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const StoredSettings d;
    StoredSettings s;
    s.form.Top = readInteger(text, "Form", "Top", d.form.Top);
    s.form.Left = readInteger(text, "Form", "Left", d.form.Left);
    s.form.Width = readInteger(text, "Form", "Width", d.form.Width);
    s.form.Height = readInteger(text, "Form", "Height", d.form.Height);
    s.comPort = readInteger(text, "Manager", "COM-Port", d.comPort);
    s.ranges.FirstBig = readInteger(text, "Manager", "FirstBig", d.ranges.FirstBig);
    s.ranges.BigSlots = readInteger(text, "Manager", "BigSlots", d.ranges.BigSlots);
    s.ranges.FirstSmall = readInteger(text, "Manager", "FirstSmall", d.ranges.FirstSmall);
    s.ranges.SmallSlots = readInteger(text, "Manager", "SmallSlots", d.ranges.SmallSlots);
    s.ufifFw = readInteger(text, "Manager", "UFIFFW", d.ufifFw);
    s.verify = readInteger(text, "Manager", "Verify", d.verify);
    // A missing GbpDll key gives an empty string, the same value SettingsFileText omits on
    // writing.
    s.gbpDll = std::string(findValue(text, "Manager", "GbpDll").value_or(""));
    // Ranges are fitted after all keys are read, because fitting needs both pairs together.
    s.ranges = FitRangesToTable(s.ranges);
    return s;
}

std::string SettingsFileProblem(const std::string& path) {
    const WholeFile file = ReadFileWhole(path, kMaxSettingsFileSize);
    switch (file.problem) {
    case ReadProblem::None:
    // A missing file is reported as no problem, since it simply means the defaults are used.
    case ReadProblem::Missing:
        return {};
    case ReadProblem::NotRegular:
        return "not a regular file";
    case ReadProblem::TooLarge:
        return "larger than 64 KiB";
    // Only this case falls through to the reason text supplied by ReadFileWhole.
    case ReadProblem::Unreadable:
        break;
    }
    return file.reason;
}

StoredSettings ReadSettingsFile(const std::string& path) {
    const WholeFile file = ReadFileWhole(path, kMaxSettingsFileSize);
    // Any problem, including a missing file, gives the defaults.
    if (file.problem != ReadProblem::None)
        return {};
    return ParseSettingsText(
        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

std::string SettingsFileText(const StoredSettings& s) {
    // Values are written with std::to_string in decimal, which readInteger parses back unchanged.
    auto line = [](const char* key, int32_t value) {
        return std::string(key) + "=" + std::to_string(value) + "\n";
    };
    return "[Form]\n" + line("Top", s.form.Top) + line("Left", s.form.Left) +
           line("Width", s.form.Width) + line("Height", s.form.Height) + "\n[Manager]\n" +
           line("COM-Port", s.comPort) + line("FirstBig", s.ranges.FirstBig) +
           line("BigSlots", s.ranges.BigSlots) + line("FirstSmall", s.ranges.FirstSmall) +
           line("SmallSlots", s.ranges.SmallSlots) + line("UFIFFW", s.ufifFw) +
           line("Verify", s.verify) + (s.gbpDll.empty() ? "" : "GbpDll=" + s.gbpDll + "\n");
}

bool WriteSettingsFile(const std::string& path, const StoredSettings& settings) {
    const std::string text = SettingsFileText(settings);
    // The file under ~/.config may be the first of its folder.
    const std::string folder = Utf8FromPath(PathFromUtf8(path).parent_path());
    if (!folder.empty())
        CreateFolders(folder);
    try {
        WriteFileWhole(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    } catch (const AppError&) {
        return false;
    }
    return true;
}
