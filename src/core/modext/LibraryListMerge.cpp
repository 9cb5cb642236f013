/*
 * Reorders a chosen library list after a reference list. Both lists are read whole and split into
 * lines, and EntryKey reduces each line to a key. MergeLibraryLists keeps the reference order
 * while taking each line's prefix from the chosen list. Button8Click writes the result beside the
 * chosen file.
 */
#include "modext/LibraryListMerge.h"

#include "common/AppError.h"
#include "modext/TextLines.h"
#include "platform/AtomicSave.h"

#include <cstdint>
#include <unordered_map>

namespace {

bool isHeaderLine(const std::string& line) {
    return !line.empty() && line.front() == '#';
}

std::vector<std::string> readList(const std::string& path) {
    auto text = ReadTextFile(path, kListFileLimit);
    // A list that could be opened but is too long is told as such.
    if (!text)
        throw AppError::fileTooLarge(path, kListFileLimit);
    return SplitTextLines(*text);
}

} // namespace

std::string EntryKey(std::string_view line) {
    const auto len = static_cast<int64_t>(line.size());
    const size_t hash = line.find(" #");
    const size_t blank = line.find(' ');
    // Positions are 1-based and 0 means not found. Example without " #": "0x12 name" has len 9, p
    // 0 and q 5, so start is 6 and count is 7, and the clamping substr yields "name".
    const int64_t p = hash == std::string_view::npos ? 0 : static_cast<int64_t>(hash) + 1;
    const int64_t q = blank == std::string_view::npos ? 0 : static_cast<int64_t>(blank) + 1;
    const int64_t start = q + 1;
    const int64_t count = len - p - 2;
    if (count < 1 || start > len)
        return {};
    return std::string(line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

std::vector<std::string> MergeLibraryLists(const std::vector<std::string>& reference,
                                           const std::vector<std::string>& chosen) {
    std::vector<std::string> merged;
    for (const std::string& line : chosen) {
        if (!isHeaderLine(line))
            break;
        merged.push_back(line);
    }

    // Each key's first chosen line, so the merge is linear in the two lists.
    std::unordered_map<std::string, size_t> firstChosen;
    firstChosen.reserve(chosen.size());
    for (size_t c = 0; c < chosen.size(); ++c)
        firstChosen.try_emplace(EntryKey(chosen[c]), c);

    size_t first = 0;
    while (first < reference.size() && isHeaderLine(reference[first]))
        ++first;
    for (size_t r = first; r < reference.size(); ++r) {
        const std::string key = EntryKey(reference[r]);
        // A reference line whose key no chosen line has is dropped, and a key repeated in the
        // reference is output each time.
        const auto found = firstChosen.find(key);
        if (found == firstChosen.end())
            continue;
        const std::string& line = chosen[found->second];
        const size_t blank = line.find(' ');
        merged.push_back((blank == std::string::npos ? std::string{} : line.substr(0, blank)) +
                         " " + key);
    }
    return merged;
}

void Button8Click(CommandContext& ctx) {
    const auto path = ctx.ui.chooseFile(FileDialog::Open2);
    if (!path)
        return;
    // The reference list is read first, so when it fails the chosen one is never opened.
    const std::vector<std::string> reference = readList(kReferenceListName);
    const std::vector<std::string> chosen = readList(*path);

    std::string out;
    for (const std::string& line : MergeLibraryLists(reference, chosen))
        out += line + "\r\n";
    WriteFileWhole(*path + "_",
                   std::span(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
}
