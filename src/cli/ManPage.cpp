/*
 * Turns the manual's sections into roff for man: a .TH header, then a .SH heading for each
 * section. Within a section, each block becomes a filled paragraph, a series of .TP items with
 * bold terms, or an unfilled, indented example. All text passes through Escaped, and body lines
 * also pass through TextLine.
 */
#include "cli/ManPage.h"

#include <cctype>
#include <sstream>

namespace {

// Text for roff: backslashes and hyphens escaped, so that options print as
// the minus signs a reader can copy.
std::string Escaped(const std::string& text) {
    // For example --lzo becomes \-\-lzo, and a backslash becomes \e.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// A wrapped text as one line; a line that would start with a control
// character is guarded.
std::string Joined(const std::string& text) {
    // Undoes the hand wrapping of the table texts: "a", a line break and "b" become "a b", and
    // roff then refills the text to the reader's width.
    std::istringstream in(text);
    std::string joined;
    for (std::string line; std::getline(in, line);) {
        if (!joined.empty())
            joined += ' ';
        joined += line;
    }
    return joined;
}

std::string TextLine(const std::string& text) {
    std::string line = Escaped(text);
    // roff reads a line starting with '.' or ''' as a request; the zero-width \& in front makes
    // such a line print as text.
    if (!line.empty() && (line.front() == '.' || line.front() == '\''))
        line.insert(0, "\\&");
    return line + "\n";
}

std::string Trimmed(const std::string& text) {
    // Drops the leading spaces that align terms such as "    --dll PATH"; a term made only of
    // spaces becomes empty.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string ManPageText(const std::vector<ManualSection>& manual, const std::string& program,
                        const std::string& version) {
    std::string out = ".TH " + Escaped(Upper(program)) + " 1 \"\" \"" + Escaped(program) + " " +
                      Escaped(version) + "\" \"User Commands\"\n";
    for (const ManualSection& section : manual) {
        out += ".SH \"" + Escaped(section.title) + "\"\n";
        bool first = true;
        for (const ManualBlock& block : section.blocks) {
            switch (block.kind) {
            case ManualBlock::Kind::Prose:
                // .SH already starts a paragraph, so .PP goes only before prose that follows
                // another block.
                if (!first)
                    out += ".PP\n";
                out += TextLine(Joined(block.text));
                break;
            case ManualBlock::Kind::Items:
                for (const ManualItem& item : block.items) {
                    out += ".TP\n\\fB" + Escaped(Trimmed(item.term)) + "\\fR\n";
                    out += TextLine(Joined(item.text));
                }
                break;
            case ManualBlock::Kind::Example: {
                // .nf and .RS 4 keep the example's lines as written, indented by four, until .RE
                // and .fi restore filling.
                out += ".PP\n.nf\n.RS 4\n";
                std::istringstream in(block.text);
                for (std::string line; std::getline(in, line);)
                    out += TextLine(line);
                out += ".RE\n.fi\n";
                break;
            }
            }
            first = false;
        }
    }
    return out;
}
