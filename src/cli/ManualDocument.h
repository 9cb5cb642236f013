#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The manual of adeduze-cli as a document, so that --help, the man page and
// the completion script are all made from the same command table. Texts are
// wrapped to the width --help prints them at; the man page joins the lines.

struct ManualItem {
    std::string term; // "-p, --port N", "upload SLOT FILE ..."
    std::string text; // lines separated by '\n'
};

struct ManualBlock {
    enum class Kind {
        Prose,   // a paragraph
        Items,   // terms with their texts
        Example, // command lines, shown as written
    };
    Kind kind = Kind::Prose;
    std::string text; // Prose, Example
    std::vector<ManualItem> items;
    // Items: the term's column width; a term that does not fit, or a width of
    // 0, puts the text on the lines below it.
    size_t termWidth = 0;
};

struct ManualSection {
    std::string title; // "NAME", "COMMANDS", ...
    std::vector<ManualBlock> blocks;
};

// adeduze-cli's manual: fixed prose around the global options and the commands of the table.
const std::vector<ManualSection>& CliManual();

// The manual as --help prints it.
std::string ManualPlainText(const std::vector<ManualSection>& manual);

// The manual page that adeduze-cli --help prints.
const std::string& ManualText();
