/*
 * Renders the manual document as the plain text --help prints. Each section title sits on its own
 * line, each block line is indented by four spaces, and a blank line separates sections and the
 * blocks within a section. Item blocks go through AppendItem, which puts a term's text beside it
 * or below it, and ManualText caches the whole result on first use.
 */
#include "cli/ManualDocument.h"

#include <sstream>

namespace {

constexpr const char* kIndent = "    ";

// getline drops a trailing empty line, so "a\n" yields one line and "" yields none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void AppendItem(std::string& out, const ManualItem& item, size_t termWidth) {
    const std::vector<std::string> lines = Lines(item.text);
    // Example: with width 21 and the term "-p, --port N" (12 characters), 9 spaces pad the term
    // before the text's first line, and later lines start at 4 + 21 spaces.
    const bool beside = termWidth > 0 && item.term.size() < termWidth;
    const std::string textIndent =
        std::string(kIndent) + std::string(termWidth > 0 ? termWidth : 4, ' ');
    size_t first = 0;
    if (beside && !lines.empty()) {
        out +=
            kIndent + item.term + std::string(termWidth - item.term.size(), ' ') + lines[0] + "\n";
        first = 1;
    } else {
        // The term goes alone on its line; when the text has no lines, the item ends here.
        out += kIndent + item.term + "\n";
    }
    for (size_t i = first; i < lines.size(); ++i)
        out += textIndent + lines[i] + "\n";
}

} // namespace

std::string ManualPlainText(const std::vector<ManualSection>& manual) {
    std::string out;
    for (size_t s = 0; s < manual.size(); ++s) {
        if (s > 0)
            out += "\n";
        out += manual[s].title + "\n";
        for (size_t b = 0; b < manual[s].blocks.size(); ++b) {
            const ManualBlock& block = manual[s].blocks[b];
            if (b > 0)
                out += "\n";
            if (block.kind == ManualBlock::Kind::Items) {
                for (const ManualItem& item : block.items)
                    AppendItem(out, item, block.termWidth);
            } else {
                for (const std::string& line : Lines(block.text))
                    out += kIndent + line + "\n";
            }
        }
    }
    return out;
}

const std::string& ManualText() {
    static const std::string text = ManualPlainText(CliManual());
    return text;
}
