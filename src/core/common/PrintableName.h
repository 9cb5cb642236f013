#pragma once

#include <string>

// A name as a message or a row shows it. Names come from the phone or from
// folders anyone can fill: a control character written as it is could move
// the cursor or clear the terminal, so each byte of one is shown as \xNN: the
// C0 controls and DEL, and the C1 controls U+0080 to U+009F (UTF-8 C2 80 to
// C2 9F, which some terminals obey as well; byte 0x98 of a program name
// arrives as U+0098). Every other byte is kept.
std::string PrintableName(const std::string& name);
